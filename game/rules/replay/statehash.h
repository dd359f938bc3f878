#pragma once

#include <cstdint>

struct GameState;

// A 64-bit hash of everything a match's course depends on: the game time and divisor, bullet
// time, the end of the match, the random generator's position, and every sprite in creation
// order with its class, rectangle, layer, flags, picture, angle and the fields its class adds
// (velocities, life, mana, shield, ammunition, ages, timers, energies). Two runs that hash
// alike after the same ticks have taken the same course. It reads the state only.
std::uint64_t matchStateHash(const GameState &gs);
