#include "game/rules/ai/autopilot.h"

#include "game/rules/ai/computer.h"
#include "game/rules/ai/motion.h"
#include "game/rules/gameloop.h"
#include "game/rules/gamestate.h"
#include "game/rules/sprites/tplayer.h"
#include "platform/core/units.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void startComputers(GameState &gs, const std::array<Strength, 2> &strengths)
{
    // A copy of the match's generator gives the seeds: the same match seed, the same computer
    // players, and not one draw taken from the match.
    std::mt19937 copy = gs.rng;
    const std::uint32_t a = copy(), b = copy();
    for (int i = 0; i < 2; ++i) {
        auto &slot = gs.computers[std::size_t(i)];
        slot.reset();
        if (strengths[std::size_t(i)] == Strength::person)
            continue;
        std::seed_seq seq{a, b, std::uint32_t(i), 0x7a6b33u};
        std::uint32_t seed = 0;
        seq.generate(&seed, &seed + 1);
        slot.emplace(strengths[std::size_t(i)], i, seed);
    }
}

void computerKeys(GameState &gs, TickInput &input)
{
    // A computer player's keys are its own: what is pressed at the keyboard for it never
    // reaches the match, not even on ticks it does not think on.
    for (std::size_t i = 0; i < 2; ++i)
        if (gs.computers[i])
            input.keys[i] = KeyStates();
    if (!input.drawable || gs.matchOver)
        return;
    // The divisor the step will use: the wheel turns it first.
    const int divisor = std::max(divisorAfterWheel(std::max(gs.timeDivisor, 1), input.wheel), 1);
    const int moveCount = units::div(std::max(input.lagCount, 0), divisor);
    for (std::size_t i = 0; i < 2; ++i)
        if (gs.computers[i])
            input.keys[i] = gs.computers[i]->think(gs, moveCount);
}

KeyStates baselineKeys(const GameState &gs, int player)
{
    const Tplayer *me = player == 0 ? gs.player1 : gs.player2;
    const Tplayer *foe = player == 0 ? gs.player2 : gs.player1;
    KeyStates keys;
    if (!me || !foe)
        return keys;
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
    if (std::abs(d) * 2 >= step) {
        keys.set(KeyState::Right, d > 0);
        keys.set(KeyState::Left, d < 0);
    }
    keys.set(KeyState::Button1, true);
    return keys;
}
