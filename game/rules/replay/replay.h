#pragma once

#include "game/rules/gameloop.h"
#include "game/rules/settingsfile.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// A recorded match: everything its course depends on (settings, files, screen, seed, the state
// it inherits from the match before, and every tick's input) and hashes of the match state to
// check a replay against. docs/replay-format.md describes the file.
namespace replaylimits {
// 3: the files' fingerprints are of their content as read (2: SHA-256 of their bytes).
// 2: the state hashes name referred sprites by creation order (1: by engine slot).
constexpr std::uint16_t formatVersion = 3;
constexpr qsizetype maxFileBytes = 64 * 1024 * 1024;    // a whole .zkr file
constexpr qsizetype maxBodyBytes = 64 * 1024 * 1024;    // the body once inflated
constexpr qsizetype maxPictureBytes = 48 * 1024 * 1024; // the desktop copy (PNG)
constexpr qsizetype maxTextBytes = 4096;                // a name, a path, a version text
constexpr std::uint32_t maxTicks = 8'000'000;           // about 37 hours at 60 ticks a second
constexpr int maxFiles = 16;
constexpr int maxScreen = 8192;      // pixels, either side
constexpr int hashInterval = 60;     // a state hash every this many ticks, and one at the end
constexpr int maxWheelSteps = 65535; // of one tick
} // namespace replaylimits

// One tick's input, kept compact: a long match holds millions of them.
struct ReplayTick
{
    std::int32_t lagCount = 0;
    KeyStates keys1, keys2;
    bool drawable = true;
    std::uint16_t wheelCount = 0; // steps of Replay::wheel taken by this tick
};

// A file the match read, with its fingerprint (format 3: iniFingerprint of the environment,
// collectionFingerprint of a collection; before: SHA-256 of the file's bytes).
struct ReplayFile
{
    QString role; // "image1", "image2", "sound1", "sound2", "env", "envImages", "envSounds"
    QString path; // as the settings or the environment name it
    QByteArray sha256;
};

struct ReplayHash
{
    std::uint32_t tick = 0; // the hash of the state after this tick (1 = the first)
    std::uint64_t hash = 0;
};

struct Replay
{
    std::uint16_t version = replaylimits::formatVersion;
    QString programVersion;
    QString recordedAt; // local time, ISO 8601

    Settings settings;     // names, weapons, skills, options and files as the match used them
    QString workingFolder; // bare file names resolved against this folder
    std::vector<ReplayFile> files;
    int screenWidth = 1024, screenHeight = 768;
    std::uint32_t seed = 1;

    // What a match takes over from the run before it: the wheel may have set the divisor,
    // and game time runs on from match to match.
    int totalTime = 0;
    int timeDivisor = 1;
    int lastMoveCount = 0;
    int bulletStart = 0;
    bool bulletActive = false;
    bool desktopMode = false;
    bool warningShown = false; // the counter panel showed "Warning" before this match
    bool endedByDeath = false; // false: the window was closed during the match
    QByteArray desktopPicture; // PNG of the screen copy, in desktop mode only

    std::vector<ReplayTick> ticks;
    std::vector<std::int8_t> wheel; // every tick's wheel steps, in order
    std::vector<ReplayHash> hashes; // ascending ticks

    // Total milliseconds of the recorded ticks.
    qint64 durationMs() const;
};

// The ticks of a replay as the step takes them, one after another.
class ReplayCursor
{
public:
    explicit ReplayCursor(const Replay &replay) : replay_(&replay) {}
    bool atEnd() const { return next_ >= replay_->ticks.size(); }
    // The number of ticks taken so far (the tick number of the last one).
    std::uint32_t tickNumber() const { return std::uint32_t(next_); }
    const ReplayTick &peek() const { return replay_->ticks[next_]; }
    TickInput take();

private:
    const Replay *replay_;
    std::size_t next_ = 0;
    std::size_t wheelAt_ = 0;
};

// Why a replay file could not be read.
struct ReplayError
{
    enum class Kind {
        notReplay,     // no replay at all (another file, or empty)
        futureVersion, // written by a newer program
        damaged,       // truncated, corrupted, or inconsistent
    };
    Kind kind = Kind::damaged;
    QString detail; // what exactly, for the headless runner's message
};

struct ReplayRead
{
    std::optional<Replay> replay;
    ReplayError error; // when replay is empty
};

// The bytes of a .zkr file.
QByteArray encodeReplay(const Replay &replay);
// Reads a .zkr file's bytes. Never throws, and allocates no more than the limits above allow.
ReplayRead decodeReplay(const QByteArray &bytes);
