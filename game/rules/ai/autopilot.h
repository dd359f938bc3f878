#pragma once

#include "game/rules/ai/strength.h"
#include "platform/core/keyboard.h"

#include <memory>

class Controller;
struct GameState;

// Where the computer players meet the match: controllers of a match session, asked once per tick
// for their keys before the step. What the step receives (and a replay records) is plain keys.

// A computer player of `strength` for `player`. Its generator is seeded from the seeds match
// setup drew from a copy of the match's generator, so that the match's own draws stay as they
// were and the same match seed gives the same computer players.
std::unique_ptr<Controller> computerController(const GameState &gs, int player, Strength strength);

// A fixed opponent to measure strength against: turns toward the other player and holds
// button 1.
KeyStates baselineKeys(const GameState &gs, int player);
std::unique_ptr<Controller> baselineController();
