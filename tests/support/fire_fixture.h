// An initialised, headless FireState for tests and benchmarks: a chosen seed
// and settings, and a desktop map filled with a fixed pattern.
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "fire/fire_state.h"
#include "fire/module_random.h"

namespace firetest {

inline ModuleSettings fireSettings(int32_t fireRes, int32_t burnStyle = 0, int32_t colours = 0,
                                   int32_t burnSpeed = 20, int32_t burnDelay = 20) {
    return ModuleSettings{fireRes, burnStyle, colours, burnSpeed, burnDelay, 1};
}

// Seeds the generator, then constructs and initialises the fire (null when
// an allocation failed).
inline std::unique_ptr<FireState> makeFire(const ModuleSettings& settingsCopy, uint32_t seed = 1) {
    lcg::srand(seed);
    auto fire = std::make_unique<FireState>();
    if (!fire->init(settingsCopy)) return nullptr;
    return fire;
}

// A desktop picture as a capture leaves it: colour everywhere, alpha 255
// (the setup then clears the marks). The pattern depends on row and column
// so that smearing shows.
inline void fillDesktopPattern(FireState& fire) {
    for (int32_t r = 0; r < fire.height; ++r) {
        for (int32_t c = 0; c < fire.width; ++c) {
            uint8_t* pixel = fire.desktopMap + (static_cast<size_t>(r) * fire.width + c) * 4;
            pixel[0] = static_cast<uint8_t>(c * 7 + r);
            pixel[1] = static_cast<uint8_t>(r * 3 + (c >> 2));
            pixel[2] = static_cast<uint8_t>((c ^ r) * 5);
            pixel[3] = 255;
        }
    }
}

// The draws the generator will give next, without taking them.
inline std::vector<int32_t> peekDraws(int count) {
    const uint32_t saved = lcg::state;
    std::vector<int32_t> draws;
    for (int i = 0; i < count; ++i) draws.push_back(lcg::rand());
    lcg::state = saved;
    return draws;
}

// Seeds the generator with the first seed from 1 on whose next draws satisfy
// every test in order (one test per draw), so a case can pick its outcome.
template <typename... Tests>
inline uint32_t seedWhereDraws(Tests... tests) {
    for (uint32_t seed = 1;; ++seed) {
        lcg::srand(seed);
        bool all = true;
        ((all = all && tests(lcg::rand())), ...);
        if (all) {
            lcg::srand(seed);
            return seed;
        }
    }
}

// 64-bit FNV-1a, continued over several byte ranges.
struct Fnv1a {
    uint64_t value = 14695981039346656037ull;
    void add(const uint8_t* bytes, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            value ^= bytes[i];
            value *= 1099511628211ull;
        }
    }
};

// Digest of everything a step produces: both heat buffers whole (spare rows
// included), the composed picture and the visible desktop map.
inline uint64_t fireDigest(const FireState& fire) {
    Fnv1a hash;
    const size_t heatBytes = static_cast<size_t>(fire.heatBufferBytes());
    const size_t pixels = static_cast<size_t>(fire.width) * static_cast<size_t>(fire.height);
    hash.add(fire.heatA, heatBytes);
    hash.add(fire.heatB, heatBytes);
    hash.add(fire.rgbaBuffer, pixels * 4);
    hash.add(fire.desktopMap, pixels * 4);
    return hash.value;
}

}  // namespace firetest
