#pragma once

#include "game/rules/gameloop.h"
#include "game/rules/session.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <optional>
#include <vector>

class WaveList;
struct GameState;

// What the runner writes of a match: the CSV trace, the last frame and every Nth frame.
struct OutputOptions
{
    QString trace, frame, frames;
    int every = 0;
};

// A play or stop request of one of the match's sound lists.
struct SoundCall
{
    int list = 0; // 0 WaveList1, 1 WaveList2, 2 envwave
    QString wave;
    bool play = true; // false: stop
};

// The runner's view of a match in progress: the sound requests of each tick, the trace rows
// and the pictures. Made before setup (it listens to the sound lists from then on); an observer
// of the match session from the first tick on.
class MatchOutput : public MatchObserver
{
public:
    MatchOutput(GameState &gs, const OutputOptions &options);

    // Whether frames are drawn: only when pictures are asked for (the match never depends on it).
    bool drawing() const { return drawing_; }
    // The sound requests of the tick just run, in order.
    const std::vector<SoundCall> &calls() const { return calls_; }

    void beginning(const TickInput &input) override;
    // After the end of the match or the frame: the trace row and the frames.
    void finished(const TickInput &input, const StepResult &result, const GameState &) override;
    // Flushes the trace and writes the last frame.
    void finish();

private:
    void writeRow(int lag, int moveCount);

    GameState &gs_;
    OutputOptions options_;
    bool drawing_ = false;
    long long tickNumber_ = 0;
    std::vector<SoundCall> calls_;
    std::optional<QFile> traceFile_;
    std::optional<QTextStream> trace_;
};

// The key states of a script's letters (UDLR123 in the order of KeyState).
KeyStates keyStates(const QString &letters);
