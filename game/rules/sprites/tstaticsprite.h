#pragma once

#include "environment/envfile.h"
#include "game/rules/sprites/spritekind.h"
#include "platform/core/sprites.h"

#include <QString>

struct GameState;

namespace zk3 {

class Tfunct;

// An object an environment places in a match: a wall, a destructible block, water or a falling
// crate. Its material decides what it does to shots (solid ones stop them, water wets them) and
// whether contacts wear it down until it bursts into debris. The player's collision response
// reads `water`, `supported` and `hurt`.
class Tstaticsprite : public TImageSpriteEx
{
public:
    static constexpr std::uint32_t kindBit = spritekind::staticsprite;

    Tstaticsprite(TSpriteEngine &engine, GameState &game);

    TSprite *clone() const override { return new Tstaticsprite(*this); }

    // Sets `collides`, `destructible` and `water`: intangible objects never collide, the others
    // do; destructible ones wear down, water wets shots instead of stopping them.
    void setMaterial(Material material);
    // Support by lower objects, shots stopped or wetted, wear and breaking, the hit sound.
    void onHit(TSprite &other) override;
    // Collision pass, then falling unless something held the sprite up.
    void onMove(int moveCount) override;

    // Units of moveCount per pixel of fall for an unsupported `push` sprite.
    static constexpr double fallDivisor = 5;
    static constexpr int gibsLifetime = 100; // moveCount units a piece of debris lasts
    static constexpr int gibsFall = 10;      // debris sinks 1 pixel per 10 units of moveCount

    bool destructible = false; // loses `live` on contact and breaks
    bool water = false;        // wets shots instead of stopping them
    int live = 1;              // contacts left before a destructible object breaks
    QString onhit;             // sound in envwave when a shot touches it (empty: none)
    QString onbrake;           // sound in envwave when it breaks (empty: none)
    QString gibs;              // picture of its debris in `sys`
    int hurt = 1;              // life a touching player loses per move of contact
    bool push = false;         // falls unless a lower object overlaps it
    bool supported = true;     // does not fall in this move (recomputed every move)
    SpriteRef<Tfunct> funct;   // the function sprite tied to it; null once that is freed
    bool destroyed = false;    // broken: ignores every further contact

protected:
    GameState &game;

private:
    // Plays the break sound, kills the sprite and scatters 10 to 19 pieces of debris.
    void breakUp();
};

} // namespace zk3
