#pragma once

#include "tools/zk3sim/simrun.h"

#include <QString>
#include <QStringList>

// The runner's command line: a script (`--script`) or a replay (`--replay`), and the outputs.
struct Arguments
{
    QString settings, env, script, record;
    QString replay, files, video;
    bool force = false;
    OutputOptions output;
    int width = 1024, height = 768; // the arena (script) or the video (replay)
    bool screenGiven = false;
    unsigned seed = 1;
    int fps = 60;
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
