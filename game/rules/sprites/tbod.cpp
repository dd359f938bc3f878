/*
 * Gives marks their behaviour: hits change their drift, and each move fades, sinks, drifts and
 * spins them until their lifetime runs out. makeMark creates one at the picture's size and leaves
 * placing it to the caller, for instance through centreWithScatter.
 */
#include "game/rules/sprites/tbod.h"

#include "game/rules/gamestate.h"
#include "game/rules/sprites/tdorazacka.h"
#include "game/rules/sprites/tghost.h"
#include "game/rules/sprites/tplayer.h"
#include "game/rules/sprites/tstrela.h"
#include "platform/core/units.h"

Tbod::Tbod(TSpriteEngine &engine) : TImageSpriteEx(engine)
{
    addKind(kindBit);
}

void Tbod::onHit(TSprite &other)
{
    // The tests run in sequence, so a sprite that matches several kinds ends up with the push of
    // the last one that matches.
    if (spriteAs<Tghost>(&other)) {
        vx = 0;
        vy = 0;
    }
    if (auto *finisher = spriteAs<Tdorazacka>(&other)) {
        vx = finisher->vx * 2;
        vy = finisher->vy * 2;
    }
    if (auto *shot = spriteAs<Tstrela>(&other)) {
        vx = shot->vx * 2;
        vy = shot->vy * 2;
    }
}

void Tbod::onMove(int moveCount)
{
    collide();
    age += moveCount;
    // A mark without a lifetime is gone at once rather than dividing by zero.
    alpha = lifetime > 0 ? 256 - Round(double(qint64(age) * 256) / lifetime) : 0;
    if (fall > 0)
        setY(y() + (double(moveCount) / fall));
    // kill() does not stop this move: the mark still drifts below before it goes.
    if (age > lifetime)
        kill();
    setX(x() + vx);
    setY(y() + vy);
    // Marks one pixel wide or high never turn.
    if (width() != 1 && height() != 1)
        angle = units::turned(angle, spinRate);
}

Tbod *makeMark(GameState &game, const ImagePtr &picture, int lifetime, int fall)
{
    Tbod *mark = game.engine.create<Tbod>();
    mark->image = picture;
    // A null picture gives a zero-sized mark.
    mark->setWidth(picture ? picture->width() : 0);
    mark->setHeight(picture ? picture->height() : 0);
    mark->lifetime = lifetime;
    mark->fall = fall;
    return mark;
}

void centreWithScatter(GameState &game, Tbod &mark, const Tplayer &player)
{
    mark.setX(game.Random(20) + (player.x() + units::div(player.width(), 2)) - 10);
    mark.setY(game.Random(20) + (player.y() + units::div(player.height(), 2)) - 10);
}
