// Rounded float comparisons.
#include "game/state/floating_point_extensions.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace game {

// Reduces a comparison to one number, the difference rounded to `precision` decimals, whose sign
// or zero the five predicates test. For 1.004 and 1.0 at precision 2 the scaled difference is
// about 0.4 and rounds to 0, so they count as equal; at precision 3 it rounds to 4, giving 0.004,
// and the first is greater.
double FloatingPointExtensions::roundedDifference(float float1, float float2, int precision) {
    if (precision < 0 || precision > kMaxPrecision) {
        eng::logOnce(eng::LogLevel::Warning,
                     fmt::format("float comparison: precision {} is outside 0..{}; clamped", precision, kMaxPrecision));
        precision = std::clamp(precision, 0, kMaxPrecision);
    }
    const float difference = float1 - float2;
    const double scale = std::pow(10.0, precision);
    // nearbyint follows the rounding mode, which is to nearest with ties to
    // even unless someone changed it; say so loudly if they did.
    if (std::fegetround() != FE_TONEAREST)
        eng::logOnce(eng::LogLevel::Warning, "float comparison: the rounding mode is not to-nearest");
    // A small negative difference rounds to -0.0, which still equals 0, so LessThan stays false
    // for it.
    return std::nearbyint(double(difference) * scale) / scale;
}

bool FloatingPointExtensions::LessThan(float float1, float float2, int precision) {
    return roundedDifference(float1, float2, precision) < 0;
}

bool FloatingPointExtensions::LessThanOrEqualTo(float float1, float float2, int precision) {
    return roundedDifference(float1, float2, precision) <= 0;
}

bool FloatingPointExtensions::GreaterThan(float float1, float float2, int precision) {
    return roundedDifference(float1, float2, precision) > 0;
}

bool FloatingPointExtensions::GreaterThanOrEqualTo(float float1, float float2, int precision) {
    return roundedDifference(float1, float2, precision) >= 0;
}

// A NaN difference fails all five tests; two infinities of the same sign give one.
bool FloatingPointExtensions::AlmostEquals(float float1, float float2, int precision) {
    return roundedDifference(float1, float2, precision) == 0;
}

}  // namespace game
