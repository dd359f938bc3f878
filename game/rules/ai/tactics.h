#pragma once

#include "game/rules/ai/aim.h"
#include "game/rules/ai/scene.h"

#include <optional>
#include <random>
#include <vector>

// The parts of a computer player's thinking, each a function of what it sees: the intent (where
// to be and where to face), the plan of the movement keys, and the fire buttons.
namespace ai {

// How one strength plays: how late it sees, how well it aims, how far it looks ahead.
struct Profile
{
    int reactionMs = 50;     // the age of what it sees of the foe and its shots
    double aimSpread = 0.7;  // standard deviation of its aim, angle units
    int horizon = 36;        // moves the movement plan looks ahead
    bool wideSearch = true;  // tries many headings (else a few)
    int decisionTicks = 1;   // ticks between decisions (keys are held in between)
    double slack = 0;        // pixels by which it believes a shot may miss and still hit
    double anticipation = 1; // weight of the shots the foe could fire next (0: waits to see)
    // How much of the fight it thinks through: 1 rushes in and shoots whatever it faces, 2 also
    // keeps its pace and does not feed a shield, 3 also picks spots with a clear line of fire
    // and keeps away from a ghost that can reach it.
    int planning = 3;
};

// Where the player wants to be and to face at the end of the look-ahead.
struct Intent
{
    QPointF goal;                 // where to be
    double goalWeight = 0.02;     // cost per pixel still to go
    double stopWeight = 0;        // cost per pixel per move of speed left at the end
    std::optional<double> facing; // angle units wanted (aiming)
    double facingWeight = 0.05;   // cost per unit of facing still to turn
    bool contactWelcome = false;  // touching the foe costs nothing (ramming, laying mines)
    double cruise = 0;            // speed wanted; 0 none
    QPointF cruiseAlong;          // the direction of that speed; (0, 0) straight at the foe
    bool layMine = false;         // lay a mine here, now
    bool wantShield = false;      // going where the foe's shots are: a shield first
    double watchWeight = 0.35;    // cost per move of standing in a turret's box
    double speedCap = 0;          // speed above which every move costs; 0 none
    double caution = 1;           // weight of harm in the plan (less as a long match drags on)
    double keepAway = 0;          // distance from the foe below which every move costs
    double urgency = 0;           // 0 .. 1: how much a long match calls for taking risks
    int primary = 0;              // the weapon the position is chosen for; 0 none
    double preferredRange = 0;
};

// What the player keeps between ticks for its tactics.
struct TacticMemory
{
    int orbit = 1;       // +1 or -1: which way it circles the foe
    int orbitUntil = 0;  // own clock at which it may turn the other way
    double aimNoise = 0; // its current aim error, angle units
    int noiseUntil = 0;  // own clock at which it is drawn anew
    int herdPhase = 0;   // pushing the foe into a turret's fire: 0 approach, 1 push
    int herdUntil = 0;   // own clock at which a push ends
    double heading = 0;  // the heading the last movement plan chose
    int way = -1;        // and its way of holding the keys, if any
};

// The foe's centre move by move and the hazards' centres, for the look-ahead.
struct Forecast
{
    std::vector<QPointF> foePath;                 // [0] now
    std::vector<QPointF> foeVelocity;             // [0] now
    std::vector<std::vector<QPointF>> hazardPath; // per hazard, [0] now
};

// Adds the shots the foe's weapons could fire within the next few moves, along its facing, as
// hazards weighted by the profile's anticipation.
void anticipate(Scene &scene, const Profile &profile);

Forecast forecast(const Scene &scene, int moves);

// The weapon the position is chosen for, where to be and where to face.
Intent decideIntent(const Scene &scene, const Forecast &fc, const Profile &profile,
                    TacticMemory &memory, std::mt19937 &rng);

// The movement keys of this move: the first step of the cheapest of the tried ways to hold the
// keys over the look-ahead. `danger` receives the damage the chosen way still runs into within
// the next 20 moves.
Steer planSteer(const Scene &scene, const Forecast &fc, const Intent &intent,
                const Profile &profile, TacticMemory &memory, double &danger);

// Which of the three buttons to hold this move.
std::array<bool, 3> chooseButtons(const Scene &scene, const Forecast &fc, const Intent &intent,
                                  const Profile &profile, const TacticMemory &memory, Steer steer,
                                  double danger);

// The weapons that take life.
bool damages(int weaponCode);

} // namespace ai
