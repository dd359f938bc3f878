// The movement plan: a handful of ways to hold the keys are flown ahead in the controller's
// own model, and the one that runs into least harm and ends nearest the intent wins.
#include "game/rules/ai/tactics.h"

#include "platform/core/units.h"

#include <algorithm>
#include <cmath>

namespace ai {

namespace {

// One way to hold the keys: turn toward a heading (and stop turning there), and once facing
// near it thrust as given for `thrustMoves` moves, then the other way for `brakeMoves` (a tap
// of Up keeps pushing for many moves while the thrust dies away; a tap of Down takes it back).
struct Way
{
    double heading;
    int thrust;
    int thrustMoves;
    int brakeMoves = 0;
};

// Turning toward a heading with turns of `step` units: which key, if any.
int turnToward(double angle, double heading, int step)
{
    const double d = angleDifference(angle, heading);
    if (step <= 0 || std::abs(d) * 2 < step)
        return 0;
    return d > 0 ? 1 : -1;
}

bool cornerWatched(const QRectF &box, QPointF c, HalfSize h)
{
    const auto inside = [&box](double x, double y) {
        return box.left() < x && x < box.right() && box.top() < y && y < box.bottom();
    };
    return inside(c.x() - h.w, c.y() - h.h) || inside(c.x() + h.w, c.y() + h.h);
}

// What the objects worth checking are: those the player could reach within the look-ahead.
struct Nearby
{
    std::vector<const Block *> blocks;
    std::vector<std::size_t> hazards;
};

Nearby nearby(const Scene &scene, const Forecast &fc, double reach)
{
    Nearby n;
    const QPointF at = scene.me.centre();
    const QRectF area(at.x() - reach, at.y() - reach, 2 * reach, 2 * reach);
    for (const Block &b : scene.blocks)
        if (area.intersects(b.rect.adjusted(-60, -60, 60, 60)))
            n.blocks.push_back(&b);
    for (std::size_t i = 0; i < scene.hazards.size(); ++i) {
        const auto &path = fc.hazardPath[i];
        bool close = false;
        for (const QPointF &p : path)
            if (std::abs(p.x() - at.x()) < reach + 60 && std::abs(p.y() - at.y()) < reach + 60) {
                close = true;
                break;
            }
        if (close)
            n.hazards.push_back(i);
    }
    return n;
}

struct Outcome
{
    double cost = 0;
    double danger = 0; // harm within the first 20 moves
};

Outcome fly(const Scene &scene, const Forecast &fc, const Intent &intent, const Nearby &near,
            Way way, int horizon)
{
    const Actor &me = scene.me;
    const int mc = scene.moveCount;
    const int step = units::div(mc, 5);
    PlayerFlight f = me.flight;
    Outcome out;
    double discount = 1.0;
    bool bumped = false;
    int thrusted = 0;
    for (int k = 1; k <= horizon; ++k) {
        Steer keys{turnToward(f.angle, way.heading, step), 0};
        if (thrusted < way.thrustMoves + way.brakeMoves &&
            std::abs(angleDifference(f.angle, way.heading)) <= 20) {
            keys.thrust = thrusted < way.thrustMoves ? way.thrust : -way.thrust;
            ++thrusted;
        }
        stepPlayer(f, keys, me.traits, mc);
        const QPointF at(f.x, f.y);
        double harm = 0;
        for (std::size_t i : near.hazards) {
            const Hazard &h = scene.hazards[i];
            const auto &path = fc.hazardPath[i];
            if (std::size_t(k) >= path.size())
                continue;
            if (!overlaps(at, me.half, path[std::size_t(k)], h.half))
                continue;
            if (h.pulse)
                harm += (me.lowPower > 0 ? -5 : 25) * h.weight;
            else
                harm += h.damage * (me.shielded ? 0.3 : 1.0) * h.weight;
        }
        double place = 0;
        for (const Block *b : near.blocks) {
            if (!overlaps(at, me.half, b->rect.center(),
                          {b->rect.width() / 2, b->rect.height() / 2}))
                continue;
            if (b->water)
                place += 1.5;
            else {
                harm += b->hurt;
                if (!bumped)
                    place += 20; // a bounce throws every plan away
                bumped = true;
            }
        }
        for (const Watch &w : scene.watches) {
            if (!cornerWatched(w.box, at, me.half))
                continue;
            const QPointF foeAt =
                fc.foePath[std::min<std::size_t>(std::size_t(k), fc.foePath.size() - 1)];
            const bool foeNearer = cornerWatched(w.box, foeAt, scene.foe.half) &&
                                   std::hypot(foeAt.x() - w.launch.x(), foeAt.y() - w.launch.y()) <
                                       std::hypot(at.x() - w.launch.x(), at.y() - w.launch.y());
            place +=
                (foeNearer ? 0.1 : intent.watchWeight * (w.drains ? 0.6 : 1.0)) * intent.caution;
        }
        const QRectF &a = scene.arena;
        const double outside = std::max(
            {a.left() - at.x(), at.x() - a.right(), a.top() - at.y(), at.y() - a.bottom(), 0.0});
        // Nothing stops a player off the screen, but the fight belongs on it.
        place += std::max(outside - 100, 0.0) * 0.005;
        const QPointF foeAt =
            fc.foePath[std::min<std::size_t>(std::size_t(k), fc.foePath.size() - 1)];
        if (!intent.contactWelcome && overlaps(at, me.half, foeAt, scene.foe.half))
            place += 1.5;
        if (intent.keepAway > 0) {
            const double d = std::hypot(foeAt.x() - f.x, foeAt.y() - f.y);
            if (d < intent.keepAway)
                place += 0.02 * (intent.keepAway - d) * intent.caution;
        }
        if (intent.speedCap > 0) {
            const double over = std::hypot(f.vx, f.vy) - intent.speedCap;
            if (over > 0)
                place += 0.05 * over * over;
        }
        if (intent.cruise > 0) {
            QPointF along = intent.cruiseAlong;
            if (along.isNull()) {
                const double dx = foeAt.x() - f.x, dy = foeAt.y() - f.y;
                along = QPointF(dx, dy) / std::max(std::hypot(dx, dy), 1e-6);
            }
            place += 0.15 *
                     std::hypot(f.vx - along.x() * intent.cruise, f.vy - along.y() * intent.cruise);
        }
        out.cost += (harm * intent.caution + place) * discount;
        if (k <= 20)
            out.danger += std::max(harm, 0.0);
        discount *= 0.97;
    }
    const QPointF end(f.x, f.y);
    out.cost +=
        intent.goalWeight * std::hypot(end.x() - intent.goal.x(), end.y() - intent.goal.y());
    out.cost += intent.stopWeight * std::hypot(f.vx, f.vy);
    if (intent.facing)
        out.cost += intent.facingWeight * std::abs(angleDifference(f.angle, *intent.facing));
    return out;
}

} // namespace

Steer planSteer(const Scene &scene, const Forecast &fc, const Intent &intent,
                const Profile &profile, TacticMemory &memory, double &danger)
{
    const Actor &me = scene.me;
    const double angle = me.flight.angle;
    const QPointF toGoal = intent.goal - me.centre();
    const double goalHeading = angleOf(toGoal);
    std::vector<double> headings{angle, goalHeading, memory.heading};
    if (intent.facing)
        headings.push_back(*intent.facing);
    if (profile.wideSearch) {
        for (double d : {-64.0, -32.0, 32.0, 64.0, 128.0})
            headings.push_back(angle + d);
        headings.push_back(goalHeading + 128);
    } else {
        headings.push_back(angle + 64);
        headings.push_back(angle - 64);
    }
    const double reach = 22.0 * profile.horizon + 60;
    const Nearby near = nearby(scene, fc, reach);
    Way best{angle, 0, 0};
    Outcome bestOutcome{1e18, 0};
    const int h = profile.horizon, burst = 6;
    const Way programs[] = {{0, 1, h}, {0, 1, burst}, {0, 1, 1},      {0, 1, 1, 2},
                            {0, 0, 0}, {0, -1, 1},    {0, -1, burst}, {0, -1, h}};
    for (double heading : headings)
        for (Way way : programs) {
            way.heading = heading;
            Outcome o = fly(scene, fc, intent, near, way, profile.horizon);
            // A change of mind costs a little, so that near ties do not make it dither.
            if (std::abs(angleDifference(heading, memory.heading)) > 4)
                o.cost += 0.3;
            if (o.cost < bestOutcome.cost) {
                bestOutcome = o;
                best = way;
            }
        }
    danger = bestOutcome.danger;
    memory.heading = best.heading;
    const bool facing = std::abs(angleDifference(angle, best.heading)) <= 20;
    return {turnToward(angle, best.heading, units::div(scene.moveCount, 5)),
            best.thrustMoves > 0 && facing ? best.thrust : 0};
}

} // namespace ai
