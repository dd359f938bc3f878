#pragma once

#include "game/rules/gameloop.h"
#include "game/rules/snapshot.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class KeyTable;
class MatchHost;
struct Settings;

// One player's side of a tick: puts his keys into the tick's input, which holds the lag, the
// wheel and the keys the keyboard or a script gave when it is asked.
class Controller
{
public:
    virtual ~Controller() = default;
    virtual void decide(const GameState &gs, TickInput &input, int player) = 0;
    // A copy with its own state, for a snapshot of the session.
    virtual std::unique_ptr<Controller> clone() const = 0;
};

// The keys as given: a script's, a replay's, another machine's.
std::unique_ptr<Controller> givenKeys();
// The player's side of the keyboard (player 1 the arrows, player 2 W A S D), read from `table`,
// which outlives the controller.
std::unique_ptr<Controller> keyboardKeys(const KeyTable &table);

// Whoever looks at the match as it goes: the replay recorder, the trace writer, a replay's
// check. It only reads.
class MatchObserver
{
public:
    virtual ~MatchObserver() = default;
    // Before the step, with the input the controllers made.
    virtual void beginning(const TickInput &) {}
    // After the step, before the end of the match or the frame: the state the step left.
    virtual void stepped(const TickInput &, const StepResult &, const GameState &) {}
    // After the tick: the match ended, or its frame was drawn.
    virtual void finished(const TickInput &, const StepResult &, const GameState &) {}
};

// An observer made of a caller's functions (either may be empty).
class StepWatcher : public MatchObserver
{
public:
    using Look = std::function<void(const TickInput &, const StepResult &, const GameState &)>;
    StepWatcher(Look afterStep, Look afterTick = {})
        : afterStep_(std::move(afterStep)), afterTick_(std::move(afterTick))
    {
    }
    void stepped(const TickInput &i, const StepResult &r, const GameState &gs) override
    {
        if (afterStep_)
            afterStep_(i, r, gs);
    }
    void finished(const TickInput &i, const StepResult &r, const GameState &gs) override
    {
        if (afterTick_)
            afterTick_(i, r, gs);
    }

private:
    Look afterStep_, afterTick_;
};

// A session and its controllers as they were after one tick.
struct SessionSnapshot
{
    MatchSnapshot match;
    std::array<std::shared_ptr<const Controller>, 2> controllers;
};

// The one way a match advances, whoever plays it (the window, the replay viewer, the headless
// runner, the benchmarks): each tick reads the players' controllers, steps the match, tells the
// observers, and then ends the match or draws its frame. Made once match setup succeeded; the
// state and the host outlive it.
class MatchSession
{
public:
    MatchSession(GameState &gs, MatchHost &host);
    ~MatchSession();
    MatchSession(const MatchSession &) = delete;
    MatchSession &operator=(const MatchSession &) = delete;

    // Both players take their keys as given until a controller is set.
    void setController(int player, std::unique_ptr<Controller> controller);
    // The computer plays every player the settings give to it (its strength, 1 to 3), with a
    // generator seeded as match setup left the match's.
    void letComputersPlay(const Settings &settings);
    // Not owned; told of every tick from the next one on, in the order added.
    void addObserver(MatchObserver *observer);

    // One tick. Without `draw` the frame is not drawn (the end of a match still shows its last).
    StepResult advance(TickInput input, bool draw = true);
    // Draws the current frame and shows it (after ticks advanced without drawing).
    void drawFrame(int lagCount);
    // Ends the match where it stands (the window closes during it, a tournament's time is up).
    void end();

    // A tick run again from a restored snapshot (a seek, a rollback, a check of the snapshots):
    // the controllers and the step only. No observer is told, nothing is drawn, the end of the
    // match is left to the caller, and the sounds it starts are not heard again.
    StepResult rerun(TickInput input);

    SessionSnapshot snapshot() const;
    void restore(const SessionSnapshot &snapshot);

    GameState &state() { return gs_; }
    const GameState &state() const { return gs_; }

private:
    GameState &gs_;
    MatchHost &host_;
    std::array<std::unique_ptr<Controller>, 2> controllers_;
    std::vector<MatchObserver *> observers_;
};
