/*
 * Models shots for look-ahead: one move of each kind's flight, its launch state and how many moves
 * it has left to live. It also builds the table heading() reads.
 */
#include "game/rules/ai/motion.h"

#include "platform/core/units.h"

#include <algorithm>
#include <array>

namespace ai {

// Built once at static initialisation, so heading() is only an index.
const std::array<QPointF, 256> headingTable = [] {
    std::array<QPointF, 256> t;
    for (int a = 0; a < 256; ++a)
        t[std::size_t(a)] = directionOf(a);
    return t;
}();

void stepShot(ShotFlight &s, int moveCount)
{
    const int mc = moveCount;
    // Velocity gains the heading times k·mc/divisor, then position moves by the new velocity. Wet
    // arrows and bullets divide by 40 instead of 15, and flames ignore wetness.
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
        // Axes have no thrust: horizontal speed is damped, gravity adds mc/200 (wet) or mc/100 per
        // move, and the displacement is scaled by 1.5 or 2.5.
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
        // Speed 5·mc/15 along the heading, so moveCount 15 gives 5 pixels per move; the player's
        // velocity is not added.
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
    // With moveCount below 2 the age never grows, hence 1000. Example: a dry flame aged 300 at
    // moveCount 20 has step 10, giving (600-300)/10+1 = 31.
    const int step = units::div(moveCount, 2);
    if (step <= 0)
        return 1000;
    return std::clamp((limit - age) / step + 1, 0, 1000);
}

} // namespace ai
