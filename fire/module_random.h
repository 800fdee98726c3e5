// The module's one pseudo-random generator: the classic linear congruential
// rand, kept here rather than taken from the C library so that every build
// (glibc, msvcrt, sanitizers) draws the very same sequence.
#pragma once
#include <cstdint>

namespace lcg {

extern uint32_t state;

inline void srand(uint32_t seed) { state = seed; }

// Bits 16..30 of the next state: 0 to 32767.
inline int32_t rand() {
    state = state * 214013u + 2531011u;
    return static_cast<int32_t>((state >> 16) & 0x7fffu);
}

}  // namespace lcg
