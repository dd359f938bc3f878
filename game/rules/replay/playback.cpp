/*
 * Prepares and checks the playback of a recorded match. locateReplayFiles makes the replay's
 * recorded paths absolute, either under the recorded working folder or by file name under a chosen
 * folder, and fingerprints each file now to compare it with the recorded fingerprint.
 * ReplayMatch::setUp restores the recorded state and the players' collections from those paths,
 * then runs match setup with the working folder as the process's current folder. check compares
 * state hashes tick by tick through a cursor into the ascending hash list, which setUp resets, so
 * setUp goes first.
 */
#include "game/rules/replay/playback.h"

#include "game/rules/gamestate.h"
#include "game/rules/matchsetup.h"
#include "game/rules/replay/statehash.h"
#include "platform/core/collection.h"
#include "platform/core/error.h"
#include "platform/core/filereader.h"
#include "platform/core/fingerprint.h"
#include "platform/core/ini.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// With byName only the file name is kept and placed under folder, e.g. "/old/dir/p1.dat" with
// folder "/r" gives "/r/p1.dat"; otherwise a relative path is joined to folder and an absolute one
// is kept as it is.
QString resolve(const QString &path, const QString &folder, bool byName)
{
    const QFileInfo info(path);
    if (byName)
        return QDir(folder).filePath(info.fileName());
    return info.isRelative() ? QDir(folder).filePath(path) : path;
}

// The SHA-256 of a regular file's bytes, as replays before format 3 fingerprint files.
QByteArray bytesSha256(const QString &path)
{
    // The file is opened as a regular file, and its handle is handed to QFile, which closes it.
    filereader::RegularFile file(path);
    QFile stream;
    if (!stream.open(file.release(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        throw Error(QStringLiteral("Cannot read file '%1'").arg(path));
    QCryptographicHash sha(QCryptographicHash::Sha256);
    if (!sha.addData(&stream))
        throw Error(QStringLiteral("Cannot read file '%1'").arg(path));
    return sha.result();
}

// The fingerprint a replay of `version` keeps of the file of `role`, taken now.
QByteArray fingerprintNow(const QString &role, const QString &path, std::uint16_t version)
{
    // Formats 1 and 2 hashed the raw bytes, while format 3 fingerprints content as read, so the
    // fingerprint is made the same way the recorded one was.
    if (version < 3)
        return bytesSha256(path);
    if (role == QLatin1String("env")) // a missing file must not read as an empty one
        return iniFingerprint(IniFile(filereader::readWholeFile(path, IniFile::maxFileSize), path));
    // Every role other than env is fingerprinted as a collection.
    return collectionFingerprint(path);
}

ReplayFileCheck::Status checkFile(const QString &role, const QString &path,
                                  const QByteArray &recorded, std::uint16_t version)
{
    // Any Error while reading, such as a missing or unreadable file, counts as missing rather than
    // differing.
    try {
        return fingerprintNow(role, path, version) == recorded ? ReplayFileCheck::Status::same
                                                               : ReplayFileCheck::Status::differs;
    } catch (const Error &) {
        return ReplayFileCheck::Status::missing;
    }
}

// Restores the process's current folder when it goes.
struct CurrentFolder
{
    // The previous folder is stored before the change, so the destructor returns to it even when
    // setup throws.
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
    // Files keep the replay's order, so the first problem is the first recorded file whose status
    // is not same.
    for (const ReplayFileCheck &f : files)
        if (f.status != ReplayFileCheck::Status::same)
            return &f;
    return nullptr;
}

ReplaySources locateReplayFiles(const Replay &replay, const QString &filesDir)
{
    ReplaySources s;
    // A non-empty filesDir switches every lookup to by-name under that folder; an empty one uses
    // the recorded working folder.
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
        // Roles of the settings' own files take their already resolved path; other roles, such as
        // envImages and envSounds, fall through to the resolve below.
        for (int i = 0; i < 5; ++i)
            if (f.role == roles[i])
                path = paths[i];
        // The environment's collections resolve as setup resolves them: against the working
        // folder, which --files replaces.
        if (path.isEmpty())
            path = resolve(f.path, s.workingFolder, false);
        // Each file is checked with the replay's version, since the kind of fingerprint depends on
        // it.
        s.files.push_back({f.role, path, checkFile(f.role, path, f.sha256, replay.version)});
    }
    return s;
}

QImage ReplayMatch::desktopPicture() const
{
    // Outside desktop mode a null image is returned; a picture that fails to decode as PNG also
    // leaves it null.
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
    // Only the fact that a warning showed is recorded, so the text set here is always "Warning".
    if (replay_.warningShown)
        gs.warningText = QStringLiteral("Warning");
    // Seeding before any setup gives the generator the same starting point the recorder gave it in
    // begin().
    gs.rng.seed(replay_.seed);

    const Settings &settings = sources.settings;
    // The players' collections load by absolute path before the folder changes; a failed load
    // throws out of setUp.
    gs.pllist1.loadFromFile(settings.players[0].image);
    gs.pllist2.loadFromFile(settings.players[1].image);
    gs.WaveList1.loadFromFile(settings.players[0].sound);
    gs.WaveList2.loadFromFile(settings.players[1].sound);
    // Only setupMatch runs inside the working folder, so the environment's bare collection names
    // resolve there; the folder is restored on return or on a throw.
    const CurrentFolder folder(sources.workingFolder);
    // Resets the hash cursor, so a reused ReplayMatch starts checking from the first recorded
    // hash.
    nextHash_ = 0;
    return setupMatch(gs, settings, host);
}

std::optional<std::uint32_t> ReplayMatch::check(const GameState &gs, std::uint32_t tick)
{
    // Skips hashes of ticks already passed, e.g. when check was not called for some tick; the
    // cursor only moves forward, so ticks must come in rising order.
    while (nextHash_ < replay_.hashes.size() && replay_.hashes[nextHash_].tick < tick)
        ++nextHash_;
    if (nextHash_ >= replay_.hashes.size() || replay_.hashes[nextHash_].tick != tick)
        return std::nullopt;
    // Format 1 named referred sprites by engine slot and later formats by creation order; the hash
    // is made the way it was recorded.
    const SpriteNames names =
        replay_.version < 2 ? SpriteNames::byEngineSlot : SpriteNames::byCreationOrder;
    // The hash is used up whether or not it matches, so the next call checks the next one.
    if (matchStateHash(gs, names) != replay_.hashes[nextHash_++].hash)
        return tick;
    return std::nullopt;
}
