// Sine and cosine in plain double arithmetic, for the mesh's starting shape:
// the same bits on every build, where C libraries differ in the last bit and
// 32-bit x86 ones use the x87's own instructions. For the angles the mesh
// takes (|x| < 30) each result lies within two units in the last place of
// the true value, close enough that the mesh's sums, rounded to float, come
// out as with a correctly rounded library. Nothing here is used per frame.
#pragma once
#include <cstdint>

namespace firetrig {

namespace detail {

// pi/2 in three parts; the first two end in 20 zero bits, so k times either
// is exact for |k| < 2^20 and the reduction loses nothing to rounding.
constexpr double halfPiHigh = 0x1.921fb54400000p+0;
constexpr double halfPiMiddle = 0x1.0b4611a600000p-34;
constexpr double halfPiLow = 0x1.3198a2e037073p-69;
constexpr double twoOverPi = 0x1.45f306dc9c883p-1;

// Taylor series, which for |r| <= pi/4 leave out less than 1e-19: the
// coefficients of z = r^2 from the highest power down, after the first terms.
constexpr double sineTerms[] = {1.0 / 355687428096000.0, -1.0 / 1307674368000.0,  // 1/17!, -1/15!
                                1.0 / 6227020800.0,      -1.0 / 39916800.0,
                                1.0 / 362880.0,          -1.0 / 5040.0,
                                1.0 / 120.0,             -1.0 / 6.0};
constexpr double cosineTerms[] = {-1.0 / 6402373705728000.0, 1.0 / 20922789888000.0,  // -1/18!, 1/16!
                                  -1.0 / 87178291200.0,      1.0 / 479001600.0,
                                  -1.0 / 3628800.0,          1.0 / 40320.0,
                                  -1.0 / 720.0,              1.0 / 24.0};

inline double series(const double (&terms)[8], double z) {
    double sum = terms[0];
    for (int i = 1; i < 8; ++i) sum = sum * z + terms[i];
    return sum;
}

inline double sineNear(double r) {
    const double z = r * r;
    return r + r * z * series(sineTerms, z);
}

inline double cosineNear(double r) {
    const double z = r * r;
    // 1 - z/2 last, so the large terms meet once.
    return (1.0 - 0.5 * z) + z * z * series(cosineTerms, z);
}

// x = k * pi/2 + r with |r| <= pi/4 (a hair more at the rounding's edges);
// gives r, and k mod 4 in quarter.
inline double reduce(double x, int32_t& quarter) {
    const double scaled = x * twoOverPi;
    const int32_t k = static_cast<int32_t>(scaled < 0.0 ? scaled - 0.5 : scaled + 0.5);
    const double kd = static_cast<double>(k);
    quarter = k & 3;
    return ((x - kd * halfPiHigh) - kd * halfPiMiddle) - kd * halfPiLow;
}

}  // namespace detail

inline double sine(double x) {
    int32_t quarter = 0;
    const double r = detail::reduce(x, quarter);
    switch (quarter) {
    case 0: return detail::sineNear(r);
    case 1: return detail::cosineNear(r);
    case 2: return -detail::sineNear(r);
    default: return -detail::cosineNear(r);
    }
}

inline double cosine(double x) {
    int32_t quarter = 0;
    const double r = detail::reduce(x, quarter);
    switch (quarter) {
    case 0: return detail::cosineNear(r);
    case 1: return -detail::sineNear(r);
    case 2: return -detail::cosineNear(r);
    default: return detail::sineNear(r);
    }
}

}  // namespace firetrig
