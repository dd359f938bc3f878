/*
 * Builds a Replay while a match runs and writes it to disk. ReplayRecorder::begin resets the
 * replay, notes what the match inherits and seeds the generator. started keeps the files'
 * fingerprints, the screen and the desktop copy, and hashes tick 0. stepped, defined in the
 * header, adds ticks, and finish adds a last hash and hands the replay over. saveReplay encodes a
 * replay under a name taken from the match's start time, then prunes older replays that follow the
 * game's own naming.
 */
#include "game/rules/replay/recorder.h"

#include "game/rules/gamestate.h"
#include "game/rules/replay/statehash.h"
#include "platform/core/error.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <chrono>

namespace {

// Every file the match read, as the settings and the environment name them, with the
// fingerprints of what setup made of them.
std::vector<ReplayFile> matchFiles(const Settings &settings, const GameState &gs)
{
    // Pairs each role with the path the settings name and the fingerprint of what setup loaded
    // from it, so the recorded fingerprint is of the data the match used.
    const auto file = [](const char *role, const QString &path, const QByteArray &print) {
        return ReplayFile{QLatin1String(role), path, print};
    };
    // Playback matches these entries by role, not by position in this list.
    return {file("image1", settings.players[0].image, gs.pllist1.fingerprint()),
            file("image2", settings.players[1].image, gs.pllist2.fingerprint()),
            file("sound1", settings.players[0].sound, gs.WaveList1.fingerprint()),
            file("sound2", settings.players[1].sound, gs.WaveList2.fingerprint()),
            file("env", settings.env, gs.envFingerprint),
            file("envImages", gs.envImagesPath, gs.sys.fingerprint()),
            file("envSounds", gs.envSoundsPath, gs.envwave.fingerprint())};
}

} // namespace

std::uint32_t clockSeed()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ns =
        std::uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    // Fold the fast-changing low bits and the seconds together.
    std::uint64_t x = ns ^ (ns >> 29);
    x *= 0xbf58476d1ce4e5b9ull;
    // XORing the high half into the low half lets both halves of the 64-bit value affect the
    // 32-bit seed.
    return std::uint32_t(x ^ (x >> 32));
}

void ReplayRecorder::begin(GameState &gs, const Settings &settings, std::uint32_t seed)
{
    // Starting from an empty Replay lets one recorder serve match after match.
    replay_ = Replay();
    startTime_ = QDateTime::currentDateTime();
    // The application's version is preferred; ZK3_VERSION is used when that version is empty.
    replay_.programVersion = QCoreApplication::applicationVersion().isEmpty()
                                 ? QStringLiteral(ZK3_VERSION)
                                 : QCoreApplication::applicationVersion();
    replay_.recordedAt = startTime_.toString(Qt::ISODate);
    replay_.settings = settings;
    // A computer player's keys are recorded like a person's: the replay plays them back under
    // the name the match showed and never asks the computer again.
    for (PlayerSettings &p : replay_.settings.players) {
        p.name = matchName(p);
        p.computer = 0;
    }
    // Bare file names in the settings are resolved against this folder at playback.
    replay_.workingFolder = QDir::currentPath();
    replay_.seed = seed;
    replay_.totalTime = gs.totalTime;
    replay_.timeDivisor = gs.timeDivisor;
    replay_.lastMoveCount = gs.lastMoveCount;
    replay_.bulletStart = gs.bulletStart;
    replay_.bulletActive = gs.bulletActive;
    replay_.desktopMode = gs.desktopMode;
    // A failed tick also counts as a shown warning.
    replay_.warningShown = !gs.warningText.isEmpty() || gs.tickFailed;
    // Seeding before setup makes every random draw of setup part of the recorded course.
    gs.rng.seed(seed);
    recording_ = true;
}

void ReplayRecorder::started(const GameState &gs)
{
    if (!recording_)
        return;
    // The fingerprints come from the loaded collections and the environment, so they can only be
    // taken after setup has read them.
    replay_.files = matchFiles(replay_.settings, gs);
    replay_.screenWidth = gs.screenWidth;
    replay_.screenHeight = gs.screenHeight;
    if (gs.desktopMode && gs.backgroundImage) {
        // The PNG is written straight into replay_.desktopPicture through the buffer.
        QBuffer png(&replay_.desktopPicture);
        png.open(QIODevice::WriteOnly);
        gs.backgroundImage->source().save(&png, "PNG");
    }
    hash(gs); // tick 0: the state setup built
}

void ReplayRecorder::hash(const GameState &gs)
{
    // The tick number is the count of recorded ticks, so the hash belongs to the state after that
    // many steps.
    const auto tick = std::uint32_t(replay_.ticks.size());
    // Skips a second hash of the same tick, e.g. when finish follows step 120, which already
    // hashed on the interval.
    if (!replay_.hashes.empty() && replay_.hashes.back().tick == tick)
        return;
    replay_.hashes.push_back({tick, matchStateHash(gs)});
}

Replay ReplayRecorder::finish(const GameState &gs)
{
    hash(gs);
    replay_.endedByDeath = gs.matchOver;
    // Once this is cleared, later started and stepped calls do nothing until the next begin.
    recording_ = false;
    return std::move(replay_);
}

QString replayFolder(const QString &programDir)
{
    // The name is appended directly, so programDir must end with '/'.
    return programDir + QStringLiteral("replays");
}

QString saveReplay(const Replay &replay, const QDateTime &start, const QString &folder, int keep)
{
    QDir dir(folder);
    // mkpath of "." makes the folder together with any missing parents.
    if (!dir.mkpath(QStringLiteral(".")))
        throw Error(QStringLiteral("Cannot make the folder '%1'").arg(folder));
    const QString stem = start.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    QString path = dir.filePath(stem + QStringLiteral(".zkr"));
    // A name already taken gets a suffix counting up from 2, e.g. stem_2.zkr, then stem_3.zkr.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1_%2.zkr").arg(stem).arg(n));
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed write leaves no partial replay
    // under that name.
    if (!file.open(QIODevice::WriteOnly) || file.write(encodeReplay(replay)) < 0 || !file.commit())
        throw Error(QStringLiteral("Cannot write '%1'").arg(path));

    // Only the game's own names are counted and deleted; other files stay.
    static const QRegularExpression own(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2}(_\\d+)?\\.zkr$"));
    QStringList replays;
    for (const QString &name : dir.entryList({QStringLiteral("*.zkr")}, QDir::Files, QDir::Name))
        if (own.match(name).hasMatch())
            replays << name;
    // Names sort by time; a suffix "_2" sorts after its plain twin.
    std::sort(replays.begin(), replays.end(), [](const QString &a, const QString &b) {
        // The first 19 characters are the timestamp; when stamps are equal, the plain name sorts
        // first as the shortest, then suffixes by length and text, so _10 follows _9.
        const QString sa = a.left(19), sb = b.left(19);
        if (sa != sb)
            return sa < sb;
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    // Deletes from the oldest until keep remain, e.g. 103 replays with keep 100 lose the first 3.
    for (qsizetype i = 0; i + keep < replays.size(); ++i)
        dir.remove(replays[i]);
    return path;
}
