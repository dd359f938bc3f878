#include "game/rules/sprites/tplamen.h"

#include "game/rules/damage.h"
#include "game/rules/playerassets.h"
#include "game/rules/sprites/tplayer.h"
#include "platform/core/units.h"

Tplamen::Tplamen(TSpriteEngine &engine) : Tstrela(engine)
{
    addKind(kindBit);
}

Tplamen::~Tplamen()
{
    // Killed after its last move and freed by purge or by the end of the match: the owner was
    // created before the flame, so the engine has not freed it yet. A copy in a snapshot, or a
    // flame of a world being replaced, counts in nobody's flight.
    if (!discarded())
        leaveFlight();
}

void Tplamen::enterFlight()
{
    if (inFlight_ || !ownerPlayer())
        return;
    ownerPlayer()->flamesInFlight += 1;
    inFlight_ = true;
}

void Tplamen::leaveFlight()
{
    if (!inFlight_)
        return;
    inFlight_ = false;
    if (ownerPlayer())
        ownerPlayer()->flamesInFlight -= 1;
}

void Tplamen::stopShot()
{
    kill();
    leaveFlight();
}

void Tplamen::onHit(TSprite &other)
{
    auto *player = spriteAs<Tplayer>(&other);
    if (player && (&other != owner() || reflected))
        hitPlayer(*player, 2);
}

void Tplamen::onMove(int moveCount)
{
    // Something else killed the flame (a wall, for one) since its last move.
    if (dead())
        leaveFlight();
    collide();
    if (wet)
        age = 300;
    thrustStep(heading, 0.3, moveCount, 15);
    setX(x() + vx);
    setY(y() + vy);
    age += units::div(moveCount, 2);
    if (age > 200)
        showOwnerImage(playerimage::plamen2);
    if (age > 400)
        showOwnerImage(playerimage::plamen3);
    if (age > 600) {
        kill();
        leaveFlight();
    }
}
