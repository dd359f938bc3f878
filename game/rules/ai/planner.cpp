// The movement plan: a handful of ways to hold the keys are flown ahead in the controller's
// own model, and the one that runs into least harm and ends nearest the intent wins.
#include "game/rules/ai/tactics.h"

#include "platform/core/units.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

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

// The hazards and blocks worth checking at each move of the look-ahead: those within reach of
// any way of holding the keys. Checking only these gives exactly the result of checking all,
// since the rest cannot overlap the player at that move.
// One of them at one move: its centre and the sums of its and the player's half sizes, so
// that the overlap test of every way flown is two subtractions and two comparisons.
struct Probe
{
    double x, y, w, h;
    std::size_t index; // into the scene's hazards or blocks
};

struct Nearby
{
    std::vector<std::size_t> hazardStart, blockStart; // per move k: [start[k], start[k + 1])
    std::vector<Probe> hazards, blocks;
};

// Whether the player centred at `at` overlaps it (as overlaps() answers).
inline bool touches(QPointF at, const Probe &p)
{
    const double dx = at.x() - p.x, dy = at.y() - p.y;
    return (dx < 0 ? -dx : dx) < p.w && (dy < 0 ? -dy : dy) < p.h;
}

// How far the player can be from where it is now after each move, whatever keys it holds: the
// speed grows by at most the full thrust a move and is damped by at least the slower damping.
double reachPush(const Actor &me, int moveCount)
{
    const double thrust =
        std::max(std::abs(me.flight.thrust), me.traits.lowPower ? 0.0 : double(me.traits.speed));
    // A little over the bound, for the rounding of the flight's own arithmetic.
    return thrust * moveCount / 15 * 1.0001;
}

std::vector<double> reachOf(const Actor &me, int moveCount, int horizon)
{
    const double push = reachPush(me, moveCount);
    std::vector<double> reach(std::size_t(horizon) + 1, 0.0);
    double speed = std::hypot(me.flight.vx, me.flight.vy);
    for (int k = 1; k <= horizon; ++k) {
        speed = (speed + push) * 0.95;
        reach[std::size_t(k)] = reach[std::size_t(k - 1)] + speed;
    }
    for (double &r : reach)
        r = r * 1.0001 + 1;
    return reach;
}

bool withinReach(QPointF at, QPointF other, double reach, HalfSize a, HalfSize b)
{
    return std::abs(other.x() - at.x()) < reach + a.w + b.w &&
           std::abs(other.y() - at.y()) < reach + a.h + b.h;
}

Nearby nearby(const Scene &scene, const Forecast &fc, int horizon)
{
    const Actor &me = scene.me;
    const QPointF at = me.centre();
    const std::vector<double> reach = reachOf(me, scene.moveCount, horizon);
    Nearby n;
    n.hazardStart.push_back(0);
    n.blockStart.push_back(0);
    for (int k = 0; k <= horizon; ++k) {
        const double r = reach[std::size_t(k)];
        for (std::size_t i = 0; i < scene.hazards.size(); ++i) {
            const auto &path = fc.hazardPath[i];
            if (std::size_t(k) >= path.size())
                continue;
            const QPointF c = path[std::size_t(k)];
            const HalfSize h = scene.hazards[i].half;
            if (withinReach(at, c, r, me.half, h))
                n.hazards.push_back({c.x(), c.y(), me.half.w + h.w, me.half.h + h.h, i});
        }
        for (std::size_t i = 0; i < scene.blocks.size(); ++i) {
            const QRectF &rect = scene.blocks[i].rect;
            const QPointF c = rect.center();
            const HalfSize h{rect.width() / 2, rect.height() / 2};
            if (withinReach(at, c, r, me.half, h))
                n.blocks.push_back({c.x(), c.y(), me.half.w + h.w, me.half.h + h.h, i});
        }
        n.hazardStart.push_back(n.hazards.size());
        n.blockStart.push_back(n.blocks.size());
    }
    return n;
}

struct Outcome
{
    double cost = 0;
    double danger = 0; // harm within the first 20 moves
};

// One way of holding the keys being flown: the flight and what it has run into so far. Ways
// that hold the same keys for their first moves are flown once up to where they part.
struct Flyer
{
    Flyer(const Scene &scene, const Forecast &fc, const Intent &intent, const Nearby &near)
        : scene(scene), fc(fc), intent(intent), near(near), f(scene.me.flight),
          keepAwaySquared(intent.keepAway * intent.keepAway * (1 + 1e-9)),
          speedCapSquared(intent.speedCap * intent.speedCap * (1 - 1e-9))
    {
    }

    // One move with these keys, and what it costs.
    void move(Steer keys);
    // The cost of where the flight ends.
    Outcome finish() const;

    const Scene &scene;
    const Forecast &fc;
    const Intent &intent;
    const Nearby &near;
    PlayerFlight f; // where the flight is after `k` moves
    int k = 0;
    Outcome out;
    double discount = 1.0;
    bool bumped = false;
    // The exact distances only where they can count: a square comparison first (with room for
    // its rounding) spares most moves the root.
    double keepAwaySquared, speedCapSquared;
};

void Flyer::move(Steer keys)
{
    const Actor &me = scene.me;
    ++k;
    stepPlayer(f, keys, me.traits, scene.moveCount);
    const QPointF at(f.x, f.y);
    double harm = 0;
    for (std::size_t j = near.hazardStart[std::size_t(k)]; j < near.hazardStart[std::size_t(k) + 1];
         ++j) {
        const Probe &probe = near.hazards[j];
        if (!touches(at, probe))
            continue;
        const Hazard &h = scene.hazards[probe.index];
        if (h.pulse)
            harm += (me.lowPower > 0 ? -5 : 25) * h.weight;
        else
            harm += h.damage * (me.shielded ? 0.3 : 1.0) * h.weight;
    }
    double place = 0;
    for (std::size_t j = near.blockStart[std::size_t(k)]; j < near.blockStart[std::size_t(k) + 1];
         ++j) {
        const Probe &probe = near.blocks[j];
        if (!touches(at, probe))
            continue;
        const Block *b = &scene.blocks[probe.index];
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
        place += (foeNearer ? 0.1 : intent.watchWeight * (w.drains ? 0.6 : 1.0)) * intent.caution;
    }
    const QRectF &a = scene.arena;
    const double outside = std::max(std::max(std::max(a.left() - at.x(), at.x() - a.right()),
                                             std::max(a.top() - at.y(), at.y() - a.bottom())),
                                    0.0);
    // Nothing stops a player off the screen, but the fight belongs on it.
    place += std::max(outside - 100, 0.0) * 0.005;
    const QPointF foeAt = fc.foePath[std::min<std::size_t>(std::size_t(k), fc.foePath.size() - 1)];
    if (!intent.contactWelcome && overlaps(at, me.half, foeAt, scene.foe.half))
        place += 1.5;
    if (intent.keepAway > 0) {
        const double dx = foeAt.x() - f.x, dy = foeAt.y() - f.y;
        if (dx * dx + dy * dy < keepAwaySquared) {
            const double d = std::hypot(dx, dy);
            if (d < intent.keepAway)
                place += 0.02 * (intent.keepAway - d) * intent.caution;
        }
    }
    if (intent.speedCap > 0 && f.vx * f.vx + f.vy * f.vy > speedCapSquared) {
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
        place +=
            0.15 * std::hypot(f.vx - along.x() * intent.cruise, f.vy - along.y() * intent.cruise);
    }
    out.cost += (harm * intent.caution + place) * discount;
    if (k <= 20)
        out.danger += std::max(harm, 0.0);
    discount *= 0.97;
}

Outcome Flyer::finish() const
{
    Outcome end = out;
    end.cost += intent.goalWeight * std::hypot(f.x - intent.goal.x(), f.y - intent.goal.y());
    end.cost += intent.stopWeight * std::hypot(f.vx, f.vy);
    if (intent.facing)
        end.cost += intent.facingWeight * std::abs(angleDifference(f.angle, *intent.facing));
    return end;
}

bool facingNear(int angle, double heading)
{
    return std::abs(angleDifference(angle, heading)) <= 20;
}

// A way already dearer than the best one found cannot win: it is given up as soon as what it
// has run into, plus the least its end can still cost, reaches that. Its end costs at least the
// goal term at the distance the flight cannot make up in the moves left, and every other term
// only adds (except harm from a pulse to a drained player: then nothing is given up). Only ways
// that could not have been chosen are given up, so the choice stays the same.
class Pruning
{
public:
    Pruning(const Scene &scene, const Intent &intent, int horizon)
        : intent_(intent), horizon_(horizon), active_(scene.me.lowPower <= 0),
          push_(reachPush(scene.me, scene.moveCount)), g_(std::size_t(horizon) + 1, 0.0),
          h_(std::size_t(horizon) + 1, 0.0)
    {
        // With damping d the speed after i more moves is at most d^i v + push (d + ... + d^i),
        // so the way flown in n moves is at most v g[n] + push h[n].
        double power = 1;
        for (std::size_t n = 1; n < g_.size(); ++n) {
            power *= damping;
            g_[n] = g_[n - 1] + power;
            h_[n] = h_[n - 1] + g_[n];
        }
    }

    // The least the flight can still cost at its end (without the penalty for a change of mind);
    // minus infinity where nothing is given up.
    double least(const Flyer &flyer) const
    {
        if (!active_ || intent_.goalWeight <= 0)
            return -std::numeric_limits<double>::infinity();
        const std::size_t left = std::size_t(horizon_ - flyer.k);
        const double speed = std::hypot(flyer.f.vx, flyer.f.vy);
        const double reach = (speed * g_[left] + push_ * h_[left]) * 1.0001 + 1;
        const double distance =
            std::hypot(flyer.f.x - intent_.goal.x(), flyer.f.y - intent_.goal.y());
        return flyer.out.cost +
               intent_.goalWeight * std::max(distance * (1 - 1e-9) - reach, 0.0) * (1 - 1e-9);
    }

private:
    static constexpr double damping = 0.95;
    const Intent &intent_;
    int horizon_;
    bool active_;
    double push_;
    std::vector<double> g_, h_;
};

// How often (in moves) a flight is checked for being hopeless.
constexpr int pruneEvery = 4;

// Flies `way` on from `flyer` to the end of the look-ahead: turn toward the heading and, once
// facing near it, thrust as the way says. Nothing when `hopeless` says so of the least it can
// still cost on the way.
template <class Hopeless>
std::optional<Outcome> fly(Flyer flyer, Way way, int horizon, int step, const Pruning &pruning,
                           Hopeless hopeless)
{
    int thrusted = 0;
    while (flyer.k < horizon) {
        Steer keys{turnToward(flyer.f.angle, way.heading, step), 0};
        if (thrusted < way.thrustMoves + way.brakeMoves && facingNear(flyer.f.angle, way.heading)) {
            keys.thrust = thrusted < way.thrustMoves ? way.thrust : -way.thrust;
            ++thrusted;
        }
        flyer.move(keys);
        if (flyer.k % pruneEvery == 0 && hopeless(pruning.least(flyer)))
            return std::nullopt;
    }
    return flyer.finish();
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
    // The same heading twice would only be flown twice.
    for (std::size_t i = 1; i < headings.size();)
        if (std::find(headings.begin(), headings.begin() + std::ptrdiff_t(i), headings[i]) !=
            headings.begin() + std::ptrdiff_t(i))
            headings.erase(headings.begin() + std::ptrdiff_t(i));
        else
            ++i;
    const Nearby near = nearby(scene, fc, profile.horizon);
    Way best{angle, 0, 0};
    Outcome bestOutcome{1e18, 0};
    const int h = profile.horizon, burst = 6;
    const Way programs[] = {{0, 1, h}, {0, 1, burst}, {0, 1, 1},      {0, 1, 1, 2},
                            {0, 0, 0}, {0, -1, 1},    {0, -1, burst}, {0, -1, h}};
    const int step = units::div(scene.moveCount, 5);
    const Pruning pruning(scene, intent, h);
    for (double heading : headings) {
        // A change of mind costs a little, so that near ties do not make it dither.
        const double penalty = std::abs(angleDifference(heading, memory.heading)) > 4 ? 0.3 : 0;
        const auto hopeless = [&](double least) { return least + penalty >= bestOutcome.cost; };
        // Every way only turns until it faces near its heading: that part is flown once.
        Flyer turning(scene, fc, intent, near);
        while (turning.k < h && !facingNear(turning.f.angle, heading))
            turning.move({turnToward(turning.f.angle, heading, step), 0});
        if (hopeless(pruning.least(turning)))
            continue;
        for (Way way : programs) {
            way.heading = heading;
            const auto flown = fly(turning, way, h, step, pruning, hopeless);
            if (!flown)
                continue;
            Outcome o = *flown;
            if (penalty > 0)
                o.cost += penalty;
            if (o.cost < bestOutcome.cost) {
                bestOutcome = o;
                best = way;
            }
        }
    }
    danger = bestOutcome.danger;
    memory.heading = best.heading;
    const bool facing = std::abs(angleDifference(angle, best.heading)) <= 20;
    return {turnToward(angle, best.heading, units::div(scene.moveCount, 5)),
            best.thrustMoves > 0 && facing ? best.thrust : 0};
}

} // namespace ai
