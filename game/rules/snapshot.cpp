#include "game/rules/snapshot.h"

// Copies a match's values and its sprite world, and puts them back with the world restored first.
MatchSnapshot snapshot(const GameState &gs)
{
    return {static_cast<const MatchValues &>(gs), gs.engine.snapshot()};
}

void restore(GameState &gs, const MatchSnapshot &snapshot)
{
    gs.engine.restore(*snapshot.world);
    static_cast<MatchValues &>(gs) = snapshot.values;
}
