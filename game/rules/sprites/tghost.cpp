#include "game/rules/sprites/tghost.h"

#include "game/rules/damage.h"
#include "game/rules/playerassets.h"
#include "game/rules/sprites/tplayer.h"
#include "platform/core/units.h"

Tghost::Tghost(TSpriteEngine &engine) : TImageSpriteEx(engine)
{
    addKind(kindBit);
    setZ(2);
}

void Tghost::onHit(TSprite &other)
{
    auto *player = spriteAs<Tplayer>(&other);
    if (player && player != owner)
        hitPlayer(*player, contactDamage);
}

void Tghost::onMove(int moveCount)
{
    // The contact test runs where the ghost stood after its previous move.
    collide();
    if (!owner) {
        kill();
        return;
    }
    angle = owner->angle;
    setX(owner->width() / 2.0 + owner->x() - width() / 2.0 + owner->vx * 10);
    setY(owner->height() / 2.0 + owner->y() - height() / 2.0 + owner->vy * 10);
    remaining -= moveCount / 100.0;
    if (duration != 0)
        alpha = Round(remaining * 100 / duration);
    // Only the natural end frees the caster for the next ghost and says so.
    if (remaining < 0 && !dead()) {
        kill();
        owner->ghostActive = false;
        owner->playSound(playersound::ghost);
    }
}
