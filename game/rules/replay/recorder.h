#pragma once

#include "game/rules/replay/replay.h"
#include "game/rules/session.h"

#include <QDateTime>
#include <QString>
#include <algorithm>
#include <cstdint>

struct GameState;

// A seed for a match's random generator, from the clock.
std::uint32_t clockSeed();

// Records the match being played: it never changes the match, it only reads the state and the
// input of every step. The game and the headless runner use it alike:
//   begin() before match setup (the match takes over the divisor, game time and bullet time
//   of the run so far), started() once setup succeeded, stepped() after every step, and
//   finish() when the match ends or the window closes during it.
class ReplayRecorder : public MatchObserver
{
public:
    // Seeds the generator with `seed` and notes what the match inherits.
    void begin(GameState &gs, const Settings &settings, std::uint32_t seed);
    // Setup succeeded: keeps the fingerprints of the files as setup (and the settings window,
    // for the players' collections) read them, the screen size, the desktop copy and the state
    // after setup.
    void started(const GameState &gs);
    // Setup failed: nothing is kept.
    void abandon() { recording_ = false; }
    bool isRecording() const { return recording_; }

    // After every step: the tick's input, and every 60 ticks a hash of the state. A match
    // longer than the format holds stops being recorded at that length.
    void stepped(const TickInput &input, const GameState &gs)
    {
        if (!recording_ || replay_.ticks.size() >= replaylimits::maxTicks)
            return;
        ReplayTick t;
        t.lagCount = input.lagCount;
        t.keys1 = input.keys[0];
        t.keys2 = input.keys[1];
        t.drawable = input.drawable;
        const std::size_t wheel =
            std::min<std::size_t>(input.wheel.size(), replaylimits::maxWheelSteps);
        t.wheelCount = std::uint16_t(wheel);
        if (wheel)
            replay_.wheel.insert(replay_.wheel.end(), input.wheel.begin(),
                                 input.wheel.begin() + qsizetype(wheel));
        replay_.ticks.push_back(t);
        if (replay_.ticks.size() % replaylimits::hashInterval == 0)
            hash(gs);
    }

    // As an observer of a match session.
    void stepped(const TickInput &input, const StepResult &, const GameState &gs) override
    {
        stepped(input, gs);
    }

    // The match ended (by a death, or the window closed): the last hash, and the replay.
    Replay finish(const GameState &gs);
    // When the match started (names the file).
    const QDateTime &startTime() const { return startTime_; }

private:
    void hash(const GameState &gs);

    Replay replay_;
    QDateTime startTime_;
    bool recording_ = false;
};

// The folder the game keeps replays in, inside the program folder (which ends with '/').
QString replayFolder(const QString &programDir);

// Writes the replay as `YYYY-MM-DD_HH-MM-SS.zkr` (the match's start) into `folder`, made when
// missing, and deletes the oldest replays of that folder beyond the `keep` newest. Returns the
// file written; throws Error naming the file when it cannot be written.
QString saveReplay(const Replay &replay, const QDateTime &start, const QString &folder,
                   int keep = 100);
