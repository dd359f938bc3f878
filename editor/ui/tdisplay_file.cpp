// The display's files beyond the Parts' dialogs: saving to the current file, the question
// before closing, the arena check and play-testing in the game.
#include "editor/model/arenacheck.h"
#include "editor/ui/tdisplay.h"
#include "editor/ui/tmain.h"
#include "editor/ui/tproblems.h"
#include "environment/envfile.h"
#include "platform/core/error.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool hasFatal(const std::vector<ArenaProblem> &problems)
{
    return std::any_of(problems.begin(), problems.end(),
                       [](const ArenaProblem &p) { return p.fatal; });
}

} // namespace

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

bool TDisplay::writeChecked(const QString &path)
{
    const EnvHeader h = header();
    const std::vector<EnvObject> records = arena.records();
    const std::vector<ArenaProblem> found = ::checkArena(environmentBytes(h, records));
    problems->setProblems(found);
    if (hasFatal(found)) {
        problems->show();
        problems->raise();
        const int answer = askQuestion(QStringLiteral("Hra toto prostredie neotvorí (zoznam "
                                                      "chýb je v okne Kontrola prostredia). "
                                                      "Uložiť ho aj tak?"),
                                       {QStringLiteral("Uložiť"), QStringLiteral("Neukladať")});
        if (answer != 0)
            return false;
    }
    writeEnvironment(path, h, records);
    currentFile = path;
    SaveDialog.fileName = path;
    arena.history.setClean();
    return true;
}

bool TDisplay::saveCurrent()
{
    if (currentFile.isEmpty()) {
        panel_.commitHeader();
        if (!executeDialog(&panel_, SaveDialog))
            return false;
        return writeChecked(SaveDialog.fileName);
    }
    return writeChecked(currentFile);
}

void TDisplay::playTest()
{
    // Only a saved arena is played: a cancelled dialog or a declined save plays nothing.
    if (!saveCurrent())
        return;
    const QString game = programDir_ + QStringLiteral("zk3");
    const QString file = QFileInfo(currentFile).absoluteFilePath();
    // The game opens the arena's collections by their bare names from its working folder, as
    // this editor did: it starts in the same one.
    if (!launch(game, {QStringLiteral("--arena"), file}, QDir::currentPath()))
        throw Error(QStringLiteral("Hru %1 nemožno spustiť.").arg(game));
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
