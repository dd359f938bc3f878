/*
 * Steps a replay through a session and keeps snapshots so that seek can jump back and rerun ticks
 * silently. take advances the replay time, and check and keepMark follow every tick, whether it is
 * played or rerun.
 */
#include "game/rules/replay/timeline.h"

#include "game/rules/gamestate.h"

#include <algorithm>

ReplayTimeline::ReplayTimeline(const Replay &replay, ReplayMatch &match, MatchSession &session)
    : match_(match), session_(session), cursor_(replay), durationMs_(replay.durationMs())
{
    // The first mark sits at 0, unless the match is already over, so any earlier target has
    // somewhere to restore.
    keepMark();
}

TickInput ReplayTimeline::take()
{
    TickInput input = cursor_.take();
    // A negative lag counts as zero, so the replay time never runs backwards.
    positionMs_ += std::max(input.lagCount, 0);
    return input;
}

void ReplayTimeline::check()
{
    // Only the first missed tick is kept; later misses are checked but do not replace it.
    if (const auto missed = match_.check(session_.state(), cursor_.tickNumber()); !diverged_)
        diverged_ = missed;
}

void ReplayTimeline::keepMark()
{
    // After the end the world is gone: nothing to go back to from there.
    if (session_.state().matchOver)
        return;
    // Marks stay at least snapshotInterval apart: with the last mark at 2000, position 3999 adds
    // none and 4000 adds one.
    if (!marks_.empty() && positionMs_ < marks_.back().positionMs + snapshotInterval)
        return;
    marks_.push_back({cursor_, positionMs_, session_.snapshot()});
}

StepResult ReplayTimeline::playTick(bool draw)
{
    const StepResult result = session_.advance(take(), draw);
    check();
    keepMark();
    return result;
}

void ReplayTimeline::seek(qint64 ms)
{
    ms = std::clamp<qint64>(ms, 0, durationMs_);
    // Back to the last snapshot at or before the target, unless going on from here is shorter.
    const auto after = std::upper_bound(marks_.begin(), marks_.end(), ms,
                                        [](qint64 t, const Mark &m) { return t < m.positionMs; });
    if (after != marks_.begin()) {
        const Mark &mark = *(after - 1);
        // With marks at 2000 and 4000 and the position at 3000, a seek to 5000 restores the mark
        // at 4000, while a seek to 3500 just runs on from here.
        if (ms < positionMs_ || mark.positionMs > positionMs_) {
            session_.restore(mark.snapshot);
            cursor_ = mark.cursor;
            positionMs_ = mark.positionMs;
        }
    }
    while (!cursor_.atEnd() && !session_.state().matchOver &&
           positionMs_ + std::max(cursor_.peek().lagCount, 0) <= ms) {
        session_.rerun(take());
        check();
        keepMark();
    }
}
