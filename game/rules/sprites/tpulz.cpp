/*
 * Moves a pulse shot and applies its low-power effect. In onMove, collide() calls onHit, which
 * either sets a struck player's lowPower or, if that player is already drained, frees them and
 * drains the shooter instead.
 */
#include "game/rules/sprites/tpulz.h"

#include "game/rules/playerassets.h"
#include "game/rules/sprites/tplayer.h"
#include "platform/core/units.h"

Tpulz::Tpulz(TSpriteEngine &engine) : Tstrela(engine)
{
    addKind(kindBit);
}

void Tpulz::onHit(TSprite &other)
{
    auto *player = spriteAs<Tplayer>(&other);
    if (!player || &other == owner())
        return;
    if (player->lowPower != 0) {
        if (Tplayer *shooter = ownerPlayer()) {
            shooter->lowPower = lowPowerTime;
            shooter->playSound(playersound::lowpwr);
        }
        player->lowPower = 0;
    } else {
        player->lowPower = lowPowerTime;
        player->playSound(playersound::lowpwr);
    }
    // The pass goes on: a second player overlapped in this move is drained as well.
    kill();
}

void Tpulz::onMove(int moveCount)
{
    // Alpha falls from 256 at age 0 toward 0 at 1000, e.g. age 500 gives 128.
    alpha = 256 - Round(age * 256.0 / 1000);
    collide();
    setX(x() + vx);
    setY(y() + vy);
    age += units::div(moveCount, 2);
    if (age > 1000)
        kill();
}
