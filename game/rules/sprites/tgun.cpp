/*
 * The machine-gun bullet hurts any player except its shooter by 2 per overlap, and each move it
 * thrusts along its angle and ages out after 1000.
 */
#include "game/rules/sprites/tgun.h"

#include "game/rules/damage.h"
#include "game/rules/sprites/tplayer.h"
#include "platform/core/units.h"

Tgun::Tgun(TSpriteEngine &engine) : Tstrela(engine)
{
    addKind(kindBit);
}

void Tgun::onHit(TSprite &other)
{
    auto *player = spriteAs<Tplayer>(&other);
    if (player && &other != owner())
        hitPlayer(*player, 2);
}

void Tgun::onMove(int moveCount)
{
    collide();
    // The last thrustStep argument is 40 in water and 15 in the air; it is the only thing water
    // changes here.
    thrustStep(angle, 0.7, moveCount, wet ? 40 : 15);
    setX(x() + vx);
    setY(y() + vy);
    // Age rises by half the moveCount, so the bullet goes once 1000 is passed.
    age += units::div(moveCount, 2);
    if (age > 1000)
        kill();
}
