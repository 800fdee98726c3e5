// The fire picture: palette colour of each heat cell, plus the burn mark in
// the alpha; with burn style 0 also half the desktop map's colour.
//
// Palette values never exceed 248, so a palette entry fits four bytes and
// "min(255, a + b)" is a saturating byte addition, done four pixels at a time.
#include <cstddef>
#include <cstring>

#include "fire/fire_state.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using PackedPalette = uint32_t[256];

uint8_t clampedByte(uint16_t value) { return static_cast<uint8_t>(value < 255 ? value : 255); }

// Entry i as the 4 bytes red, green, blue, alpha, in memory order.
void packPalette(const PaletteEntry (&palette)[256], PackedPalette& packed) {
    int i = 0;
#if defined(__SSE2__)
    // Four entries at a time: for an unsigned 16-bit v, v - max(v - 255, 0)
    // is min(v, 255), which packing into bytes then keeps as it is.
    static_assert(sizeof(PaletteEntry) == 8, "four 16-bit channels and nothing between");
    const __m128i top = _mm_set1_epi16(255);
    const auto clampedPair = [top](const PaletteEntry* pair) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pair));
        return _mm_sub_epi16(v, _mm_subs_epu16(v, top));
    };
    for (; i < 256; i += 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&packed[i]),
                         _mm_packus_epi16(clampedPair(&palette[i]), clampedPair(&palette[i + 2])));
    }
#endif
    for (; i < 256; ++i) {
        const uint8_t bytes[4] = {clampedByte(palette[i].red), clampedByte(palette[i].green),
                                  clampedByte(palette[i].blue), clampedByte(palette[i].alpha)};
        std::memcpy(&packed[i], bytes, 4);
    }
}

inline uint8_t saturatedSum(uint8_t a, uint8_t b) {
    const int32_t sum = a + b;
    return static_cast<uint8_t>(sum < 255 ? sum : 255);
}

// One row of W pixels. withDesktopColour: style 0 adds half the desktop
// colour; every other style takes only the burn mark from the desktop map.
#if defined(__SSE2__)
// Desktop part of four pixels: the burn mark, and with style 0 half the colour.
template <bool withDesktopColour>
inline __m128i desktopAddend(const uint8_t* desktop) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(desktop));
    if (!withDesktopColour) {
        return _mm_and_si128(d, _mm_set1_epi32(static_cast<int>(0xff000000u)));
    }
    // c - (c + 1) / 2 is c / 2 rounded down, and the mark, averaged with 0
    // from a zeroed copy, stays whole: three operations rather than four.
    const __m128i colour = _mm_and_si128(d, _mm_set1_epi32(0x00ffffff));
    return _mm_sub_epi8(d, _mm_avg_epu8(colour, _mm_setzero_si128()));
}

template <bool withDesktopColour>
inline void composeFour(__m128i fire, const uint8_t* desktop, uint8_t* out) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_adds_epu8(fire, desktopAddend<withDesktopColour>(desktop)));
}

inline __m128i paletteFour(const uint8_t* heat, const PackedPalette& packed) {
    return _mm_set_epi32(static_cast<int>(packed[heat[3]]), static_cast<int>(packed[heat[2]]),
                         static_cast<int>(packed[heat[1]]), static_cast<int>(packed[heat[0]]));
}

// Sixteen pixels of one palette entry; written out rather than looped, as
// the compiler keeps the loop. Entry 0 (the cold end of every scheme) adds
// nothing, and the desktop part is the whole pixel.
template <bool withDesktopColour>
inline void composeSixteenAlike(uint32_t entry, const uint8_t* desktop, uint8_t* out) {
    if (entry == 0) {
        const auto store = [](uint8_t* to, __m128i pixels) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), pixels);
        };
        store(out, desktopAddend<withDesktopColour>(desktop));
        store(out + 16, desktopAddend<withDesktopColour>(desktop + 16));
        store(out + 32, desktopAddend<withDesktopColour>(desktop + 32));
        store(out + 48, desktopAddend<withDesktopColour>(desktop + 48));
        return;
    }
    const __m128i fire = _mm_set1_epi32(static_cast<int>(entry));
    composeFour<withDesktopColour>(fire, desktop, out);
    composeFour<withDesktopColour>(fire, desktop + 16, out + 16);
    composeFour<withDesktopColour>(fire, desktop + 32, out + 32);
    composeFour<withDesktopColour>(fire, desktop + 48, out + 48);
}

// Sixty-four pixels of heat 0 where entry 0 adds nothing: the desktop part alone.
template <bool withDesktopColour>
inline void composeSixtyFourCold(const uint8_t* desktop, uint8_t* out) {
    for (int i = 0; i < 256; i += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         desktopAddend<withDesktopColour>(desktop + i));
    }
}

inline bool sixtyFourCold(const uint8_t* heat) {
    const auto load = [heat](int i) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(heat + i));
    };
    const __m128i any =
        _mm_or_si128(_mm_or_si128(load(0), load(16)), _mm_or_si128(load(32), load(48)));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) == 0xffff;
}

template <bool withDesktopColour>
inline void composeSixteen(const uint8_t* heat, const PackedPalette& packed,
                           const uint8_t* desktop, uint8_t* out) {
    composeFour<withDesktopColour>(paletteFour(heat, packed), desktop, out);
    composeFour<withDesktopColour>(paletteFour(heat + 4, packed), desktop + 16, out + 16);
    composeFour<withDesktopColour>(paletteFour(heat + 8, packed), desktop + 32, out + 32);
    composeFour<withDesktopColour>(paletteFour(heat + 12, packed), desktop + 48, out + 48);
}
#endif

// One row of W pixels. withDesktopColour: style 0 adds half the desktop
// colour; every other style takes only the burn mark from the desktop map.
template <bool withDesktopColour>
void composeRow(const uint8_t* heat, const uint8_t* desktop, uint8_t* out, int32_t w,
                const PackedPalette& packed) {
    int32_t x = 0;
#if defined(__SSE2__)
    // Most of the field is cold and the rest comes in runs of one heat: sixteen
    // equal cells need one palette entry instead of sixteen, and where entry 0
    // adds nothing, wide stretches of cold cells need no entry at all.
    const int32_t coldStretches = packed[0] == 0 ? w - 64 : -1;
    for (; x + 16 <= w; x += 16) {
        if ((x & 63) == 0 && x <= coldStretches && sixtyFourCold(heat + x)) {
            composeSixtyFourCold<withDesktopColour>(desktop + 4 * x, out + 4 * x);
            x += 48;
            continue;
        }
        const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(heat + x));
        const int sameAsNext = _mm_movemask_epi8(_mm_cmpeq_epi8(h, _mm_srli_si128(h, 1)));
        if ((sameAsNext & 0x7fff) == 0x7fff) {
            composeSixteenAlike<withDesktopColour>(packed[heat[x]], desktop + 4 * x, out + 4 * x);
        } else {
            composeSixteen<withDesktopColour>(heat + x, packed, desktop + 4 * x, out + 4 * x);
        }
    }
    for (; x + 4 <= w; x += 4) {
        composeFour<withDesktopColour>(paletteFour(heat + x, packed), desktop + 4 * x, out + 4 * x);
    }
#endif
    for (; x < w; ++x) {
        uint8_t fire[4];
        std::memcpy(fire, &packed[heat[x]], 4);
        const uint8_t* d = desktop + 4 * x;
        uint8_t* o = out + 4 * x;
        for (int c = 0; c < 3; ++c) {
            o[c] = withDesktopColour ? saturatedSum(fire[c], static_cast<uint8_t>(d[c] >> 1))
                                     : fire[c];
        }
        o[3] = saturatedSum(fire[3], d[3]);
    }
}

}  // namespace

void FireState::composeRgba() {
    PackedPalette packed;
    packPalette(palette, packed);
    const int32_t w = width;
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* heat = heatBRows + static_cast<std::ptrdiff_t>(y) * w;
        // The desktop map keeps its rows bottom-up.
        const uint8_t* desktop = desktopMap + static_cast<size_t>(height - 1 - y) * rowBytes;
        uint8_t* out = rgbaBuffer + static_cast<size_t>(y) * rowBytes;
        if (burnStyle == 0) {
            composeRow<true>(heat, desktop, out, w, packed);
        } else {
            composeRow<false>(heat, desktop, out, w, packed);
        }
    }
}
