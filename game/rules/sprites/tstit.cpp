/*
 * Keeps a shield sprite centred on the player it protects, turns back enemy shots, destroys mines
 * that touch it, and charges each contact to its strength and to the owner's mana or life. onMove
 * collides first, then recentres and sets alpha from strength. onHit first takes over the owner's
 * shield value, since other code changes only that copy, then writes the result back. When
 * strength drops below zero the shield kills itself and clears the owner's shield state.
 */
#include "game/rules/sprites/tstit.h"

#include "game/rules/playerassets.h"
#include "game/rules/sprites/tmine.h"
#include "game/rules/sprites/tplamen.h"
#include "game/rules/sprites/tplayer.h"
#include "game/rules/sprites/tpulz.h"
#include "platform/core/units.h"

Tstit::Tstit(TSpriteEngine &engine) : TImageSpriteEx(engine)
{
    addKind(kindBit);
    setZ(2);
}

void Tstit::playOwnerSound(const QString &name)
{
    owner->playSound(name);
}

void Tstit::onMove(int moveCount)
{
    (void)moveCount;
    // Collision runs before recentring, so contacts are judged at the previous position.
    collide(); // where the shield stood after the previous move
    if (owner) {
        setX(owner->x() + owner->width() / 2.0 - width() / 2.0);
        setY(owner->y() + owner->height() / 2.0 - height() / 2.0);
    }
    // Strength 50 gives 133, and strength 0 gives 10.
    alpha = Round(strength * 246 / 100.0) + 10;
}

void Tstit::onHit(TSprite &other)
{
    if (!owner)
        return;
    // The damage routine and healing change only the owner's copy.
    if (owner->shield != strength)
        strength = owner->shield;

    auto *shot = spriteAs<Tstrela>(&other);
    auto *ghost = spriteAs<Tghost>(&other);
    // A shot the shield has already turned back now belongs to this owner, so it passes through
    // from then on.
    if (shot && shot->owner() == owner)
        return;
    if (ghost && ghost->owner == owner)
        return;

    if (shot) {
        if (spriteAs<Tpulz>(shot))
            return; // a pulse passes through to the player
        auto *flame = spriteAs<Tplamen>(shot);
        if (flame)
            flame->reflected = true; // keeps its owner, so it is turned back again next move
        else
            shot->setOwner(owner);
        // A shot costs 10 strength, plus 9 mana when the owner has at least 10 mana, otherwise 10
        // life.
        strength -= 10;
        if (owner->mana >= 10)
            owner->mana -= 9;
        else
            owner->life -= 10;
        shot->angle = units::turned(shot->angle, -128);
        if (flame)
            flame->heading = units::turned(flame->heading, -128);
        // Negating both components sends the shot back the way it came.
        shot->vx = -shot->vx;
        shot->vy = -shot->vy;
        playOwnerSound(playersound::shieldHit);
    } else if (auto *mine = spriteAs<Tmine>(&other)) {
        // A mine costs twice what a shot does.
        strength -= 20;
        if (owner->mana >= 10)
            owner->mana -= 30; // may go negative
        else
            owner->life -= 10;
        mine->kill();
        playOwnerSound(playersound::shieldHit);
    }

    // The value is written back before the death check, so the owner always sees the latest
    // strength.
    owner->shield = strength;
    // The test is below zero, not at zero: a full shield of 100 is at 0 after ten shots and ends
    // on the eleventh.
    if (strength < 0) {
        kill();
        owner->shield = 0;
        owner->shielded = false;
        playOwnerSound(playersound::shieldOff);
    }
}
