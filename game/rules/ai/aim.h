#pragma once

#include "game/rules/ai/motion.h"
#include "game/rules/ai/scene.h"

#include <optional>
#include <vector>

// Aiming: where the foe will be, at which facing a shot meets it, and whether a shot fired now
// would hit it or an object first.
namespace ai {

// The foe's centre move by move (path[0] = now), as it flies on with the thrust it has: the
// guess a player makes of where the other is going.
std::vector<QPointF> predictPath(const Actor &foe, int moveCount, int moves);

// The shot kind a weapon code launches, or false for weapons that launch none.
bool shotOf(int weaponCode, ShotKind &kind);

// The facing (angle units, unrounded) at which a shot of this kind, launched now from `from` by
// a player flying at `velocity`, meets the foe on `path` within `life` moves; nothing when it
// cannot reach it.
std::optional<double> interceptAngle(ShotKind kind, QPointF from, QPointF velocity,
                                     const std::vector<QPointF> &path, int moveCount, int life);

// What a shot fired now would do.
struct ShotOutcome
{
    int hitMove = -1;      // the move it first overlaps the foe; -1 never
    bool blocked = false;  // a solid object stops it first
    bool breaksIn = false; // what stops it first can be broken
    double nearest = 1e9;  // closest approach of the centres, pixels
};

// Flies a shot launched now at `angle` against the foe's path (with the foe's half size grown
// by `slack` pixels) and the arena's solid objects.
ShotOutcome flyShot(ShotKind kind, QPointF from, QPointF velocity, int angle, HalfSize shotHalf,
                    const std::vector<QPointF> &path, HalfSize foeHalf, double slack,
                    const std::vector<Block> &blocks, int moveCount, int life);

// The signed difference b - a of two angles in units, in -128..128.
double angleDifference(double a, double b);
// The angle in units of a direction.
double angleOf(QPointF d);

} // namespace ai
