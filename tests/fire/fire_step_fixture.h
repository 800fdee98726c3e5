// What the step tests share: a cell of a heat buffer by column and row, and
// bytes filled from the module's own generator, so that every run sees the
// same content.
#pragma once
#include <cstddef>
#include <cstdint>

#include "fixtures/fire_fixture.h"

namespace firetest {

inline uint8_t& cell(uint8_t* rows, const FireState& fire, int32_t x, int32_t y) {
    return rows[static_cast<std::ptrdiff_t>(y) * fire.width + x];
}

inline void fillPseudoRandom(uint8_t* bytes, size_t count, uint32_t seed) {
    lcg::srand(seed);
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(lcg::rand() >> 3);
}

}  // namespace firetest
