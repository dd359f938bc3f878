#pragma once

#include "game/rules/replay/playback.h"
#include "game/rules/session.h"

#include <optional>
#include <vector>

// A replay played through a match session that can go to any moment of it: a snapshot of the
// session is kept every two seconds of the replay's time as it is played, and a jump restores
// the last one before the target and runs the ticks from there to it, silently and without
// drawing. Every tick, played or run during a jump, is checked against the recorded hashes.
class ReplayTimeline
{
public:
    static constexpr qint64 snapshotInterval = 2000; // milliseconds of the replay's time

    // The session plays the match that `match` set up; all three outlive the timeline.
    ReplayTimeline(const Replay &replay, ReplayMatch &match, MatchSession &session);

    // Milliseconds of the replay's time played, and in all.
    qint64 position() const { return positionMs_; }
    qint64 duration() const { return durationMs_; }
    std::uint32_t tickNumber() const { return cursor_.tickNumber(); }
    bool atEnd() const { return cursor_.atEnd(); }
    // The lag of the next tick (not at the end).
    int nextLag() const { return cursor_.peek().lagCount; }

    // Plays the next tick as the session plays every tick (observers told, the end of the match
    // acted on); the frame is drawn with `draw`.
    StepResult playTick(bool draw);
    // Goes to the last tick that starts at or before `ms` (within the replay), stopping before
    // the tick that would end the match. Nothing is drawn.
    void seek(qint64 ms);

    // The first tick whose state missed its recorded hash, once one has.
    const std::optional<std::uint32_t> &diverged() const { return diverged_; }

private:
    struct Mark
    {
        ReplayCursor cursor;
        qint64 positionMs;
        SessionSnapshot snapshot;
    };
    TickInput take();
    void check();
    void keepMark();

    ReplayMatch &match_;
    MatchSession &session_;
    ReplayCursor cursor_;
    qint64 positionMs_ = 0;
    qint64 durationMs_ = 0;
    std::vector<Mark> marks_; // in the order of the replay's time
    std::optional<std::uint32_t> diverged_;
};
