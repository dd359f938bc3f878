// The display's files: loading, saving to the current file, the question before closing, the
// arena check and play-testing in the game.
#include "editor/model/arenacheck.h"
#include "editor/model/commands.h"
#include "editor/ui/tdisplay.h"
#include "editor/ui/tmain.h"
#include "editor/ui/tproblems.h"
#include "environment/envfile.h"
#include "platform/core/error.h"
#include "platform/core/ini.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

void TDisplay::showProblems(bool raise)
{
    const std::vector<ArenaProblem> found =
        ::checkArena(environmentBytes(header(), arena.records()));
    problems->setProblems(found);
    if (raise) {
        problems->show();
        problems->raise();
        problems->activateWindow();
    }
}

void TDisplay::checkArena()
{
    showProblems(true);
}

void TDisplay::writeAndCheck(const QString &path)
{
    const EnvHeader h = header();
    const std::vector<EnvObject> records = arena.records();
    // A work in progress is saved whatever it lacks; the check then shows what the game would
    // fail on.
    writeEnvironment(path, h, records);
    currentFile = path;
    SaveDialog.fileName = path;
    arena.history.setClean();
    const std::vector<ArenaProblem> found = ::checkArena(environmentBytes(h, records));
    problems->setProblems(found);
    if (hasFatal(found)) {
        problems->show();
        problems->raise();
    }
}

bool TDisplay::saveCurrent()
{
    if (currentFile.isEmpty()) {
        panel_.commitHeader();
        if (!executeDialog(&panel_, SaveDialog))
            return false;
        writeAndCheck(SaveDialog.fileName);
        return true;
    }
    writeAndCheck(currentFile);
    return true;
}

void TDisplay::playTest()
{
    // Only a saved arena is played: a cancelled dialog plays nothing.
    if (!saveCurrent())
        return;
    const QString game = programDir_ + QStringLiteral("zk3");
    const QString file = QFileInfo(currentFile).absoluteFilePath();
    // The game opens the arena's collections by their bare names from its working folder, as
    // this editor did: it starts in the same one.
    if (!launch(game, {QStringLiteral("--arena"), file}, QDir::currentPath()))
        throw Error(QStringLiteral("Hru %1 nemožno spustiť.").arg(game));
}

bool TDisplay::startGame(const QString &program, const QStringList &arguments,
                         const QString &folder)
{
    // The game this editor started last, still open, is closed first: one play-test at a time.
    if (game_ && game_->state() != QProcess::NotRunning) {
        game_->terminate();
        if (!game_->waitForFinished(3000)) {
            game_->kill();
            game_->waitForFinished(3000);
        }
    }
    delete game_;
    game_ = new QProcess(this);
    game_->setProcessChannelMode(QProcess::ForwardedChannels);
    game_->setInputChannelMode(QProcess::ForwardedInputChannel);
    game_->setWorkingDirectory(folder);
    game_->start(program, arguments);
    return game_->waitForStarted(10000);
}

bool TDisplay::confirmClose()
{
    if (closeConfirmed_ || arena.history.isClean()) {
        closeConfirmed_ = true;
        return true;
    }
    panel_.commitHeader();
    if (arena.history.isClean())
        return closeConfirmed_ = true;
    const int answer = askQuestion(
        QStringLiteral("Uložiť zmeny?"),
        {QStringLiteral("Uložiť"), QStringLiteral("Neukladať"), QStringLiteral("Zrušiť")});
    if (answer == 1)
        return closeConfirmed_ = true;
    if (answer != 0)
        return false;
    guarded([this] { saveCurrent(); });
    closeConfirmed_ = arena.history.isClean();
    return closeConfirmed_;
}

void TDisplay::load()
{
    if (executeDialog(&panel_, OpenDialog))
        loadFile(OpenDialog.fileName);
}

void TDisplay::loadFile(const QString &path)
{
    OpenDialog.fileName = path;
    panel_.commitHeader();
    const bool intoEmpty = arena.objects().empty();
    bool loaded = false;
    {
        const HistoryStep step(arena.history, QStringLiteral("Načítanie prostredia"));
        // Whatever fails from here keeps what was done before it: texts, lists and objects.
        try {
            const IniFile ini(path);
            const EnvHeader toLoad = readEnvHeader(ini, EnvHeader::editorDefaults());
            const EnvHeader shown = readEnvHeader(ini, EnvHeader::editorShownDefaults());
            const std::vector<ImagePtr> images = arena.images();
            arena.loadImages(toLoad.source);
            arena.history.push(new ChangeImages(arena, images, arena.images()));
            const std::vector<WavePtr> sounds = arena.sounds();
            arena.loadSounds(toLoad.sound);
            arena.history.push(new ChangeSounds(arena, sounds, arena.sounds()));
            const std::pair<HeaderField, QString> texts[] = {
                {HeaderField::name, shown.name},       {HeaderField::version, shown.version},
                {HeaderField::creator, shown.creator}, {HeaderField::source, shown.source},
                {HeaderField::sound, shown.sound},     {HeaderField::text, shown.text},
                {HeaderField::back, shown.back}};
            for (const auto &[field, value] : texts)
                if (arena.headerField(field) != value)
                    arena.history.push(
                        new ChangeHeader(arena, field, arena.headerField(field), value));
            changeimg();
            changewav();
            const ImagePtr back = arena.imglist.find(toLoad.back);
            arena.history.push(new ChangeBackground(arena, arena.backgroundPicture(), back));
            for (int n = 1;; ++n) {
                const std::optional<EnvObject> object = readEnvObject(ini, n);
                if (!object)
                    break;
                arena.history.push(new InsertObject(arena, arena.loadedState(*object), -1,
                                                    QStringLiteral("Nový objekt")));
            }
            loaded = true;
        } catch (const std::exception &) {
            showMessage(QStringLiteral("Chyba pri čítaní súboru prostredia."));
        }
    }
    // Loaded whole into an empty editor, the arena is the file: nothing to save, and Ctrl+S
    // writes back to it.
    if (loaded && intoEmpty) {
        currentFile = path;
        arena.history.setClean();
    }
}
