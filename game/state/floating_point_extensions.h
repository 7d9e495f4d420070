// Float comparisons at a given number of decimals: two values whose
// difference rounds to zero at that precision count as equal, so a position
// that has almost reached its goal has reached it.
#pragma once

namespace game {

class FloatingPointExtensions final {
public:
    // Decimals the rounding keeps at most (what a double carries reliably).
    static constexpr int kMaxPrecision = 15;

    static bool LessThan(float float1, float float2, int precision);
    static bool LessThanOrEqualTo(float float1, float float2, int precision);
    static bool GreaterThan(float float1, float float2, int precision);
    static bool GreaterThanOrEqualTo(float float1, float float2, int precision);
    static bool AlmostEquals(float float1, float float2, int precision);

    // float1 - float2 taken in single precision, then rounded in double
    // precision to `precision` decimals with ties to the even digit. A
    // precision outside 0..15 is clamped into it, with one log line.
    static double roundedDifference(float float1, float float2, int precision);
};

}  // namespace game
