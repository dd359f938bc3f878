#pragma once

#include "tools/zk3sim/simrun.h"
#include "tools/zk3sim/tournament.h"

#include <QString>
#include <QStringList>
#include <array>

// The runner's command line: a script (`--script`), a replay (`--replay`) or a tournament
// (`--tournament`), and the outputs.
struct Arguments
{
    QString settings, env, script, record;
    QString replay, files, video;
    bool force = false;
    // --sync-test: before every tick of a script, a snapshot, k ticks (1 to 8), the snapshot
    // restored and the same ticks again must give the same state hashes.
    bool syncTest = false;
    OutputOptions output;
    int width = 1024, height = 768; // the arena (script) or the video (replay)
    bool screenGiven = false;
    unsigned seed = 1;
    int fps = 60;
    // --from / --to SECONDS: the clip of the video; -1 for the start and the end.
    double fromSeconds = -1, toSeconds = -1;
    std::array<int, 2> computer{}; // --ai1, --ai2 of a script: the strengths; 0 the script's keys
    // Tournament mode.
    int tournament = 0;
    std::array<Contender, 2> contenders{Contender::hard, Contender::idle};
    int limitSeconds = 120;
    int lag = 16;
    bool randomWeapons = true;
    bool each = false; // a line per match
};

// Parses the arguments (the first is the program); a bad one prints the usage and exits 2.
Arguments parseArguments(const QStringList &args);

// Exit codes.
namespace simexit {
constexpr int ok = 0;
constexpr int setupFailed = 1; // the game's setup message, a missing file, an unwritable output
constexpr int badInput = 2;    // bad arguments, a bad script or replay file
constexpr int diverged = 3;    // the replay's state differs from the recorded hashes
constexpr int filesDiffer = 4; // a file differs from the one recorded (without --force)
} // namespace simexit
