/*
 * Drives a match one tick at a time. advance asks both controllers for keys, steps the state, and
 * tells the observers before the step, after it and after finishTick. rerun repeats only the
 * decisions and the step, with the wave lists silenced. snapshot and restore clone the controllers
 * along with the match state.
 */
#include "game/rules/session.h"

#include "game/rules/ai/autopilot.h"
#include "game/rules/gamestate.h"
#include "game/rules/settingsfile.h"
#include "platform/core/keyboard.h"

namespace {

class GivenKeys : public Controller
{
public:
    // Leaves the tick's keys as they came in.
    void decide(const GameState &, TickInput &, int) override {}
    std::unique_ptr<Controller> clone() const override { return std::make_unique<GivenKeys>(); }
};

class KeyboardKeys : public Controller
{
public:
    explicit KeyboardKeys(const KeyTable &table) : table_(table) {}
    void decide(const GameState &gs, TickInput &input, int player) override
    {
        // Player 0 reads gs.input, and any other number reads gs.input1.
        const KeyboardReader &reader = player == 0 ? gs.input : gs.input1;
        input.keys[std::size_t(player)] = reader.read(table_);
    }
    std::unique_ptr<Controller> clone() const override
    {
        // The only state is the table reference, so the copy reads the same table.
        return std::make_unique<KeyboardKeys>(table_);
    }

private:
    const KeyTable &table_;
};

} // namespace

std::unique_ptr<Controller> givenKeys()
{
    return std::make_unique<GivenKeys>();
}

std::unique_ptr<Controller> keyboardKeys(const KeyTable &table)
{
    return std::make_unique<KeyboardKeys>(table);
}

MatchSession::MatchSession(GameState &gs, MatchHost &host) : gs_(gs), host_(host)
{
    // Both slots are filled here, and setController puts givenKeys in place of null, so advance
    // and rerun never meet a missing controller.
    for (auto &c : controllers_)
        c = givenKeys();
}

MatchSession::~MatchSession() = default;

void MatchSession::setController(int player, std::unique_ptr<Controller> controller)
{
    // .at throws std::out_of_range for a player other than 0 or 1.
    controllers_.at(std::size_t(player)) = controller ? std::move(controller) : givenKeys();
}

void MatchSession::letComputersPlay(const Settings &settings)
{
    for (int p = 0; p < 2; ++p) {
        const Strength strength = strength::fromNumber(settings.players[std::size_t(p)].computer);
        // A person's player keeps whatever controller was set before.
        if (strength != Strength::person)
            setController(p, computerController(gs_, p, strength));
    }
}

void MatchSession::addObserver(MatchObserver *observer)
{
    observers_.push_back(observer);
}

StepResult MatchSession::advance(TickInput input, bool draw)
{
    for (int p = 0; p < 2; ++p)
        controllers_[std::size_t(p)]->decide(gs_, input, p);
    // The controllers decide first, so observers see the keys they filled in.
    for (MatchObserver *o : observers_)
        o->beginning(input);
    StepResult result = step(gs_, input);
    for (MatchObserver *o : observers_)
        o->stepped(input, result, gs_);
    result = finishTick(gs_, host_, input, result, draw);
    for (MatchObserver *o : observers_)
        o->finished(input, result, gs_);
    return result;
}

void MatchSession::drawFrame(int lagCount)
{
    renderFrame(gs_, host_.frameRate(), lagCount);
    host_.present();
}

void MatchSession::end()
{
    endMatch(gs_, host_);
}

StepResult MatchSession::rerun(TickInput input)
{
    for (int p = 0; p < 2; ++p)
        controllers_[std::size_t(p)]->decide(gs_, input, p);
    // The silence covers only the step; the sounds it queues are not heard, and sound is turned
    // back on before returning.
    WaveList *lists[] = {&gs_.WaveList1, &gs_.WaveList2, &gs_.envwave};
    for (WaveList *list : lists)
        list->setSilent(true);
    const StepResult result = step(gs_, input);
    for (WaveList *list : lists)
        list->setSilent(false);
    return result;
}

SessionSnapshot MatchSession::snapshot() const
{
    SessionSnapshot s{::snapshot(gs_), {}};
    for (std::size_t p = 0; p < 2; ++p)
        s.controllers[p] = controllers_[p]->clone();
    return s;
}

void MatchSession::restore(const SessionSnapshot &s)
{
    ::restore(gs_, s.match);
    for (std::size_t p = 0; p < 2; ++p)
        controllers_[p] = s.controllers[p]->clone();
}
