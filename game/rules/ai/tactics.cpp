#include "game/rules/ai/tactics.h"

#include "game/rules/weapons.h"
#include "platform/core/units.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ai {

bool damages(int weaponCode)
{
    switch (weaponCode) {
    case weapon::arrow:
    case weapon::mine:
    case weapon::ghost:
    case weapon::flame:
    case weapon::gun:
    case weapon::axe:
        return true;
    default:
        return false;
    }
}

namespace {

// Whether a solid object stops a shot at this point (objects it started in let it out: a
// turret's shots leave through the turret).
bool stopped(const Scene &scene, const Hazard &h, const ShotFlight &at)
{
    for (const Block &b : scene.blocks) {
        if (b.water)
            continue;
        const QPointF c = b.rect.center();
        const HalfSize bh{b.rect.width() / 2, b.rect.height() / 2};
        if (overlaps({at.x, at.y}, h.half, c, bh) &&
            !overlaps({h.flight.x, h.flight.y}, h.half, c, bh))
            return true;
    }
    return false;
}

} // namespace

void anticipate(Scene &scene, const Profile &profile)
{
    // A foe that has not cast anything for a while is feared less.
    const double weight = profile.anticipation * (scene.foeQuietMs > 3000 ? 0.0 : 1.0);
    if (weight <= 0)
        return;
    const Actor &foe = scene.foe;
    const int mc = std::max(scene.moveCount, 1);
    for (int slot = 0; slot < 3; ++slot) {
        const int code = foe.weapons[std::size_t(slot)];
        ShotKind kind;
        if (!shotOf(code, kind) || foe.slotOf(code) != slot)
            continue;
        const WeaponInfo &w = *weaponInfo(code);
        if (code == weapon::gun && (foe.ammo <= 0 || foe.reloadTime != -1))
            continue;
        const int manaShort = std::max(w.minimumMana - foe.mana, 0);
        const int coolShort = std::max(w.cooldown - (foe.clock - foe.lastShot), 0);
        const int delay = std::max(manaShort, (coolShort + mc - 1) / mc);
        if (delay > 12 || foe.lowPower > 0)
            continue;
        Hazard h;
        h.kind = Hazard::Kind::shot;
        h.flight = launchShot(kind, foe.centre(), foe.velocity(), foe.flight.angle, mc);
        h.half = foe.shotHalf[std::size_t(kind)];
        h.moves = movesLeft(kind, 0, false, mc);
        h.damage = code == weapon::axe ? 30 : code == weapon::arrow ? 4 : 2;
        h.pulse = kind == ShotKind::pulse;
        h.delay = delay + 1;
        h.weight = weight;
        scene.hazards.push_back(h);
    }
}

Forecast forecast(const Scene &scene, int moves)
{
    Forecast fc;
    const int mc = scene.moveCount;
    const Actor &foe = scene.foe;
    PlayerFlight f = foe.flight;
    const Steer keys{0, f.thrust > foe.traits.speed * 0.95 ? 1 : 0};
    const int foeMoves = std::max(moves, 160);
    fc.foePath.reserve(std::size_t(foeMoves) + 1);
    fc.foeVelocity.reserve(std::size_t(foeMoves) + 1);
    fc.foePath.push_back({f.x, f.y});
    fc.foeVelocity.push_back({f.vx, f.vy});
    for (int i = 0; i < foeMoves; ++i) {
        stepPlayer(f, keys, foe.traits, mc);
        fc.foePath.push_back({f.x, f.y});
        fc.foeVelocity.push_back({f.vx, f.vy});
    }
    fc.hazardPath.reserve(scene.hazards.size());
    for (const Hazard &h : scene.hazards) {
        std::vector<QPointF> path;
        const int n = std::min(moves, h.moves);
        path.reserve(std::size_t(n) + 1);
        ShotFlight s = h.flight;
        const QPointF nowhere(1e9, 1e9);
        path.push_back(h.delay > 0 ? nowhere : QPointF(s.x, s.y));
        for (int k = 1; k <= n; ++k) {
            if (k < h.delay) {
                path.push_back(nowhere);
                continue;
            }
            switch (h.kind) {
            case Hazard::Kind::shot:
                stepShot(s, mc);
                break;
            case Hazard::Kind::ghost:
                // A ghost rides ten moves' worth of its owner's velocity ahead of him.
                s.x = fc.foePath[std::size_t(k)].x() + fc.foeVelocity[std::size_t(k)].x() * 10;
                s.y = fc.foePath[std::size_t(k)].y() + fc.foeVelocity[std::size_t(k)].y() * 10;
                break;
            case Hazard::Kind::mine:
                break;
            case Hazard::Kind::finisher:
                s.x += s.vx;
                s.y += s.vy;
                break;
            }
            if (h.kind == Hazard::Kind::shot && stopped(scene, h, s))
                break; // a solid object ends it here
            path.push_back({s.x, s.y});
        }
        fc.hazardPath.push_back(std::move(path));
    }
    return fc;
}

namespace {

constexpr double pi = 3.14159265358979323846;

double length(QPointF d)
{
    return std::hypot(d.x(), d.y());
}

QPointF unit(QPointF d, QPointF fallback)
{
    const double l = length(d);
    return l > 1e-6 ? d / l : fallback;
}

QPointF rotated(QPointF d, double radians)
{
    const double c = std::cos(radians), s = std::sin(radians);
    return {d.x() * c - d.y() * s, d.x() * s + d.y() * c};
}

// The ranged weapon to fight with, best first: the axe kills in one pass, the gun keeps up a
// stream, the arrow is cheap, the flame reaches least far.
int rangedWeapon(const Actor &me)
{
    for (int code : {weapon::axe, weapon::gun, weapon::arrow, weapon::flame})
        if (me.has(code))
            return code;
    return 0;
}

// Centre distance to keep from the foe with each weapon.
double rangeOf(int code)
{
    switch (code) {
    case weapon::axe:
        return 230;
    case weapon::gun:
        return 260;
    case weapon::arrow:
        return 280;
    case weapon::flame:
        return 110;
    case weapon::pulse:
        return 220;
    default:
        return 150;
    }
}

int lifeOf(ShotKind kind, int moveCount)
{
    return movesLeft(kind, 0, false, moveCount);
}

// Whether a centre with these half sizes puts a corner strictly inside the box (the turret's
// own test on the top-left and bottom-right corners).
bool watched(const QRectF &box, QPointF c, HalfSize h)
{
    const auto inside = [&box](double x, double y) {
        return box.left() < x && x < box.right() && box.top() < y && y < box.bottom();
    };
    return inside(c.x() - h.w, c.y() - h.h) || inside(c.x() + h.w, c.y() + h.h);
}

// Moves a point out of a rectangle grown by the half sizes and a margin, across its nearest
// edge.
QPointF outOf(QRectF r, QPointF p, HalfSize h, double margin)
{
    r.adjust(-h.w - margin, -h.h - margin, h.w + margin, h.h + margin);
    if (!r.contains(p))
        return p;
    const double left = p.x() - r.left(), right = r.right() - p.x();
    const double top = p.y() - r.top(), bottom = r.bottom() - p.y();
    const double m = std::min({left, right, top, bottom});
    if (m == left)
        return {r.left(), p.y()};
    if (m == right)
        return {r.right(), p.y()};
    if (m == top)
        return {p.x(), r.top()};
    return {p.x(), r.bottom()};
}

// Keeps a goal on the screen (or, loosely, near it), out of water and solid objects, and out
// of the turrets' boxes.
QPointF safeGoal(const Scene &scene, QPointF goal, bool avoidWatches, bool loosely = false)
{
    const HalfSize h = scene.me.half;
    const double m = loosely ? -150 : 30;
    const QRectF field = scene.arena.adjusted(h.w + m, h.h + m, -h.w - m, -h.h - m);
    if (field.isValid()) {
        goal.setX(std::clamp(goal.x(), field.left(), field.right()));
        goal.setY(std::clamp(goal.y(), field.top(), field.bottom()));
    }
    if (avoidWatches)
        for (const Watch &w : scene.watches)
            if (watched(w.box, goal, h))
                goal = outOf(w.box, goal, {0, 0}, h.w + 20);
    for (const Block &b : scene.blocks)
        goal = outOf(b.rect, goal, h, b.water ? 10 : 20);
    return goal;
}

// Whether something of these half sizes gets from a to b in a straight line without touching
// a solid object (other than one it starts in: a turret's shots leave through the turret).
bool clearPath(const Scene &scene, QPointF a, QPointF b, HalfSize h)
{
    const double l = length(b - a);
    const int steps = std::max(1, int(l / 10));
    for (const Block &block : scene.blocks) {
        if (block.water || block.rect.contains(a))
            continue;
        const QRectF grown = block.rect.adjusted(-h.w, -h.h, h.w, h.h);
        for (int i = 0; i <= steps; ++i)
            if (grown.contains(a + (b - a) * (double(i) / steps)))
                return false;
    }
    return true;
}

// Whether a turret's arrow would hit a player standing still at `at`: the turret's own aim
// (the sine of the angle taken for the angle, so it misses steep targets) and the arrow's
// flight, stopped by objects on the way.
bool turretHits(const Scene &scene, const Watch &w, QPointF at, HalfSize h)
{
    if (!w.arrows || w.xsp == 0 || w.ysp == 0)
        return false;
    const QPointF d = at - w.launch;
    const double distance = length(d);
    if (distance <= 0)
        return false;
    int spin = degreesToUnits(Round(d.y() / distance * 180 / pi));
    if (at.x() + h.w < w.launch.x())
        spin = 128 - spin;
    const int mc = scene.moveCount;
    const QPointF dir = heading(spin);
    ShotFlight s;
    s.kind = ShotKind::arrow;
    s.x = w.launch.x() + w.shotHalf.w;
    s.y = w.launch.y() + w.shotHalf.h;
    s.angle = spin;
    s.vx = dir.x() * mc / w.xsp;
    s.vy = dir.y() * mc / w.ysp;
    Hazard probe;
    probe.flight = s;
    probe.half = w.shotHalf;
    for (int k = 0; k < 150; ++k) {
        stepShot(s, mc);
        if (overlaps({s.x, s.y}, w.shotHalf, at, h))
            return true;
        if (stopped(scene, probe, s))
            return false;
    }
    return false;
}

// The way to a point past something round: straight, or first to one side of it when the
// straight way runs through it (the side that is not watched by a turret or taken by an
// object, else the nearer one).
QPointF detour(const Scene &scene, QPointF from, QPointF to, QPointF centre, double radius)
{
    const QPointF way = to - from;
    const double l2 = QPointF::dotProduct(way, way);
    if (l2 < 1)
        return to;
    const double t = std::clamp(QPointF::dotProduct(centre - from, way) / l2, 0.0, 1.0);
    const QPointF nearest = from + way * t;
    if (length(nearest - centre) >= radius || t <= 0 || t >= 1)
        return to;
    QPointF side = unit(QPointF(-way.y(), way.x()), {0, 1});
    if (QPointF::dotProduct(side, from - centre) < 0)
        side = -side;
    const auto free = [&scene](QPointF p) {
        for (const Watch &w : scene.watches)
            if (watched(w.box, p, scene.me.half))
                return false;
        for (const Block &b : scene.blocks)
            if (b.rect
                    .adjusted(-scene.me.half.w, -scene.me.half.h, scene.me.half.w, scene.me.half.h)
                    .contains(p))
                return false;
        return true;
    };
    const QPointF near = centre + side * (radius + 20), far = centre - side * (radius + 20);
    return free(near) || !free(far) ? near : far;
}

// Pushing the foe onto something that hurts it: from behind, straight through it, at the speed
// that leaves it there (a struck player flies on for about 28 times the striking speed).
void push(const Scene &scene, QPointF target, Intent &it, TacticMemory &memory)
{
    const Actor &me = scene.me, &foe = scene.foe;
    const QPointF foeAt = foe.centre();
    const QPointF toTarget = target - foeAt;
    const QPointF d = unit(toTarget, {0, -1});
    it.facing = angleOf(d);
    it.facingWeight = 0.15;
    if (memory.herdPhase == 1 && me.clock < memory.herdUntil && length(foe.velocity()) < 1) {
        it.goal = foeAt + d * 60;
        it.goalWeight = 0.005;
        it.contactWelcome = true;
        it.watchWeight = 0.2; // a short visit: the foe ahead is the turret's nearer target
        it.cruise = std::clamp(length(toTarget) / 28.5, 1.5, 12.0);
        it.cruiseAlong = d;
        return;
    }
    memory.herdPhase = 0;
    const QPointF behind = foeAt - d * (foe.half.w + me.half.w + 40);
    it.goal = detour(scene, me.centre(), behind, foeAt, foe.half.w + me.half.w + 30);
    it.goalWeight = 0.08;
    it.stopWeight = 0.3;
    // Facing matters once there; on the way the player faces where it flies.
    if (length(me.centre() - behind) > 35)
        it.facingWeight = 0.005;
    const double facingError = std::abs(angleDifference(me.flight.angle, angleOf(d)));
    if (length(me.centre() - behind) < 35 && facingError < 12 && length(me.velocity()) < 2.5 &&
        length(foe.velocity()) < 0.5) {
        memory.herdPhase = 1;
        memory.herdUntil = me.clock + 1500;
    }
}

// A foe that cannot be hurt otherwise goes into a turret's fire: a spot well inside its box,
// level with the turret, on the foe's side of it; once there it is left alone.
void herd(const Scene &scene, const Forecast &fc, Intent &it, TacticMemory &memory)
{
    const Actor &me = scene.me, &foe = scene.foe;
    const QPointF foeAt = foe.centre();
    const Watch *best = nullptr;
    for (const Watch &w : scene.watches)
        if (!w.drains && (!best || length(w.launch - foeAt) < length(best->launch - foeAt)))
            best = &w;
    if (!best) {
        it.goal = fc.foePath[std::min<std::size_t>(10, fc.foePath.size() - 1)];
        it.contactWelcome = true;
        it.facing = angleOf(foeAt - me.centre());
        return;
    }
    if (watched(best->box, foeAt, foe.half) && length(foe.velocity()) < 1.5 &&
        turretHits(scene, *best, foeAt, foe.half)) {
        // The foe is in the line of fire: stay clear of the box and of the line.
        const QPointF line = unit(foeAt - best->launch, {1, 0});
        QPointF side(-line.y(), line.x());
        if (QPointF::dotProduct(side, me.centre() - foeAt) < 0)
            side = -side;
        it.goal = safeGoal(scene, foeAt + side * 200 + line * 150, true);
        it.facing = angleOf(foeAt - me.centre());
        memory.herdPhase = 0;
        return;
    }
    // A spot inside the box that the foe can be pushed to in a straight line, as level with the
    // turret as may be (it aims worst at steep angles) and not too far.
    const QRectF inner = best->box.adjusted(30, 30, -30, -30);
    std::vector<QPointF> spots;
    for (int ix = 0; ix <= 8; ++ix)
        for (int iy = 0; iy <= 5; ++iy) {
            const QPointF t(inner.left() + inner.width() * ix / 8,
                            inner.top() + inner.height() * iy / 5);
            if (watched(best->box, t, foe.half) && turretHits(scene, *best, t, foe.half))
                spots.push_back(t);
        }
    QPointF target = best->launch + QPointF(foeAt.x() < best->launch.x() ? -220 : 220, 60);
    double bestScore = 1e18;
    // The foe pushed from `from` to the spot t, after a way of `before` pixels to `from`; the
    // straight line is tested only for a spot that would be the best.
    const auto consider = [&](QPointF from, QPointF t, double before, QPointF chosen) {
        const double score = before + length(t - from) + 2 * std::abs(t.y() - best->launch.y());
        if (score < bestScore && clearPath(scene, from, t, foe.half)) {
            bestScore = score;
            target = chosen;
        }
    };
    for (const QPointF &t : spots)
        consider(foeAt, t, 0, t);
    if (bestScore >= 1e18) {
        // Something stands between the foe and every such spot (a wall): it is pushed first to
        // a place on the screen from which one of them lies in a straight line.
        const QRectF onScreen = scene.arena.adjusted(40, 40, -40, -40);
        for (int i = 0; i < 16; ++i)
            for (const double r : {120.0, 240.0}) {
                const QPointF w = foeAt + QPointF(std::cos(i * std::numbers::pi / 8),
                                                  std::sin(i * std::numbers::pi / 8)) *
                                              r;
                if (!onScreen.contains(w) || !clearPath(scene, foeAt, w, foe.half))
                    continue;
                for (const QPointF &t : spots)
                    consider(w, t, r, w);
            }
    }
    push(scene, target, it, memory);
}

// Where to shoot from: a point at the range from the foe, on the screen, out of turret boxes,
// water and objects, with a clear line to the foe; of those the one a little ahead in the
// direction the player circles, else the nearest.
QPointF firingSpot(const Scene &scene, const TacticMemory &memory, double range)
{
    const QPointF at = scene.me.centre(), foeAt = scene.foe.centre();
    const QPointF radial = unit(at - foeAt, {-1, 0});
    QPointF best = safeGoal(scene, foeAt + rotated(radial, memory.orbit * 0.35) * range, true);
    double bestCost = 1e18;
    for (double turn : {0.35, 0.0, 0.8, -0.35, 1.3, -0.8, 1.9, -1.3, 2.6, -1.9, 3.14}) {
        const QPointF spot = foeAt + rotated(radial, memory.orbit * turn) * range;
        const QPointF safe = safeGoal(scene, spot, true);
        if (length(safe - spot) > 40 || !clearPath(scene, safe, foeAt, {6, 6}))
            continue;
        const double cost = length(safe - at) + 60 * std::abs(turn - 0.35);
        if (cost < bestCost) {
            bestCost = cost;
            best = safe;
        }
    }
    return best;
}

// Whether the foe has something that hurts from afar and can use it now.
bool armedAndAwake(const Scene &scene)
{
    const Actor &foe = scene.foe;
    if (foe.lowPower > 0 || scene.foeQuietMs > 3000)
        return false;
    for (int code : foe.weapons)
        if (code == weapon::arrow || code == weapon::gun || code == weapon::axe ||
            code == weapon::flame || code == weapon::ghost)
            return true;
    return false;
}

// Mines for a foe that comes no nearer: one laid beside it, then the foe pushed onto it.
void mineTrap(const Scene &scene, Intent &it, TacticMemory &memory)
{
    const Actor &me = scene.me, &foe = scene.foe;
    const QPointF foeAt = foe.centre();
    // A foe that shoots is approached behind a shield, or once drained, or not at all: then the
    // mines wait for it to come (they are laid when it runs over the spot). Until the match has
    // dragged on too long.
    if (armedAndAwake(scene) && !me.shielded && it.urgency < 0.3) {
        it.wantShield = me.has(weapon::shield);
        const QPointF away = unit(me.centre() - foeAt, {-1, 0});
        it.goal = safeGoal(scene, foeAt + rotated(away, memory.orbit * 0.35) * 300, true);
        it.facing = angleOf(foeAt - me.centre());
        memory.herdPhase = 0;
        return;
    }
    for (const auto &[at, moves] : scene.myMines)
        if (moves > 120 && length(at - foeAt) < 260) {
            push(scene, at, it, memory);
            return;
        }
    memory.herdPhase = 0;
    // Beside the foe on the side of the middle of the screen, so that it is pushed back in.
    const QPointF spot =
        safeGoal(scene, foeAt + unit(scene.arena.center() - foeAt, {-1, 0}) * 100, false, true);
    it.goal = spot;
    it.goalWeight = 0.08;
    it.stopWeight = 0.3;
    it.facing = angleOf(foeAt - me.centre());
    it.layMine = length(me.centre() - spot) < 30 && length(me.velocity()) < 3;
}

// The weapon the position is chosen for, where to be and where to face.
Intent chooseIntent(const Scene &scene, const Forecast &fc, const Profile &profile,
                    TacticMemory &memory, std::mt19937 &rng)
{
    const Actor &me = scene.me, &foe = scene.foe;
    const QPointF at = me.centre(), foeAt = foe.centre();
    const double distance = length(foeAt - at);
    Intent it;
    if (me.clock >= memory.orbitUntil) {
        if (rng() % 2)
            memory.orbit = -memory.orbit;
        memory.orbitUntil = me.clock + 1500 + int(rng() % 3000);
    }
    if (me.clock >= memory.noiseUntil) {
        std::normal_distribution<double> spread(0.0, profile.aimSpread);
        memory.aimNoise = spread(rng);
        memory.noiseUntil = me.clock + 400 + int(rng() % 400);
    }
    const QPointF towardFoe = unit(foeAt - at, {1, 0});
    // A duel nobody wins is no duel: after 20 s both sides close in and take more risks.
    it.urgency = std::clamp((me.clock - 20000) / 40000.0, 0.0, 1.0);
    it.caution = 1 - 0.5 * it.urgency;
    const double faceFoe = angleOf(towardFoe);

    const int ranged = rangedWeapon(me);
    const bool ghostReaches =
        scene.foeGhostActive && (length(foe.velocity()) > 2 || distance < 180);
    if (ghostReaches && !me.shielded && !scene.myGhostActive && profile.planning >= 3) {
        // The foe's ghost rides ahead of it: keep away from both and shoot what can be shot.
        const QPointF away = unit(at - foeAt, -towardFoe);
        it.goal =
            safeGoal(scene, at + away * 250 + rotated(away, pi / 2) * memory.orbit * 80, true);
        it.goalWeight = 0.03;
        it.primary = ranged;
        if (ranged) {
            ShotKind kind;
            shotOf(ranged, kind);
            const auto aim = interceptAngle(kind, at, me.velocity(), fc.foePath, scene.moveCount,
                                            lifeOf(kind, scene.moveCount));
            it.facing = (aim ? *aim : faceFoe) + memory.aimNoise;
            it.facingWeight = 0.02;
        }
        return it;
    }
    if (scene.myGhostActive) {
        // The ghost rides ten moves of its caster's velocity ahead: flying at the foe at about
        // nine pixels a move drags it over him for some ten moves before the two touch.
        it.contactWelcome = true;
        it.goal = fc.foePath[std::min<std::size_t>(8, fc.foePath.size() - 1)];
        it.goalWeight = 0.005;
        it.cruise = 9;
        it.facing = faceFoe;
        it.facingWeight = 0.03;
        it.primary = weapon::ghost;
        return it;
    }
    if (ranged) {
        it.primary = ranged;
        double range = rangeOf(ranged) * (1 - 0.5 * it.urgency);
        if (foe.lowPower > 0)
            range *= 0.7;
        if (me.life < 35 && me.has(weapon::healing))
            range *= 1.4;
        // A foe that can still cast a ghost, or burns at close range, is not let near.
        if (profile.planning >= 3 && !me.shielded &&
            ((foe.has(weapon::ghost) && !scene.foeGhostActive && foe.life >= 40) ||
             foe.has(weapon::flame))) {
            it.keepAway = 230;
            range = std::max(range, 250.0);
        }
        it.preferredRange = range;
        if (profile.planning >= 3)
            it.goal = firingSpot(scene, memory, range);
        else
            it.goal = safeGoal(
                scene, foeAt + rotated(unit(at - foeAt, -towardFoe), memory.orbit * 0.35) * range,
                true);
        ShotKind kind;
        shotOf(ranged, kind);
        const auto aim = interceptAngle(kind, at, me.velocity(), fc.foePath, scene.moveCount,
                                        lifeOf(kind, scene.moveCount));
        it.facing = (aim ? *aim : faceFoe) + memory.aimNoise;
        it.facingWeight = distance < range * 1.6 ? 0.08 : 0.03;
        // Rushing in turns a duel into a coin toss: come in at a pace that leaves time to aim
        // and to dodge.
        if (profile.planning >= 2)
            it.speedCap = 7;
        return it;
    }
    if (me.has(weapon::mine)) {
        it.primary = weapon::mine;
        mineTrap(scene, it, memory);
        return it;
    }
    if (me.has(weapon::ghost)) {
        it.primary = weapon::ghost;
        it.preferredRange = 150;
        const QPointF radial = rotated(unit(at - foeAt, -towardFoe), memory.orbit * 0.35);
        it.goal = safeGoal(scene, foeAt + radial * 150, true);
        it.facing = faceFoe;
        return it;
    }
    herd(scene, fc, it, memory);
    return it;
}

} // namespace

Intent decideIntent(const Scene &scene, const Forecast &fc, const Profile &profile,
                    TacticMemory &memory, std::mt19937 &rng)
{
    Intent it = chooseIntent(scene, fc, profile, memory, rng);
    // Two players each waiting in a spot the other's shots do not reach (under the trees, off
    // the screen, out of a turret's box) would wait for ever: as the match drags on, getting to
    // the chosen spot counts more and a turret's box less.
    it.goalWeight *= 1 + 3 * it.urgency;
    it.watchWeight *= 1 - 0.8 * it.urgency;
    return it;
}

} // namespace ai
