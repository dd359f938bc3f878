#include "game/rules/sprites/tstaticsprite.h"

#include "game/rules/envinstance.h"
#include "game/rules/gamestate.h"
#include "game/rules/sprites/tbod.h"
#include "game/rules/sprites/tfunct.h"
#include "game/rules/sprites/tstrela.h"
#include "platform/core/units.h"

#include <climits>
#include <cmath>
#include <numbers>

namespace zk3 {

Tstaticsprite::Tstaticsprite(TSpriteEngine &engine, GameState &game)
    : TImageSpriteEx(engine), game(game)
{
    addKind(kindBit);
}

void Tstaticsprite::setMaterial(Material material)
{
    collides = material != Material::intangible;
    destructible = material == Material::destructible;
    water = material == Material::water;
}

void Tstaticsprite::onMove(int moveCount)
{
    supported = !push;
    if (collides)
        collide();
    if (!supported)
        setY(y() + moveCount / fallDivisor);
}

void Tstaticsprite::onHit(TSprite &other)
{
    if (destroyed)
        return;
    const bool isStatic = spriteAs<Tstaticsprite>(&other) != nullptr;
    // Resting on a lower object: its top edge lies below ours.
    if (isStatic && other.y() > y())
        supported = true;

    auto *shot = spriteAs<Tstrela>(&other);
    if (shot && water)
        shot->wet = true;
    // The object's own turret shoots out through it.
    if (shot && !water && (!funct || shot->owner() != funct))
        shot->stopShot();

    if (destructible) {
        // Every contact wears it down, players, ghosts and finishers included; only other
        // objects and decorative marks do not.
        if (!isStatic && !spriteAs<Tbod>(&other))
            live = live > INT_MIN ? live - 1 : live;
        if (live <= 0) {
            breakUp();
            return;
        }
    }
    if (live > 0 && shot) {
        // A water pool's hit sound is never checked when the arena loads: a missing one is
        // silent rather than failing every move while a shot lies in the pool.
        if (water)
            playEnvironmentSoundIfPresent(game, onhit);
        else
            playEnvironmentSound(game, onhit);
    }
}

void Tstaticsprite::breakUp()
{
    destroyed = true;
    playEnvironmentSound(game, onbrake);
    kill();
    const ImagePtr picture = game.sys.find(gibs);
    // Pieces fly out every 20 degrees from the first one round to 340 degrees.
    for (int i = game.Random(10); i <= 18; ++i) {
        Tbod *piece = makeMark(game, picture, gibsLifetime, gibsFall);
        piece->spinRate = game.Random(16);
        piece->angle = game.Random(128);
        const double a = 20.0 * i * std::numbers::pi / 180;
        piece->vx = std::cos(a) * 10;
        piece->vy = std::sin(a) * 10;
        piece->setX(game.Random(20) + x() + units::div(width(), 2) - 10);
        piece->setY(game.Random(20) + y() + units::div(height(), 2) - 10);
    }
}

} // namespace zk3
