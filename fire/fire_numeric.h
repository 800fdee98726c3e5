// Number conversions the fire shares. Truncating a float that lies outside
// the int range is undefined, so every position the fire turns into an index
// goes through these, whatever the frame times and settings did to it.
#pragma once
#include <cstdint>

namespace firenum {

// Far outside any row, column or count the fire uses, yet exact in a float
// and well inside int32, so that sums and differences of two of them stay
// defined too.
constexpr float truncBound = 1073741824.0f;  // 2^30

// trunc toward zero, as a plain cast does, for values within +-2^30; values
// beyond are held at the bound, and NaN becomes the lower bound.
inline int32_t truncToInt(float value) {
    const float low = value > -truncBound ? value : -truncBound;
    const float bounded = low < truncBound ? low : truncBound;
    return static_cast<int32_t>(bounded);
}

inline int32_t truncToInt(double value) {
    constexpr double bound = truncBound;
    const double low = value > -bound ? value : -bound;
    const double bounded = low < bound ? low : bound;
    return static_cast<int32_t>(bounded);
}

// The longest frame the fire takes as it is: 2^16 s (about 18 hours) is
// longer than any timer the fire sets (at most 5 + 32767 s), so a longer
// frame could change nothing more, and it keeps time times speed well inside
// int32 (65536 x 3276.7 rows per second, the fastest a stored burnSpeed can
// give, is about 2.1e8).
constexpr double longestStep = 65536.0;

// A frame time the fire can use: NaN, negative and -inf give 0, anything
// above longestStep (+inf too) gives longestStep. The fire's timers are
// single-precision, so the seconds are rounded to float once, here.
inline float boundedStepSeconds(double dt) {
    const double notNegative = dt > 0.0 ? dt : 0.0;
    const double bounded = notNegative < longestStep ? notNegative : longestStep;
    return static_cast<float>(bounded);
}

// Remainder of a draw by a stored setting; a divisor of 0 counts as 1, so the
// draw is still taken and the sequence of draws stays the same.
inline int32_t drawRemainder(int32_t draw, int32_t divisor) {
    return divisor == 0 ? 0 : draw % divisor;
}

}  // namespace firenum
