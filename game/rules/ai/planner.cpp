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

// How far the player can get from where it is in a number of moves, whatever keys it holds:
// the speed grows by at most the full thrust a move and is damped by at least the slower
// damping d, so after i moves it is at most d^i v + push (d + ... + d^i), and the way flown in
// n moves at most v g[n] + push h[n].
class Reach
{
public:
    Reach(const Actor &me, int moveCount, int horizon)
        : g_(std::size_t(horizon) + 1, 0.0), h_(std::size_t(horizon) + 1, 0.0)
    {
        const double thrust = std::max(std::abs(me.flight.thrust),
                                       me.traits.lowPower ? 0.0 : double(me.traits.speed));
        push_ = thrust * moveCount / 15;
        const double own = me.traits.inWater ? 0.7 : 0.95; // the damping the flight flies with
        double power = 1, ownPower = 1;
        coast_.assign(g_.size(), 0.0);
        for (std::size_t n = 1; n < g_.size(); ++n) {
            power *= damping;
            g_[n] = g_[n - 1] + power;
            h_[n] = h_[n - 1] + g_[n];
            ownPower *= own;
            coast_[n] = coast_[n - 1] + ownPower;
        }
    }

    // A little over the bound, for the rounding of the flight's own arithmetic.
    double after(double speed, int moves) const
    {
        const std::size_t n = std::size_t(moves);
        return (speed * g_[n] + push_ * h_[n]) * 1.0001 + 1;
    }

    // Where the flight's present velocity alone carries it in a number of moves (its flight is
    // linear in the velocity: thrust only adds to this) and how far thrust can take it from
    // there at most, a little over the bound.
    QPointF coasted(const PlayerFlight &f, int moves) const
    {
        const double c = coast_[std::size_t(moves)];
        return {f.x + f.vx * c, f.y + f.vy * c};
    }
    double pushed(int moves) const { return push_ * h_[std::size_t(moves)] * 1.0001 + 1; }

private:
    static constexpr double damping = 0.95;
    double push_ = 0;
    std::vector<double> g_, h_, coast_;
};

// One hazard or block at one move: its centre and the sums of its and the player's half sizes,
// so that the overlap test of every way flown is two subtractions and two comparisons.
struct Probe
{
    double x, y, w, h;
    std::size_t index; // into the scene's hazards or blocks
};

// The hazards (or blocks) worth checking at each move of the look-ahead: those within reach of
// any way of holding the keys. Checking only these gives exactly the result of checking all,
// since the rest cannot overlap the player at that move.
class Probes
{
public:
    // Keeps the one centred at `c` with half size `h` for the current move if the player, now
    // centred at `at` with half size `me`, can reach it within `reach`.
    void add(QPointF at, HalfSize me, double reach, QPointF c, HalfSize h, std::size_t index)
    {
        const double w = me.w + h.w, height = me.h + h.h;
        if (std::abs(c.x() - at.x()) < reach + w && std::abs(c.y() - at.y()) < reach + height)
            probes_.push_back({c.x(), c.y(), w, height, index});
    }
    // Ends the current move's list.
    void endMove() { start_.push_back(probes_.size()); }

    // Calls touched(index) for each one of move k that the player centred at `at` overlaps (as
    // overlaps() answers), in the scene's order.
    template <class Touched> void eachTouched(int k, QPointF at, Touched touched) const
    {
        for (std::size_t j = start_[std::size_t(k)]; j < start_[std::size_t(k) + 1]; ++j) {
            const Probe &p = probes_[j];
            const double dx = at.x() - p.x, dy = at.y() - p.y;
            if ((dx < 0 ? -dx : dx) < p.w && (dy < 0 ? -dy : dy) < p.h)
                touched(p.index);
        }
    }

    // For a list of one move only (things that stand still): calls touched(index) for each
    // one the player centred at `at` overlaps, in the scene's order, and returns how far the
    // player can move along either axis from there before it can overlap any other (0 or less
    // while it overlaps one, without end when there is none).
    template <class Touched> double eachTouchedAndRoom(QPointF at, Touched touched) const
    {
        double room = std::numeric_limits<double>::infinity();
        for (const Probe &p : probes_) {
            const double ax = std::abs(at.x() - p.x), ay = std::abs(at.y() - p.y);
            if (ax < p.w && ay < p.h)
                touched(p.index);
            room = std::min(room, std::max(ax - p.w, ay - p.h));
        }
        return room;
    }

private:
    std::vector<std::size_t> start_{0}; // move k's are [start_[k], start_[k + 1])
    std::vector<Probe> probes_;
};

struct Nearby
{
    Probes hazards, blocks;
};

Nearby nearby(const Scene &scene, const Forecast &fc, const Reach &reach, int horizon)
{
    const Actor &me = scene.me;
    const QPointF at = me.centre();
    const double speed = std::hypot(me.flight.vx, me.flight.vy);
    Nearby n;
    for (int k = 0; k <= horizon; ++k) {
        const double r = reach.after(speed, k);
        for (std::size_t i = 0; i < scene.hazards.size(); ++i) {
            const auto &path = fc.hazardPath[i];
            if (std::size_t(k) < path.size())
                n.hazards.add(at, me.half, r, path[std::size_t(k)], scene.hazards[i].half, i);
        }
        n.hazards.endMove();
    }
    // Blocks stand still: one list, of those within reach by the end, serves every move (one
    // out of reach at a move cannot be touched there).
    const double r = reach.after(speed, horizon);
    for (std::size_t i = 0; i < scene.blocks.size(); ++i) {
        const QRectF &rect = scene.blocks[i].rect;
        n.blocks.add(at, me.half, r, rect.center(), {rect.width() / 2, rect.height() / 2}, i);
    }
    n.blocks.endMove();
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
    // No block can be touched while the flight stays less than `room` from `roomFrom` along
    // both axes.
    double room = 0;
    QPointF roomFrom;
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
    near.hazards.eachTouched(k, at, [&](std::size_t i) {
        const Hazard &h = scene.hazards[i];
        if (h.pulse)
            harm += (me.lowPower > 0 ? -5 : 25) * h.weight;
        else
            harm += h.damage * (me.shielded ? 0.3 : 1.0) * h.weight;
    });
    double place = 0;
    // The blocks are looked at again only once the flight may have come near one: from where
    // they were last looked at, it moves that far along neither axis (with room for rounding).
    const double moved = std::max(std::abs(f.x - roomFrom.x()), std::abs(f.y - roomFrom.y()));
    if (!(moved + 1e-6 < room)) {
        roomFrom = at;
        room = near.blocks.eachTouchedAndRoom(at, [&](std::size_t i) {
            const Block &b = scene.blocks[i];
            if (b.water)
                place += 1.5;
            else {
                harm += b.hurt;
                if (!bumped)
                    place += 20; // a bounce throws every plan away
                bumped = true;
            }
        });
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
// goal term at the distance the flight cannot make up in the moves left (from where its
// velocity alone would carry it, thrust being able to move it only so far from there), and every
// other term only adds (except harm from a pulse to a drained player: then nothing is given up).
// Only ways that could not have been chosen are given up, so the choice stays the same.
class Pruning
{
public:
    Pruning(const Scene &scene, const Intent &intent, const Reach &reach, int horizon)
        : intent_(intent), reach_(reach), horizon_(horizon),
          active_(scene.me.lowPower <= 0 && intent.goalWeight > 0)
    {
    }

    // The least the flight can still cost at its end (without the penalty for a change of mind);
    // minus infinity where nothing is given up.
    double least(const Flyer &flyer) const
    {
        if (!active_)
            return -std::numeric_limits<double>::infinity();
        const int left = horizon_ - flyer.k;
        const QPointF coasted = reach_.coasted(flyer.f, left);
        // Within a rounding of the goal term's own distance, far inside the margin below, and
        // a good deal cheaper to take.
        const double dx = coasted.x() - intent_.goal.x(), dy = coasted.y() - intent_.goal.y();
        const double distance = std::sqrt(dx * dx + dy * dy);
        return flyer.out.cost + intent_.goalWeight *
                                    std::max(distance * (1 - 1e-9) - reach_.pushed(left), 0.0) *
                                    (1 - 1e-9);
    }

private:
    const Intent &intent_;
    const Reach &reach_;
    int horizon_;
    bool active_;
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
    const Reach reach(me, scene.moveCount, profile.horizon);
    const Nearby near = nearby(scene, fc, reach, profile.horizon);
    Way best{angle, 0, 0};
    Outcome bestOutcome{1e18, 0};
    const int h = profile.horizon, burst = 6;
    const Way programs[] = {{0, 1, h}, {0, 1, burst}, {0, 1, 1},      {0, 1, 1, 2},
                            {0, 0, 0}, {0, -1, 1},    {0, -1, burst}, {0, -1, h}};
    const int step = units::div(scene.moveCount, 5);
    const Pruning pruning(scene, intent, reach, h);
    // Last tick's choice, flown first, is usually still good: its cost bounds every other way
    // from the start, so hopeless ways are given up sooner. A way is only given up against it
    // when it must cost more (not as much), so the choice stays the first cheapest way in order.
    double bound = std::numeric_limits<double>::infinity();
    // Every way only turns until it faces near its heading: that part is flown once a heading.
    const auto turnedToward = [&](double heading) {
        Flyer turning(scene, fc, intent, near);
        while (turning.k < h && !facingNear(turning.f.angle, heading))
            turning.move({turnToward(turning.f.angle, heading, step), 0});
        return turning;
    };
    if (memory.way >= 0 && memory.way < int(std::size(programs))) {
        Way warm = programs[memory.way];
        warm.heading = memory.heading;
        const Flyer turning = turnedToward(warm.heading);
        if (const auto flown = fly(turning, warm, h, step, pruning, [](double) { return false; }))
            bound = flown->cost;
    }
    int bestProgram = -1;
    for (double heading : headings) {
        // A change of mind costs a little, so that near ties do not make it dither.
        const double penalty = std::abs(angleDifference(heading, memory.heading)) > 4 ? 0.3 : 0;
        const auto hopeless = [&](double least) {
            return least + penalty >= bestOutcome.cost || least + penalty > bound;
        };
        const Flyer turning = turnedToward(heading);
        if (hopeless(pruning.least(turning)))
            continue;
        for (std::size_t program = 0; program < std::size(programs); ++program) {
            Way way = programs[program];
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
                bestProgram = int(program);
            }
        }
    }
    danger = bestOutcome.danger;
    memory.heading = best.heading;
    memory.way = bestProgram;
    return {turnToward(angle, best.heading, step),
            best.thrustMoves > 0 && facingNear(me.flight.angle, best.heading) ? best.thrust : 0};
}

} // namespace ai
