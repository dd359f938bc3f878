/*
 * Moves a shot each step: it collides, accelerates along its angle, moves by its velocity and
 * ages. A shot fired by a player switches to the owner's later pictures as it ages, and every shot
 * dies past age 2000. setOwner keeps the owner both as a sprite and, when it is a player, as a
 * player. Hits on any player other than the owner deal damage through hitPlayer.
 */
#include "game/rules/sprites/tstrela.h"

#include "game/rules/damage.h"
#include "game/rules/playerassets.h"
#include "game/rules/sprites/tplayer.h"
#include "platform/core/units.h"

Tstrela::Tstrela(TSpriteEngine &engine) : TImageSpriteEx(engine)
{
    addKind(kindBit);
    setZ(2);
}

void Tstrela::setOwner(TSprite *owner)
{
    owner_ = owner;
    // Null when the owner is not a player.
    ownerPlayer_ = spriteAs<Tplayer>(owner);
}

Tplayer *Tstrela::ownerPlayer() const
{
    return ownerPlayer_;
}

void Tstrela::thrustStep(int angleUnits, double k, int moveCount, double divisor)
{
    const QPointF d = directionOf(angleUnits);
    // With k 0.3, moveCount 2 and divisor 15, each component grows by 0.04 times the direction.
    vx += d.x() * k * moveCount / divisor;
    vy += d.y() * k * moveCount / divisor;
}

void Tstrela::showOwnerImage(const QString &name)
{
    if (ownerPlayer_ && ownerPlayer_->images)
        image = ownerPlayer_->images->find(name);
}

void Tstrela::onHit(TSprite &other)
{
    auto *player = spriteAs<Tplayer>(&other);
    if (player && &other != owner_)
        hitPlayer(*player, damage);
}

void Tstrela::onMove(int moveCount)
{
    collide();
    // A wet shot uses divisor 40, so it gains speed less than half as fast.
    thrustStep(angle, 0.3, moveCount, wet ? 40 : 15);
    setX(x() + vx);
    setY(y() + vy);
    age += units::div(moveCount, 2);
    // A function sprite's arrow keeps its picture as it ages.
    if (ownerPlayer_) {
        if (age > 1400)
            showOwnerImage(playerimage::strela1);
        if (age > 1800)
            showOwnerImage(playerimage::strela2);
    }
    if (age > 2000)
        kill();
}
