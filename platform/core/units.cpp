/*
 * Provides the integer rounding, truncation and angle arithmetic the sprite code relies on.
 * Rounding and truncation saturate instead of overflowing, and NaN becomes 0. Angles are converted
 * through whole degrees, and turned() only folds a sum once it leaves +-2^30.
 */
#include "platform/core/units.h"

#include <climits>
#include <cmath>
#include <numbers>

namespace {

int saturate(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

} // namespace

int Round(double value)
{
    if (std::isnan(value))
        return 0;
    // Halves go to the even neighbour; independent of the current floating-point rounding mode.
    const double lower = std::floor(value);
    const double fraction = value - lower;
    double result = lower;
    // For 2.5, lower is 2 and fmod(2, 2) is 0, so the result stays 2. For -2.5, lower is -3 and
    // fmod gives -1, so the result is -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0.0))
        result = lower + 1.0;
    return saturate(result);
}

int Trunc(double value)
{
    return saturate(std::trunc(value));
}

int unitsToDegrees(int units)
{
    return Round(double(units) * 360.0 / 256.0);
}

int degreesToUnits(double degrees)
{
    return Round(degrees * 256.0 / 360.0);
}

QPointF directionOf(int angleUnits)
{
    const double theta = double(unitsToDegrees(angleUnits)) * std::numbers::pi / 180.0;
    return {std::cos(theta), std::sin(theta)};
}

namespace units {

int turned(int angle, long long by)
{
    constexpr long long limit = 1LL << 30;
    const long long sum = angle + by;
    // The remainder keeps the sign and differs from the sum by a whole number of 256-unit turns,
    // so the direction is unchanged.
    return int(sum > limit || sum < -limit ? sum % 256 : sum);
}

int div(int dividend, int divisor)
{
    if (divisor == 0)
        return 0;
    // The one quotient an int cannot hold is given the nearest value instead.
    if (dividend == INT_MIN && divisor == -1)
        return INT_MAX;
    return dividend / divisor;
}

} // namespace units
