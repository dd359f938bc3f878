/*
 * Builds a read-only snapshot of the match for one controlled player. observe copies both players
 * into Actors through actorOf, then walks every live sprite of the engine and passes each to the
 * helper for its type. The helpers append hazards, solid or watery blocks, turret watches and the
 * player's own mines to the Scene. Scene fields are set first because the helpers read them:
 * addGhost uses scene.me for distances, and the life counts divide by scene.moveCount.
 */
#include "game/rules/ai/scene.h"

#include "game/rules/gamestate.h"
#include "game/rules/sprites/spritekind.h"
#include "game/rules/sprites/taxe.h"
#include "game/rules/sprites/tdorazacka.h"
#include "game/rules/sprites/tfunct.h"
#include "game/rules/sprites/tgun.h"
#include "game/rules/sprites/tmine.h"
#include "game/rules/sprites/tplamen.h"
#include "game/rules/sprites/tplayer.h"
#include "game/rules/sprites/tpulz.h"
#include "game/rules/sprites/tstaticsprite.h"
#include "game/rules/sprites/tstrela.h"
#include "game/rules/weapons.h"

#include <algorithm>
#include <cmath>

using zk3::Tfunct;
using zk3::Tstaticsprite;

namespace ai {

bool Actor::has(int code) const
{
    return slotOf(code) >= 0;
}

int Actor::slotOf(int code) const
{
    for (int i = 0; i < 3; ++i)
        if (weapons[std::size_t(i)] == code)
            return i;
    return -1;
}

Actor actorOf(const Tplayer &p)
{
    Actor a;
    // The flight keeps the centre, not the corner: a player at x=100 that is 20 wide is placed at
    // 110.
    a.half = {p.width() / 2.0, p.height() / 2.0};
    a.flight = {p.x() + a.half.w, p.y() + a.half.h, p.vx, p.vy, p.thrust, p.angle};
    a.traits = {p.stats.speed, p.lowPower > 0, p.inWater};
    a.life = p.life;
    a.mana = p.mana;
    a.shield = p.shield;
    a.ammo = p.ammo;
    a.reloadTime = p.reloadTime;
    a.maxMana = p.stats.mana;
    a.maxLife = p.stats.life;
    a.clock = p.clock;
    a.lastShot = p.lastShot;
    a.lowPower = p.lowPower;
    a.shielded = p.shielded;
    a.ghostActive = p.ghostActive;
    for (std::size_t i = 0; i < 3; ++i)
        a.weapons[i] = p.weapons[i];
    // Sizes of pictures the collection lacks do not matter: those weapons cannot be cast.
    const auto half = [&p](const char *name, double scale) {
        const ImagePtr picture = p.images ? p.images->tryFind(QLatin1String(name)) : nullptr;
        return picture ? HalfSize{picture->width() * scale / 2, picture->height() * scale / 2}
                       : HalfSize{8 * scale, 8 * scale};
    };
    // Tactics reads the foe's entry here by ShotKind when it places a shot it expects the foe to
    // fire.
    a.shotHalf = {half("strela0", 1), half("plamen1", 1), half("gun", 1), half("axe", 1),
                  half("pulz", 1)};
    a.mineHalf = half("mine", 2);
    return a;
}

namespace {

HalfSize halfOf(const TSprite &s)
{
    return {s.width() / 2.0, s.height() / 2.0};
}

QPointF centreOf(const TSprite &s)
{
    return {s.x() + s.width() / 2.0, s.y() + s.height() / 2.0};
}

// The kind and damage of a shot, or false for a sprite that is no shot.
bool shotKind(const Tstrela &s, ShotKind &kind, double &damage)
{
    // The subtypes are tested in turn, and any other Tstrela counts as an arrow carrying its own
    // damage.
    if (spriteAs<Tplamen>(&s)) {
        kind = ShotKind::flame;
        damage = 2;
    } else if (spriteAs<Tgun>(&s)) {
        kind = ShotKind::gun;
        damage = 2;
    } else if (spriteAs<Taxe>(&s)) {
        kind = ShotKind::axe;
        damage = 30;
    } else if (spriteAs<Tpulz>(&s)) {
        kind = ShotKind::pulse;
        damage = 0;
    } else {
        kind = ShotKind::arrow;
        damage = s.damage;
    }
    return true;
}

void addShot(Scene &scene, const Tstrela &s, const Tplayer &me, int noticeMs)
{
    ShotKind kind;
    double damage;
    shotKind(s, kind, damage);
    const auto *flame = spriteAs<Tplamen>(&s);
    // The player's own shots are dropped unless they are reflected flames, but a flying pulse is
    // flagged before that return.
    const bool mine = s.owner() == &me;
    if (mine) {
        if (kind == ShotKind::pulse)
            scene.myPulseFlying = true;
        if (!(flame && flame->reflected))
            return;
    }
    // A shot is seen once it has flown for the reaction time (its age counts half milliseconds).
    if (s.age * 2 < noticeMs && s.age >= 0)
        return;
    Hazard h;
    h.kind = Hazard::Kind::shot;
    const QPointF c = centreOf(s);
    h.flight.kind = kind;
    h.flight.x = c.x();
    h.flight.y = c.y();
    h.flight.vx = s.vx;
    h.flight.vy = s.vy;
    h.flight.angle = flame ? flame->heading : s.angle;
    h.flight.wet = s.wet;
    h.half = halfOf(s);
    // The remaining life comes from the shot's age, so older shots have fewer moves left.
    h.moves = movesLeft(kind, s.age, s.wet, scene.moveCount);
    h.damage = damage;
    h.pulse = kind == ShotKind::pulse;
    scene.hazards.push_back(h);
}

void addGhost(Scene &scene, const Tghost &g, const Tplayer &me, int noticeMs)
{
    const bool isMine = spriteAs<Tmine>(&g) != nullptr;
    const Tplayer *owner = g.owner.get();
    // Own ghosts are never hazards. An own mine with remaining 50 at moveCount 16 is kept for 312
    // moves, and max(…,1) guards against a zero count.
    if (owner == &me) {
        if (isMine)
            scene.myMines.push_back(
                {centreOf(g), int(g.remaining * 100 / std::max(scene.moveCount, 1))});
        return;
    }
    // Foe mines are counted before the notice test, so even ones still unseen raise foeMinesNear.
    if (isMine) {
        const QPointF c = centreOf(g);
        const QPointF m = scene.me.centre();
        if (std::hypot(c.x() - m.x(), c.y() - m.y()) < 150)
            ++scene.foeMinesNear;
    }
    if ((g.duration - g.remaining) * 100 < noticeMs)
        return;
    Hazard h;
    h.kind = isMine ? Hazard::Kind::mine : Hazard::Kind::ghost;
    const QPointF c = centreOf(g);
    h.flight.x = c.x();
    h.flight.y = c.y();
    h.half = halfOf(g);
    h.damage = Tghost::contactDamage;
    // With the same formula as own mines, the count is clamped to 0..1000.
    h.moves = int(std::clamp(g.remaining * 100 / std::max(scene.moveCount, 1), 0.0, 1000.0));
    scene.hazards.push_back(h);
}

void addFinisher(Scene &scene, const Tdorazacka &f)
{
    // There is no owner or age test: every live finisher is a hazard for 1000 moves, dealing 1 per
    // move.
    Hazard h;
    h.kind = Hazard::Kind::finisher;
    const QPointF c = centreOf(f);
    h.flight.x = c.x();
    h.flight.y = c.y();
    h.flight.vx = f.vx;
    h.flight.vy = f.vy;
    h.half = halfOf(f);
    h.damage = 1;
    h.moves = 1000;
    scene.hazards.push_back(h);
}

void addBlock(Scene &scene, const Tstaticsprite &s)
{
    // Non-colliding or destroyed objects are left out and do not block anything.
    if (!s.collides || s.destroyed)
        return;
    Block b;
    b.rect = QRectF(s.x(), s.y(), s.width(), s.height());
    b.water = s.water;
    b.breakable = s.destructible;
    b.hurt = s.hurt;
    scene.blocks.push_back(b);
}

void addWatch(Scene &scene, const Tfunct &f, const GameState &gs)
{
    // Only turrets that are active, unfinished and firing are watched.
    if (f.finished || !f.active || !f.fire)
        return;
    Watch w;
    w.box = QRectF(QPointF(f.tleft, f.ttop), QPointF(f.tright, f.tbottom));
    w.launch = QPointF(f.x(), f.y());
    w.drains = f.attackKind == AttackKind::pulse;
    w.arrows = f.attackKind == AttackKind::arrow;
    w.xsp = f.xsp;
    w.ysp = f.ysp;
    // An empty image name skips the lookup; with no picture the shot half size falls back to 8 by
    // 8.
    const ImagePtr picture = f.img.isEmpty() ? nullptr : gs.sys.tryFind(f.img);
    w.shotHalf =
        picture ? HalfSize{picture->width() / 2.0, picture->height() / 2.0} : HalfSize{8, 8};
    scene.watches.push_back(w);
}

} // namespace

Scene observe(const GameState &gs, const Tplayer &me, const Tplayer &foe, int moveCount,
              int noticeMs)
{
    Scene scene;
    scene.moveCount = moveCount;
    scene.me = actorOf(me);
    scene.foe = actorOf(foe);
    scene.arena = QRectF(0, 0, gs.screenWidth, gs.screenHeight);
    scene.myGhostActive = me.ghostActive;
    scene.foeGhostActive = foe.ghostActive;
    // The first matching type wins, so a sprite is added at most once, and sprites of other types
    // are ignored.
    for (const TSprite *sprite : gs.engine.sprites()) {
        if (sprite->dead())
            continue;
        if (const auto *shot = spriteAs<Tstrela>(sprite))
            addShot(scene, *shot, me, noticeMs);
        else if (const auto *ghost = spriteAs<Tghost>(sprite))
            addGhost(scene, *ghost, me, noticeMs);
        else if (const auto *finisher = spriteAs<Tdorazacka>(sprite))
            addFinisher(scene, *finisher);
        else if (const auto *object = spriteAs<Tstaticsprite>(sprite))
            addBlock(scene, *object);
        else if (const auto *funct = spriteAs<Tfunct>(sprite))
            addWatch(scene, *funct, gs);
    }
    return scene;
}

} // namespace ai
