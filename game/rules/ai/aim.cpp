/*
 * Predicts where the foe will be by stepping a copy of its flight with fixed keys, finds the
 * facing at which a shot meets it, and simulates a shot against that path and the arena's blocks.
 * The path from predictPath is indexed by move number in both interceptAngle and flyShot, with
 * path[0] as now. Angles are in units of 256 per turn, so 128 is a half turn.
 */
#include "game/rules/ai/aim.h"

#include "game/rules/weapons.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ai {

std::vector<QPointF> predictPath(const Actor &foe, int moveCount, int moves)
{
    std::vector<QPointF> path;
    // One point for now plus one per move, so path.size() is moves + 1.
    path.reserve(std::size_t(moves) + 1);
    // A copy: stepping it leaves the foe's real flight untouched.
    PlayerFlight f = foe.flight;
    path.push_back({f.x, f.y});
    // Whoever thrusts keeps thrusting; whoever coasts keeps coasting.
    const Steer keys{0, foe.flight.thrust > foe.traits.speed * 0.95 ? 1 : 0};
    for (int i = 0; i < moves; ++i) {
        stepPlayer(f, keys, foe.traits, moveCount);
        path.push_back({f.x, f.y});
    }
    return path;
}

bool shotOf(int weaponCode, ShotKind &kind)
{
    switch (weaponCode) {
    case weapon::arrow:
        kind = ShotKind::arrow;
        return true;
    case weapon::flame:
        kind = ShotKind::flame;
        return true;
    case weapon::gun:
        kind = ShotKind::gun;
        return true;
    case weapon::axe:
        kind = ShotKind::axe;
        return true;
    case weapon::pulse:
        kind = ShotKind::pulse;
        return true;
    default:
        return false;
    }
}

double angleOf(QPointF d)
{
    // Radians scaled so that pi maps to 128; for example the direction (0, 1) gives 64.
    return std::atan2(d.y(), d.x()) * 128 / std::numbers::pi;
}

double angleDifference(double a, double b)
{
    // fmod keeps the sign of b - a, so d lies in -256..256 before folding; for example a = 10, b =
    // 250 gives 240, folded to -16.
    double d = std::fmod(b - a, 256.0);
    if (d > 128)
        d -= 256;
    else if (d < -128)
        d += 256;
    return d;
}

std::optional<double> interceptAngle(ShotKind kind, QPointF from, QPointF velocity,
                                     const std::vector<QPointF> &path, int moveCount, int life)
{
    // Capped at the last index of path so path[n] stays in range; with life 0 or a one-point path
    // no loop runs and nothing is returned.
    const int last = std::min<int>(life, int(path.size()) - 1);
    const double mc = moveCount;
    switch (kind) {
    case ShotKind::arrow:
    case ShotKind::flame:
    case ShotKind::gun: {
        // Launched with the player's velocity, the shot's thrust alone has to cover the rest.
        const double a = (kind == ShotKind::gun ? 0.7 : 0.3) * mc / 15;
        // After n moves the thrust alone has covered a * n(n+1)/2 pixels; with gun and moveCount
        // 15, a = 0.7 and after 4 moves 7 pixels. The first move it suffices wins.
        for (int n = 1; n <= last; ++n) {
            const QPointF rest = path[std::size_t(n)] - from - velocity * n;
            const double need = std::hypot(rest.x(), rest.y());
            if (a * n * (n + 1) / 2 >= need)
                return angleOf(rest);
        }
        return std::nullopt;
    }
    case ShotKind::pulse: {
        // A pulse moves at a constant u per move without the player's velocity: 5 pixels per move
        // at moveCount 15.
        const double u = 5 * mc / 15;
        for (int n = 1; n <= last; ++n) {
            const QPointF rest = path[std::size_t(n)] - from;
            if (u * n >= std::hypot(rest.x(), rest.y()))
                return angleOf(rest);
        }
        return std::nullopt;
    }
    case ShotKind::axe: {
        // x_n = 2.5 u cos t * s_n with s_n = sum of 0.99^k; y_n = 2.5 u sin t * n + g_n: the
        // first move at which some angle reaches the target, and that angle.
        const double u = 5 * mc / 15;
        // p holds 0.99^n and s the sum of 0.99^k for k = 1..n.
        double s = 0, p = 1;
        for (int n = 1; n <= last; ++n) {
            p *= 0.99;
            s += p;
            const QPointF rest = path[std::size_t(n)] - from;
            const double g = 2.5 * (mc / 100) * n * (n + 1) / 2;
            // c and si are the cosine and sine the angle would need; a real angle exists only
            // while their squares sum to at most 1.
            const double c = rest.x() / (2.5 * u * s);
            const double si = (rest.y() - g) / (2.5 * u * n);
            if (c * c + si * si <= 1.0)
                return angleOf(QPointF(c, si));
        }
        return std::nullopt;
    }
    }
    // Reached only for a kind outside the enum.
    return std::nullopt;
}

ShotOutcome flyShot(ShotKind kind, QPointF from, QPointF velocity, int angle, HalfSize shotHalf,
                    const std::vector<QPointF> &path, HalfSize foeHalf, double slack,
                    const std::vector<Block> &blocks, int moveCount, int life)
{
    ShotOutcome out;
    ShotFlight s = launchShot(kind, from, velocity, angle, moveCount);
    // Slack grows the foe's half size on every side, so near misses count as hits.
    const HalfSize target{foeHalf.w + slack, foeHalf.h + slack};
    const int last = std::min<int>(life, int(path.size()) - 1);
    for (int n = 1; n <= last; ++n) {
        stepShot(s, moveCount);
        const QPointF at(s.x, s.y);
        const QPointF foe = path[std::size_t(n)];
        // Updated before the hit test, so the hitting move counts too.
        out.nearest = std::min(out.nearest, std::hypot(at.x() - foe.x(), at.y() - foe.y()));
        if (overlaps(at, shotHalf, foe, target)) {
            out.hitMove = n;
            return out;
        }
        for (const Block &b : blocks) {
            // The foe is tested before blocks, so a move touching both is a hit; water never stops
            // a shot.
            if (b.water ||
                !overlaps(at, shotHalf, b.rect.center(), {b.rect.width() / 2, b.rect.height() / 2}))
                continue;
            out.blocked = true;
            out.breaksIn = b.breakable;
            return out;
        }
    }
    return out;
}

} // namespace ai
