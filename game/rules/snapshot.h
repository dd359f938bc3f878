#pragma once

#include "game/rules/gamestate.h"

#include <memory>

// A match as it was after one tick: its values and a copy of its sprite world. Restored into the
// state it was taken of, the match goes on exactly as it went on from there (the same inputs
// give the same ticks, frames and state hashes). The resources (pictures, sounds) are shared.
struct MatchSnapshot
{
    MatchValues values;
    std::shared_ptr<const SpriteWorldSnapshot> world;
};

// Throws Error during a pass of the engine or for a sprite that cannot be copied.
MatchSnapshot snapshot(const GameState &gs);
void restore(GameState &gs, const MatchSnapshot &snapshot);
