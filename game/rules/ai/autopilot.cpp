/*
 * Supplies the two Controllers that fill one player's keys each tick: one hands the match state to
 * a ComputerPlayer, the other turns toward the foe and fires. computerController derives the
 * computer's seed from the game's computer seeds and the player's index, so the same seeds give
 * the same computer.
 */
#include "game/rules/ai/autopilot.h"

#include "game/rules/ai/computer.h"
#include "game/rules/ai/motion.h"
#include "game/rules/gameloop.h"
#include "game/rules/gamestate.h"
#include "game/rules/session.h"
#include "game/rules/sprites/tplayer.h"
#include "platform/core/units.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

class ComputerController : public Controller
{
public:
    ComputerController(Strength strength, int player, std::uint32_t seed)
        : computer_(strength, player, seed)
    {
    }
    void decide(const GameState &gs, TickInput &input, int player) override
    {
        // A computer player's keys are its own: what is pressed at the keyboard for it never
        // reaches the match, not even on ticks it does not think on.
        KeyStates &keys = input.keys[std::size_t(player)];
        keys = KeyStates();
        if (!input.drawable || gs.matchOver)
            return;
        // The divisor the step will use: the wheel turns it first.
        const int divisor =
            std::max(divisorAfterWheel(std::max(gs.timeDivisor, 1), input.wheel), 1);
        keys = computer_.think(gs, units::div(std::max(input.lagCount, 0), divisor));
    }
    std::unique_ptr<Controller> clone() const override
    {
        // Copy-constructs from this controller, computer_ included.
        return std::make_unique<ComputerController>(*this);
    }

private:
    ComputerPlayer computer_;
};

class BaselineController : public Controller
{
public:
    void decide(const GameState &gs, TickInput &input, int player) override
    {
        input.keys[std::size_t(player)] = baselineKeys(gs, player);
    }
    std::unique_ptr<Controller> clone() const override
    {
        // The baseline keeps no state, so a fresh one is an exact clone.
        return std::make_unique<BaselineController>();
    }
};

} // namespace

std::unique_ptr<Controller> computerController(const GameState &gs, int player, Strength strength)
{
    std::seed_seq seq{gs.computerSeeds[0], gs.computerSeeds[1], std::uint32_t(player), 0x7a6b33u};
    std::uint32_t seed = 0;
    seq.generate(&seed, &seed + 1);
    return std::make_unique<ComputerController>(strength, player, seed);
}

std::unique_ptr<Controller> baselineController()
{
    return std::make_unique<BaselineController>();
}

KeyStates baselineKeys(const GameState &gs, int player)
{
    const Tplayer *me = player == 0 ? gs.player1 : gs.player2;
    const Tplayer *foe = player == 0 ? gs.player2 : gs.player1;
    KeyStates keys;
    // Either player missing leaves every key released.
    if (!me || !foe)
        return keys;
    // Difference of the two sprites' centres, not of their corners.
    const double dx = foe->x() + foe->width() / 2.0 - me->x() - me->width() / 2.0;
    const double dy = foe->y() + foe->height() / 2.0 - me->y() - me->height() / 2.0;
    const double want = std::atan2(dy, dx) * 128 / std::numbers::pi;
    double d = std::fmod(want - me->angle, 256.0);
    if (d > 128)
        d -= 256;
    else if (d < -128)
        d += 256;
    // Turning overshoots by less than half a step when it stops here.
    const int step = std::max(units::div(gs.lastMoveCount, 5), 1);
    // Turns only when the error is at least half a step: lastMoveCount 15 gives step 3, so it
    // turns while the error is at least 1.5 units.
    if (std::abs(d) * 2 >= step) {
        keys.set(KeyState::Right, d > 0);
        keys.set(KeyState::Left, d < 0);
    }
    // Fire is held every tick, whatever the facing.
    keys.set(KeyState::Button1, true);
    return keys;
}
