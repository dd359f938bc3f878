#pragma once

#include "game/rules/ai/strength.h"
#include "game/rules/ai/tactics.h"
#include "platform/core/keyboard.h"

#include <array>
#include <cstdint>
#include <random>

struct GameState;

// A computer player: once per tick it looks at the match (reading only) and decides the seven
// key states of its player, exactly what a person at the keyboard hands over. Every rule of the
// match binds it as it binds a person. Its strength sets how late it sees, how well it aims and
// how far it looks ahead; its draws come from its own generator.
class ComputerPlayer
{
public:
    // player: 0 for player 1, 1 for player 2.
    ComputerPlayer(Strength strength, int player, std::uint32_t seed);

    // The keys for the coming move of moveCount game milliseconds.
    KeyStates think(const GameState &gs, int moveCount);

    Strength strength() const { return strength_; }
    int player() const { return player_; }

    // How each strength plays.
    static ai::Profile profileOf(Strength strength);

private:
    // The foe's flight as it was seen `ticks` ticks ago (or as early as remembered).
    ai::PlayerFlight sighting(int ticks) const;

    Strength strength_;
    int player_;
    ai::Profile profile_;
    std::mt19937 rng_;
    ai::TacticMemory memory_;

    static constexpr int remembered = 64;
    std::array<ai::PlayerFlight, remembered> seen_{};
    int seenCount_ = 0;
    int seenNext_ = 0;

    // When the foe was last seen casting (its mana fell or its cooldown restarted), by the own
    // clock.
    int foeCastAt_ = 0;
    int foeMana_ = 0;
    int foeLastShot_ = 0;

    KeyStates keys_;  // the keys of the last decision, held until the next
    int holdFor_ = 0; // ticks the last decision still holds
};
