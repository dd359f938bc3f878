// The weapon slots of a player: the common path of a cast (cooldown, mana, cost, sound) read
// from the weapon table, and what each weapon does beyond it.
#include "game/rules/sprites/tplayer.h"

#include "game/rules/playerassets.h"
#include "game/rules/sprites/taxe.h"
#include "game/rules/sprites/tdorazacka.h"
#include "game/rules/sprites/tghost.h"
#include "game/rules/sprites/tgun.h"
#include "game/rules/sprites/tmine.h"
#include "game/rules/sprites/tplamen.h"
#include "game/rules/sprites/tpulz.h"
#include "game/rules/sprites/tstit.h"
#include "game/rules/sprites/tstrela.h"
#include "game/rules/weapons.h"
#include "platform/core/units.h"

namespace {

QString pictureOf(const WeaponInfo &w)
{
    return QString::fromLatin1(w.picture);
}

// A weapon sprite of the firing player: its picture (looked up before anything is made, so a
// missing name leaves the world as it was) at the given size, layer 2, centred on the player.
template <class T> T *launch(Tplayer &p, const QString &imageName, int scale = 1)
{
    ImagePtr picture = p.images ? p.images->find(imageName) : nullptr;
    T *s = p.engine().template create<T>();
    s->image = picture;
    if (picture) {
        s->setWidth(picture->width() * scale);
        s->setHeight(picture->height() * scale);
    }
    s->setZ(2);
    s->setX(p.x() + units::div(p.width(), 2) - units::div(s->width(), 2));
    s->setY(p.y() + units::div(p.height(), 2) - units::div(s->height(), 2));
    return s;
}

// A shot that starts with the player's own velocity.
template <class T> T *launchShot(Tplayer &p, const WeaponInfo &w)
{
    T *s = launch<T>(p, pictureOf(w));
    s->setOwner(&p);
    s->vx = p.vx;
    s->vy = p.vy;
    return s;
}

// A shot thrown along the player's angle at speed 5, scaled by this move's count.
template <class T> T *throwShot(Tplayer &p, const WeaponInfo &w, int moveCount)
{
    T *s = launch<T>(p, pictureOf(w));
    s->setOwner(&p);
    s->angle = p.angle;
    const QPointF d = directionOf(p.angle);
    s->vx = d.x() * 5 * moveCount / 15;
    s->vy = d.y() * 5 * moveCount / 15;
    return s;
}

// A ghost-looking sprite of the player's "duch" picture at its natural size, layer 2.
template <class T, class... A> T *summon(Tplayer &p, const WeaponInfo &w, A &&...args)
{
    ImagePtr picture = p.images ? p.images->find(pictureOf(w)) : nullptr;
    T *s = p.engine().template create<T>(std::forward<A>(args)...);
    s->image = picture;
    if (picture) {
        s->setWidth(picture->width());
        s->setHeight(picture->height());
    }
    return s;
}

} // namespace

void Tplayer::fireWeapon(int code)
{
    const WeaponInfo *w = weaponInfo(code);
    if (!w || !weaponReady(*w))
        return;
    if (castWeapon(*w) && lowPower == 0) {
        showBody(playerimage::telo2);
        castTime = 500;
    }
}

bool Tplayer::weaponReady(const WeaponInfo &w) const
{
    if (w.cooldown > 0 && unsigned(clock) - unsigned(lastShot) < unsigned(w.cooldown))
        return false;
    if (w.minimumMana > 0 && mana < w.minimumMana && w.code != weapon::gun)
        return false; // the gun's reload has a mana rule of its own
    switch (w.code) {
    case weapon::ghost:
        return !ghostActive;
    case weapon::healing:
        // The limit of 100 is the game's own, whatever stats.life allows.
        return life < 100 || (shielded && shield < 100);
    case weapon::shield:
        return !shielded;
    default:
        return true;
    }
}

void Tplayer::spend(const WeaponInfo &w)
{
    mana -= w.cost;
    if (w.cooldown > 0)
        lastShot = clock;
    if (*w.sound)
        playSound(QString::fromLatin1(w.sound));
}

bool Tplayer::castWeapon(const WeaponInfo &w)
{
    switch (w.code) {
    case weapon::arrow: {
        auto *s = launchShot<Tstrela>(*this, w);
        s->angle = angle;
        s->damage = 4;
        spend(w);
        return true;
    }
    case weapon::mine:
        castMine(w);
        return true;
    case weapon::ghost:
        castGhost(w);
        return true;
    case weapon::flame: {
        auto *f = launchShot<Tplamen>(*this, w);
        f->heading = angle;
        f->enterFlight(); // the move's flame sound follows the count
        spend(w);
        return true;
    }
    case weapon::healing:
        mana -= w.cost;
        if (life < stats.life)
            life += 1;
        if (life == stats.life && shielded)
            shield += 1;
        playSound(playersound::cure);
        return true;
    case weapon::slide:
        sliding = true; // acts, but is no cast
        return false;
    case weapon::shield: {
        auto *s = launch<Tstit>(*this, pictureOf(w));
        s->owner = this;
        s->strength = 100;
        mana -= w.cost;
        shielded = true;
        shield = 100;
        playSound(playersound::shieldOn);
        return true;
    }
    case weapon::gun:
        return castGun(w);
    case weapon::axe:
        throwShot<Taxe>(*this, w, game.lastMoveCount);
        spend(w);
        return true;
    case weapon::pulse:
        throwShot<Tpulz>(*this, w, game.lastMoveCount);
        spend(w);
        return true;
    case weapon::finisher: {
        auto *f = summon<Tdorazacka>(*this, w, game);
        mana -= w.cost;
        f->setX(x()); // top-left aligned, not centred
        f->setY(y());
        f->setZ(2);
        f->energy = f->fullEnergy = 1000;
        f->target = this == game.player2 ? game.player1 : game.player2;
        return true;
    }
    default:
        castPlayerWeapon(w);
        return true;
    }
}

void Tplayer::castMine(const WeaponInfo &w)
{
    auto *m = launch<Tmine>(*this, pictureOf(w), 2);
    mana -= w.cost;
    m->owner = this;
    // The mine lasts by what is left after its cost.
    m->remaining = m->duration = units::div(mana, 2) + units::div(life, 2);
    lastShot = clock;
    playSound(playersound::mine);
}

void Tplayer::castGhost(const WeaponInfo &w)
{
    const int time = units::div(mana, 2) + units::div(life, 2);
    auto *g = summon<Tghost>(*this, w);
    g->owner = this;
    g->alpha = 100;
    g->setZ(2);
    g->remaining = g->duration = time;
    // The ghost places itself in its own moves; it costs half of everything.
    mana = units::div(mana, 2);
    life = units::div(life, 2);
    ghostActive = true;
    playSound(playersound::ghost);
}

bool Tplayer::castGun(const WeaponInfo &w)
{
    // An empty magazine reloads first; the reload alone is no cast.
    if (ammo == 0 && mana >= gunreload::cost && reloadTime == -1) {
        mana -= gunreload::cost;
        reloadTime = gunreload::duration;
        playSound(playersound::reload);
    }
    if (mana < w.minimumMana || ammo <= 0 || reloadTime != -1)
        return false;
    auto *b = launchShot<Tgun>(*this, w);
    b->angle = angle;
    ammo -= 1;
    spend(w);
    return true;
}

// Turbo, Stop, Small, Big and Fake act on the player alone.
void Tplayer::castPlayerWeapon(const WeaponInfo &w)
{
    mana -= w.cost;
    switch (w.code) {
    case weapon::turbo:
        thrust = stats.speed * 3;
        break;
    case weapon::stop:
        thrust = 0;
        vx = 0;
        vy = 0;
        break;
    case weapon::small:
        if (image) {
            setWidth(units::div(image->width(), 3));
            setHeight(units::div(image->height(), 3));
        }
        break;
    case weapon::big:
        if (image) {
            setWidth(image->width() * 2);
            setHeight(image->height() * 2);
        }
        break;
    case weapon::fake:
        makeDecoy();
        break;
    default:
        break;
    }
}

void Tplayer::makeDecoy()
{
    auto *d = engine().create<Tplayer>(game);
    d->setX(x());
    d->setY(y() + 2 * height());
    d->setZ(2);
    d->angle = angle;
    d->image = image;
    if (image) {
        d->setWidth(image->width());
        d->setHeight(image->height());
    }
    d->keys = keys;
    d->images = images;
    d->sounds = sounds;
    d->weapons = weapons;
}
