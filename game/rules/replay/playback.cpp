#include "game/rules/replay/playback.h"

#include "game/rules/gamestate.h"
#include "game/rules/matchsetup.h"
#include "game/rules/replay/statehash.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString resolve(const QString &path, const QString &folder, bool byName)
{
    const QFileInfo info(path);
    if (byName)
        return QDir(folder).filePath(info.fileName());
    return info.isRelative() ? QDir(folder).filePath(path) : path;
}

ReplayFileCheck::Status checkFile(const QString &path, const QByteArray &sha256)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReplayFileCheck::Status::missing;
    QCryptographicHash sha(QCryptographicHash::Sha256);
    sha.addData(&file);
    return sha.result() == sha256 ? ReplayFileCheck::Status::same
                                  : ReplayFileCheck::Status::differs;
}

// Restores the process's current folder when it goes.
struct CurrentFolder
{
    explicit CurrentFolder(const QString &folder) : previous(QDir::currentPath())
    {
        QDir::setCurrent(folder);
    }
    ~CurrentFolder() { QDir::setCurrent(previous); }
    QString previous;
};

} // namespace

bool ReplaySources::allSame() const
{
    return firstProblem() == nullptr;
}

const ReplayFileCheck *ReplaySources::firstProblem() const
{
    for (const ReplayFileCheck &f : files)
        if (f.status != ReplayFileCheck::Status::same)
            return &f;
    return nullptr;
}

ReplaySources locateReplayFiles(const Replay &replay, const QString &filesDir)
{
    ReplaySources s;
    const bool byName = !filesDir.isEmpty();
    s.workingFolder = QFileInfo(byName ? filesDir : replay.workingFolder).absoluteFilePath();
    s.settings = replay.settings;
    for (PlayerSettings &p : s.settings.players) {
        p.image = resolve(p.image, s.workingFolder, byName);
        p.sound = resolve(p.sound, s.workingFolder, byName);
    }
    s.settings.env = resolve(s.settings.env, s.workingFolder, byName);
    const QString roles[] = {QStringLiteral("image1"), QStringLiteral("image2"),
                             QStringLiteral("sound1"), QStringLiteral("sound2"),
                             QStringLiteral("env")};
    const QString paths[] = {s.settings.players[0].image, s.settings.players[1].image,
                             s.settings.players[0].sound, s.settings.players[1].sound,
                             s.settings.env};
    for (const ReplayFile &f : replay.files) {
        QString path;
        for (int i = 0; i < 5; ++i)
            if (f.role == roles[i])
                path = paths[i];
        // The environment's collections resolve as setup resolves them: against the working
        // folder, which --files replaces.
        if (path.isEmpty())
            path = resolve(f.path, s.workingFolder, false);
        s.files.push_back({f.role, path, checkFile(path, f.sha256)});
    }
    return s;
}

QImage ReplayMatch::desktopPicture() const
{
    if (!replay_.desktopMode)
        return QImage();
    QImage picture;
    picture.loadFromData(replay_.desktopPicture, "PNG");
    return picture;
}

bool ReplayMatch::setUp(GameState &gs, MatchHost &host, const ReplaySources &sources)
{
    gs.screenWidth = replay_.screenWidth;
    gs.screenHeight = replay_.screenHeight;
    gs.totalTime = replay_.totalTime;
    gs.timeDivisor = replay_.timeDivisor;
    gs.lastMoveCount = replay_.lastMoveCount;
    gs.bulletStart = replay_.bulletStart;
    gs.bulletActive = replay_.bulletActive;
    gs.desktopMode = replay_.desktopMode;
    if (replay_.warningShown)
        gs.warningText = QStringLiteral("Warning");
    gs.rng.seed(replay_.seed);

    const Settings &settings = sources.settings;
    gs.pllist1.loadFromFile(settings.players[0].image);
    gs.pllist2.loadFromFile(settings.players[1].image);
    gs.WaveList1.loadFromFile(settings.players[0].sound);
    gs.WaveList2.loadFromFile(settings.players[1].sound);
    const CurrentFolder folder(sources.workingFolder);
    nextHash_ = 0;
    return setupMatch(gs, settings, host);
}

std::optional<std::uint32_t> ReplayMatch::check(const GameState &gs, std::uint32_t tick)
{
    while (nextHash_ < replay_.hashes.size() && replay_.hashes[nextHash_].tick < tick)
        ++nextHash_;
    if (nextHash_ >= replay_.hashes.size() || replay_.hashes[nextHash_].tick != tick)
        return std::nullopt;
    const SpriteNames names =
        replay_.version < 2 ? SpriteNames::byEngineSlot : SpriteNames::byCreationOrder;
    if (matchStateHash(gs, names) != replay_.hashes[nextHash_++].hash)
        return tick;
    return std::nullopt;
}
