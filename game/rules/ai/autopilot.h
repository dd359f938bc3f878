#pragma once

#include "game/rules/ai/strength.h"
#include "platform/core/keyboard.h"

#include <array>

struct GameState;
struct TickInput;

// Where the computer players meet the match: set up with the match, asked once per tick for
// their keys between the keyboard poll and the step. What the step receives (and a replay
// records) is then plain keys.

// Starts a computer player for each player whose strength is not Strength::person (and none
// for the others). Each gets its own generator, seeded from the match's generator as setup
// leaves it, without drawing from it, so that the match's own draws stay as they were.
void startComputers(GameState &gs, const std::array<Strength, 2> &strengths);

// Puts the keys of the computer players into the tick's input in place of the keyboard's.
// Reads the match only; a tick that will not move the sprites (no drawing surface, match over)
// asks nothing.
void computerKeys(GameState &gs, TickInput &input);

// A fixed opponent to measure strength against: turns toward the other player and holds
// button 1.
KeyStates baselineKeys(const GameState &gs, int player);
