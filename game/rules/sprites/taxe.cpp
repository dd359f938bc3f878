/*
 * The axe hurts any player except its thrower by 30 per overlap, and each move it flies a dragged,
 * falling, spinning arc that water damps, until it ages out.
 */
#include "game/rules/sprites/taxe.h"

#include "game/rules/damage.h"
#include "game/rules/sprites/tplayer.h"
#include "platform/core/units.h"

Taxe::Taxe(TSpriteEngine &engine) : Tstrela(engine)
{
    addKind(kindBit);
}

void Taxe::onHit(TSprite &other)
{
    auto *player = spriteAs<Tplayer>(&other);
    if (player && &other != owner())
        hitPlayer(*player, 30);
}

void Taxe::onMove(int moveCount)
{
    collide();
    if (!wet) {
        vx *= 0.99;
        vy += moveCount / 100.0;
        setX(x() + (vx * 2.5));
        setY(y() + (vy * 2.5));
        // It spins 2 units per moveCount in the air and half a unit in water.
        angle = units::turned(angle, moveCount * 2LL);
    } else {
        // Water brakes it hard and slows the spin.
        vx *= 0.6;
        vy += moveCount / 200.0;
        setX(x() + (vx * 1.5));
        setY(y() + (vy * 1.5));
        angle = units::turned(angle, units::div(moveCount, 2));
    }
    // Age rises by half the moveCount, so it dies once 2000 is passed, after about 4000 move
    // units.
    age += units::div(moveCount, 2);
    if (age > 2000)
        kill();
}
