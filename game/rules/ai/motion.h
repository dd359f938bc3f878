#pragma once

#include <QPointF>
#include <array>

// How things fly, move by move, as the sprites' own moves compute it: the controller's model of
// a player under held keys and of every kind of shot, so that it can look ahead without touching
// the match. Positions are centres, velocities pixels per move, angles 256 units per turn.
namespace ai {

// The directions of the 256 angle units, as directionOf gives them.
extern const std::array<QPointF, 256> headingTable;

// directionOf(angle) from a table: the same whole-degree directions, without the trigonometry.
// Whole degrees repeat every 256 units (unitsToDegrees(a + 256) = unitsToDegrees(a) + 360).
inline QPointF heading(int angleUnits)
{
    return headingTable[std::size_t(angleUnits & 255)];
}

// A player in flight.
struct PlayerFlight
{
    double x = 0, y = 0; // centre
    double vx = 0, vy = 0;
    double thrust = 0;
    int angle = 0;
};

// What else a player's move needs: its thrust stat and whether thrust and calm air apply.
struct PlayerTraits
{
    double speed = 1.0;    // the thrust Up sets
    bool lowPower = false; // Up and Down do nothing
    bool inWater = false;  // damping 0.7 instead of 0.95
};

// The keys of one move that change a player's flight: turn -1 left, +1 right; thrust +1 Up,
// -1 Down, 0 neither.
struct Steer
{
    int turn = 0;
    int thrust = 0;
};

// One move of a player holding these keys (sliding aside): turning by mc div 5, thrust, damping
// and position. Inline: the movement plan flies thousands of these a tick.
inline void stepPlayer(PlayerFlight &f, Steer keys, const PlayerTraits &traits, int moveCount)
{
    const int mc = moveCount;
    f.angle += keys.turn * (mc / 5); // mc div 5: C++ division also rounds toward zero
    if (!traits.lowPower) {
        if (keys.thrust > 0)
            f.thrust = traits.speed;
        else if (keys.thrust < 0)
            f.thrust = -traits.speed / 3;
    }
    const QPointF d = heading(f.angle);
    f.vx += d.x() * f.thrust * mc / 15;
    f.vy += d.y() * f.thrust * mc / 15;
    const double thrustDamping = traits.inWater ? 0.7 : 0.9;
    const double damping = traits.inWater ? 0.7 : 0.95;
    f.thrust *= thrustDamping;
    f.vx *= damping;
    f.vy *= damping;
    f.x += f.vx;
    f.y += f.vy;
}

// The shots a player or a turret launches.
enum class ShotKind { arrow, flame, gun, axe, pulse };

struct ShotFlight
{
    ShotKind kind = ShotKind::arrow;
    double x = 0, y = 0; // centre
    double vx = 0, vy = 0;
    int angle = 0; // the angle its thrust follows (a flame's heading)
    bool wet = false;
};

// One move of a shot's own flight.
void stepShot(ShotFlight &s, int moveCount);

// A shot as a player launches it this move: centred on the player (given by its centre), with
// the player's velocity for arrows, flames and bullets, thrown at speed 5 for axes and pulses.
ShotFlight launchShot(ShotKind kind, QPointF centre, QPointF playerVelocity, int angle,
                      int moveCount);

// How many more moves a shot of that age lives at this move count (its age grows by
// moveCount div 2 per move and ends it past the kind's limit).
int movesLeft(ShotKind kind, int age, bool wet, int moveCount);

// Half the size of a player's picture, for the shots' and players' rectangles.
struct HalfSize
{
    double w = 0, h = 0;
};

// Whether two rectangles given by centre and half sizes overlap.
inline bool overlaps(QPointF a, HalfSize ha, QPointF b, HalfSize hb)
{
    const double dx = a.x() - b.x(), dy = a.y() - b.y();
    return (dx < 0 ? -dx : dx) < ha.w + hb.w && (dy < 0 ? -dy : dy) < ha.h + hb.h;
}

} // namespace ai
