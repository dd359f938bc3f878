#pragma once

#include "game/rules/matchhost.h"
#include "platform/core/keyboard.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class QPainter;
struct GameState;

namespace bullettime {
constexpr int divisor = 6;      // timeDivisor while bullet time runs
constexpr int duration = 5000;  // milliseconds of totalTime
constexpr int pictureCount = 5; // the last entries of sys: white, then 0.8 .. 0.2 toward white
} // namespace bullettime

// Starts bullet time (a hit calls it): the arena flashes white and everything runs at a sixth
// of its speed for 5000 ms of real time. Does nothing without `bul`, in desktop mode, while it
// runs already, or when this match built no bullet-time pictures.
void boolettime(GameState &gs);
// The schedule of a running bullet time, applied once per tick: the background fades back in
// four steps over 80 ms, and at 5000 ms speed, background and label return to normal.
void bulletSchedule(GameState &gs);

// One step of the mouse wheel: +1 up (away from the user) speeds the game up again, -1 down
// slows it down (timeDivisor never drops below 1).
void wheelStep(GameState &gs, int step);
// The divisor after the wheel steps of a tick, by the rule of wheelStep: what the step will
// move the sprites by, for those who decide before it (a computer player).
int divisorAfterWheel(int divisor, const std::vector<std::int8_t> &wheel);

// Everything a tick of a match depends on besides the state itself: a match is a pure function
// of its setup and the sequence of these.
struct TickInput
{
    int lagCount = 0;                // real milliseconds since the previous tick
    std::array<KeyStates, 2> keys{}; // player 1 (arrows) and player 2 (W A S D)
    std::vector<std::int8_t> wheel;  // wheel steps since the previous tick, in order
    bool drawable = true;            // the drawing surface could take a frame
};

struct StepResult
{
    enum class Outcome {
        skipped, // the surface was not ready: only time was counted
        ending,  // the match was over: the caller ends it (endMatch)
        failed,  // a sprite failed; nothing after it moved and nothing was purged
        moved,   // the sprites moved and the dead ones were purged: draw the frame
    };
    Outcome outcome = Outcome::skipped;
    int moveCount = -1; // what the sprites were moved by; -1 before moving
    QString error;      // what failed, for outcome failed
};

// Advances the match by one tick without drawing: the wheel steps, time, the readiness of the
// surface, the end of a match, the keys, the bullet-time schedule, the moves and the purge.
// A failure inside ends the step and sets tickFailed (the counter panel reports it).
StepResult step(GameState &gs, const TickInput &input);

// Draws the sprite world into its back buffer and, with `fps`, the counter panel over it.
void renderFrame(GameState &gs, int frameRate, int lagCount);
// The counter panel at the top-left corner of the frame.
void drawCounters(GameState &gs, QPainter &canvas, int frameRate, int lagCount);

// One tick of the match timer as the window runs it: step, then draw and present the frame, or
// end the match. Errors of drawing end the tick as errors of the step do. Without `draw` the
// frame is neither drawn nor presented (the end of a match still shows its final frame).
StepResult tick(GameState &gs, MatchHost &host, const TickInput &input, bool draw = true);
// The rest of a tick after its step: end the match, or draw and present the frame. A recorder
// looks at the state between the two.
StepResult finishTick(GameState &gs, MatchHost &host, const TickInput &input, StepResult result,
                      bool draw = true);

// Ends the match: the final frame stays for a second, the sprite world is emptied and the
// settings window returns. Also run by closing the window, with or without a match.
void endMatch(GameState &gs, MatchHost &host);
// Frees every sprite and forgets the references to them (every sprite of the match is gone).
void clearMatch(GameState &gs);
