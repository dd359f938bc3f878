#include "game/rules/ai/motion.h"

#include "platform/core/units.h"

#include <algorithm>
#include <array>

namespace ai {

QPointF heading(int angleUnits)
{
    // Whole degrees repeat every 256 units (unitsToDegrees(a + 256) = unitsToDegrees(a) + 360).
    static const std::array<QPointF, 256> table = [] {
        std::array<QPointF, 256> t;
        for (int a = 0; a < 256; ++a)
            t[std::size_t(a)] = directionOf(a);
        return t;
    }();
    return table[std::size_t(angleUnits & 255)];
}

void stepPlayer(PlayerFlight &f, Steer keys, const PlayerTraits &traits, int moveCount)
{
    const int mc = moveCount;
    f.angle += keys.turn * units::div(mc, 5);
    if (!traits.lowPower) {
        if (keys.thrust > 0)
            f.thrust = traits.speed;
        else if (keys.thrust < 0)
            f.thrust = -traits.speed / 3;
    }
    const QPointF d = heading(f.angle);
    f.vx += d.x() * f.thrust * mc / 15;
    f.vy += d.y() * f.thrust * mc / 15;
    const double thrustDamping = traits.inWater ? 0.7 : 0.9;
    const double damping = traits.inWater ? 0.7 : 0.95;
    f.thrust *= thrustDamping;
    f.vx *= damping;
    f.vy *= damping;
    f.x += f.vx;
    f.y += f.vy;
}

void stepShot(ShotFlight &s, int moveCount)
{
    const int mc = moveCount;
    const auto thrustAlong = [&](double k, double divisor) {
        const QPointF d = heading(s.angle);
        s.vx += d.x() * k * mc / divisor;
        s.vy += d.y() * k * mc / divisor;
        s.x += s.vx;
        s.y += s.vy;
    };
    switch (s.kind) {
    case ShotKind::arrow:
        thrustAlong(0.3, s.wet ? 40 : 15);
        break;
    case ShotKind::flame:
        thrustAlong(0.3, 15);
        break;
    case ShotKind::gun:
        thrustAlong(0.7, s.wet ? 40 : 15);
        break;
    case ShotKind::axe:
        if (s.wet) {
            s.vx *= 0.6;
            s.vy += mc / 200.0;
            s.x += s.vx * 1.5;
            s.y += s.vy * 1.5;
        } else {
            s.vx *= 0.99;
            s.vy += mc / 100.0;
            s.x += s.vx * 2.5;
            s.y += s.vy * 2.5;
        }
        break;
    case ShotKind::pulse:
        s.x += s.vx;
        s.y += s.vy;
        break;
    }
}

ShotFlight launchShot(ShotKind kind, QPointF centre, QPointF playerVelocity, int angle,
                      int moveCount)
{
    ShotFlight s;
    s.kind = kind;
    s.x = centre.x();
    s.y = centre.y();
    s.angle = angle;
    if (kind == ShotKind::axe || kind == ShotKind::pulse) {
        const QPointF d = heading(angle);
        s.vx = d.x() * 5 * moveCount / 15;
        s.vy = d.y() * 5 * moveCount / 15;
    } else {
        s.vx = playerVelocity.x();
        s.vy = playerVelocity.y();
    }
    return s;
}

int movesLeft(ShotKind kind, int age, bool wet, int moveCount)
{
    int limit = 2000;
    switch (kind) {
    case ShotKind::flame:
        // A wet flame's age is set back to 300 before every step: it lives on.
        if (wet)
            return 1000;
        limit = 600;
        break;
    case ShotKind::gun:
    case ShotKind::pulse:
        limit = 1000;
        break;
    case ShotKind::arrow:
    case ShotKind::axe:
        break;
    }
    const int step = units::div(moveCount, 2);
    if (step <= 0)
        return 1000;
    return std::clamp((limit - age) / step + 1, 0, 1000);
}

} // namespace ai
