#pragma once

#include <cstdint>

struct GameState;

// A 64-bit hash of everything a match's course depends on: the game time and divisor, bullet
// time, the end of the match, the random generator's position, and every sprite in creation
// order with its class, rectangle, layer, flags, picture, angle and the fields its class adds
// (velocities, life, mana, shield, ammunition, ages, timers, energies). Two runs that hash
// alike after the same ticks have taken the same course. It reads the state only.
//
// A sprite that refers to another (a shot's owner, a shield's player) names it by its place in
// the creation order of the sprites alive, which a match's course decides alone. Replays of
// format 1 named it by its slot in the engine's table, which also depends on the matches played
// before in the same window; their hashes are still checked that way.
enum class SpriteNames { byCreationOrder, byEngineSlot };
std::uint64_t matchStateHash(const GameState &gs, SpriteNames names = SpriteNames::byCreationOrder);
