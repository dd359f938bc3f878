#pragma once

#include "game/rules/ai/motion.h"

#include <QRectF>
#include <array>
#include <vector>

class Tplayer;
struct GameState;

// What a computer player sees of the match at the start of a tick, copied out of the sprite
// world so that nothing it does afterwards can reach the match.
namespace ai {

// A player as the controller sees it.
struct Actor
{
    PlayerFlight flight;
    PlayerTraits traits;
    HalfSize half;
    int life = 0, mana = 0, shield = 0, ammo = 0, reloadTime = -1;
    int maxMana = 0, maxLife = 0;
    int clock = 0, lastShot = 0, lowPower = 0;
    bool shielded = false, ghostActive = false;
    std::array<int, 3> weapons{};
    // Half sizes of the player's own shots (by ShotKind) and mines, from its pictures.
    std::array<HalfSize, 5> shotHalf{};
    HalfSize mineHalf;

    QPointF centre() const { return {flight.x, flight.y}; }
    QPointF velocity() const { return {flight.vx, flight.vy}; }
    bool has(int code) const;
    // The slot (0..2) holding that weapon, or -1.
    int slotOf(int code) const;
};

// Something that hurts the controlled player on contact.
struct Hazard
{
    enum class Kind { shot, ghost, mine, finisher };
    Kind kind = Kind::shot;
    ShotFlight flight; // a shot's flight; the centre and velocity of the others
    HalfSize half;
    int moves = 0;     // moves it still lives
    double damage = 0; // life per overlapping move
    bool pulse = false;
    int delay = 0;       // moves before it exists: a shot the foe is expected to fire
    double weight = 1.0; // how sure it is to come
};

// An object of the arena that players bump into or sink in.
struct Block
{
    QRectF rect;
    bool water = false;
    bool breakable = false;
    int hurt = 0;
};

// A turret's watch: who stands in the box is shot at from the launch point.
struct Watch
{
    QRectF box; // players whose corner lies strictly inside are targets
    QPointF launch;
    bool drains = false;  // launches pulses
    bool arrows = false;  // launches arrows (else axes, pulses or finishers)
    int xsp = 0, ysp = 0; // velocity divisors of its shots
    HalfSize shotHalf;
};

struct Scene
{
    Actor me, foe;
    std::vector<Hazard> hazards; // everything that can hurt `me`
    std::vector<Block> blocks;
    std::vector<Watch> watches;
    QRectF arena;       // the screen: where the match is seen and fought
    int moveCount = 16; // of the coming move
    bool myPulseFlying = false;
    bool myGhostActive = false;
    bool foeGhostActive = false;
    int foeMinesNear = 0; // the foe's mines within 150 pixels of `me`
    int foeQuietMs = 0;   // how long the foe has not been seen to cast anything
    // The centres of `me`'s own mines and the moves they still lie there.
    std::vector<std::pair<QPointF, int>> myMines;
};

// Reads the match for `me` against `foe`: the players, the shots, ghosts, mines and finishers
// that can hurt `me` (those younger than noticeMs are not yet seen), the arena's objects and
// turrets. Reads only.
Scene observe(const GameState &gs, const Tplayer &me, const Tplayer &foe, int moveCount,
              int noticeMs);

// The actor of a player.
Actor actorOf(const Tplayer &p);

} // namespace ai
