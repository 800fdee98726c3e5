// The cooling noise: random seed dots, enlarged to the fire size and softened
// by ten wrap-around blur passes.
#include <cstring>

#include "fire/fire_gl.h"
#include "fire/fire_state.h"
#include "fire/module_random.h"

void blurWrap(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height) {
    if (!source || !destination || width <= 0 || height <= 0) return;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = source + static_cast<size_t>(y) * width;
        const uint8_t* above = source + static_cast<size_t>(y == 0 ? height - 1 : y - 1) * width;
        const uint8_t* below = source + static_cast<size_t>(y == height - 1 ? 0 : y + 1) * width;
        uint8_t* out = destination + static_cast<size_t>(y) * width;
        for (int32_t x = 0; x < width; ++x) {
            const int32_t left = x == 0 ? width - 1 : x - 1;
            const int32_t right = x == width - 1 ? 0 : x + 1;
            // The sum wraps in one byte on purpose: that is the noise's texture.
            const uint8_t sum = static_cast<uint8_t>(row[left] + row[right] + above[x] + below[x]);
            out[x] = static_cast<uint8_t>(sum >> 2);
        }
    }
}

void FireState::buildCoolingNoise() {
    uint8_t seed[coolingSeedSize * coolingSeedSize] = {};
    for (int i = 0; i < 2000; ++i) {
        const int32_t column = lcg::rand() % coolingSeedSize;
        const int32_t row = lcg::rand() % coolingSeedSize;
        seed[row * coolingSeedSize + column] = 255;
    }
    fireScaleImage(1, coolingSeedSize, coolingSeedSize, seed, width, height, coolingMap);
    for (int pass = 0; pass < 5; ++pass) {
        blurWrap(coolingMap, heatBRows, width, height);
        blurWrap(heatBRows, coolingMap, width, height);
    }
    // Rows from 2 * S down keep the ninth pass: the bottom visible row of
    // heatB is never written again and feeds the flames for the whole run.
    std::memset(heatBRows, 0, static_cast<size_t>(2 * cellSize) * width);
}
