// The fire picture: palette colour of each heat cell, plus the burn mark in
// the alpha; with burn style 0 also half the desktop map's colour.
//
// Palette values never exceed 248, so a palette entry fits four bytes and
// "min(255, a + b)" is a saturating byte addition, done four pixels at a time.
#include <cstddef>
#include <cstring>

#include "fire/avx512.h"
#include "fire/fire_state.h"
#include "fire/vector_paths.h"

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

// Pixels x to W - 1 of a row. withDesktopColour: style 0 adds half the
// desktop colour; every other style takes only the burn mark from the
// desktop map.
template <bool withDesktopColour>
void composeRow(const uint8_t* heat, const uint8_t* desktop, uint8_t* out, int32_t w,
                const PackedPalette& packed, int32_t x) {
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

// Row y of the heat, of the desktop map and of the picture.
struct Row {
    const uint8_t* heat;
    const uint8_t* desktop;
    uint8_t* out;
};

Row rowOf(const FireState& fire, int32_t y) {
    const int32_t w = fire.width;
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    // The desktop map keeps its rows bottom-up.
    return Row{fire.heatBRows + static_cast<std::ptrdiff_t>(y) * w,
               fire.desktopMap + static_cast<size_t>(fire.height - 1 - y) * rowBytes,
               fire.rgbaBuffer + static_cast<size_t>(y) * rowBytes};
}

#if defined(PYRELUME_AVX512)
// With 64-byte permutes a 128-entry byte table is two registers, and one
// instruction looks up 64 cells: a channel of the palette is two lookups
// and a blend on the top bit of the heat. Each channel is a plane of its own.
struct ChannelPlanes {
    alignas(64) uint8_t plane[4][256];
};

// Byte i of the result is byte order[i] of v. (The unmasked form leaves
// GCC 12's header reading a value it never set.)
PYRELUME_AVX512_CODE inline __m512i permuteBytes(__m512i order, __m512i v) {
    return _mm512_maskz_permutexvar_epi8(~__mmask64{0}, order, v);
}

PYRELUME_AVX512_CODE void splitChannels(const PackedPalette& packed, ChannelPlanes& planes) {
    // Sixteen entries, red green blue alpha each, regrouped channel by channel.
    alignas(64) uint8_t byChannel[64];
    for (int i = 0; i < 64; ++i) byChannel[i] = static_cast<uint8_t>(4 * (i & 15) + (i >> 4));
    const __m512i order = _mm512_load_si512(byChannel);
    for (int i = 0; i < 256; i += 16) {
        const __m512i grouped = permuteBytes(order, _mm512_loadu_si512(&packed[i]));
        alignas(64) uint8_t channels[64];
        _mm512_store_si512(channels, grouped);
        for (int c = 0; c < 4; ++c) std::memcpy(&planes.plane[c][i], channels + 16 * c, 16);
    }
}

struct Tables {
    __m512i quarter[4][4];  // channel, then entries 64 * k to 64 * k + 63
};

PYRELUME_AVX512_CODE inline __m512i channelOf(const __m512i (&quarter)[4], __m512i heat,
                                              __mmask64 upper) {
    return _mm512_mask_blend_epi8(upper, _mm512_permutex2var_epi8(quarter[0], heat, quarter[1]),
                                  _mm512_permutex2var_epi8(quarter[2], heat, quarter[3]));
}

template <bool withDesktopColour>
PYRELUME_AVX512_CODE inline __m512i desktopAddendWide(const uint8_t* desktop) {
    const __m512i d = _mm512_loadu_si512(desktop);
    if (!withDesktopColour) {
        return _mm512_and_si512(d, _mm512_set1_epi32(static_cast<int>(0xff000000u)));
    }
    const __m512i colour = _mm512_and_si512(d, _mm512_set1_epi32(0x00ffffff));
    return _mm512_sub_epi8(d, _mm512_avg_epu8(colour, _mm512_setzero_si512()));
}

// Columns 0 to the last multiple of 64 of every row; returns that multiple.
template <bool withDesktopColour>
PYRELUME_AVX512_CODE int32_t composeLayersWide(const FireState& fire, const Tables& tables) {
    // Interleaving the four channels works within 16-byte lanes, and lane L
    // of the j-th result takes cells 16 * L + 4 * j to 16 * L + 4 * j + 3;
    // cells moved there first come out in order, 16 * j + 4 * L onwards.
    alignas(64) uint8_t laneOrder[64];
    for (int i = 0; i < 64; ++i) {
        laneOrder[i] = static_cast<uint8_t>(16 * ((i >> 2) & 3) + 4 * (i >> 4) + (i & 3));
    }
    const __m512i order = _mm512_load_si512(laneOrder);
    const int32_t wide = fire.width & ~63;
    for (int32_t y = 0; y < fire.height; ++y) {
        const Row row = rowOf(fire, y);
        for (int32_t x = 0; x < wide; x += 64) {
            const __m512i h = permuteBytes(order, _mm512_loadu_si512(row.heat + x));
            const __mmask64 upper = _mm512_movepi8_mask(h);
            const __m512i red = channelOf(tables.quarter[0], h, upper);
            const __m512i green = channelOf(tables.quarter[1], h, upper);
            const __m512i blue = channelOf(tables.quarter[2], h, upper);
            const __m512i alpha = channelOf(tables.quarter[3], h, upper);
            const __m512i redGreenLow = _mm512_unpacklo_epi8(red, green);
            const __m512i blueAlphaLow = _mm512_unpacklo_epi8(blue, alpha);
            const __m512i redGreenHigh = _mm512_unpackhi_epi8(red, green);
            const __m512i blueAlphaHigh = _mm512_unpackhi_epi8(blue, alpha);
            const __m512i pixels[4] = {_mm512_unpacklo_epi16(redGreenLow, blueAlphaLow),
                                       _mm512_unpackhi_epi16(redGreenLow, blueAlphaLow),
                                       _mm512_unpacklo_epi16(redGreenHigh, blueAlphaHigh),
                                       _mm512_unpackhi_epi16(redGreenHigh, blueAlphaHigh)};
            for (int j = 0; j < 4; ++j) {
                const size_t at = 4 * static_cast<size_t>(x + 16 * j);
                const __m512i addend = desktopAddendWide<withDesktopColour>(row.desktop + at);
                _mm512_storeu_si512(row.out + at, _mm512_adds_epu8(pixels[j], addend));
            }
        }
    }
    _mm256_zeroupper();
    return wide;
}

PYRELUME_AVX512_CODE int32_t composeLayersWide(const FireState& fire,
                                               const PackedPalette& packed) {
    ChannelPlanes planes;
    splitChannels(packed, planes);
    Tables tables;
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k < 4; ++k) {
            tables.quarter[c][k] = _mm512_load_si512(&planes.plane[c][64 * k]);
        }
    }
    return fire.burnStyle == 0 ? composeLayersWide<true>(fire, tables)
                               : composeLayersWide<false>(fire, tables);
}
#endif

// Columns x0 onwards of every row.
void composeLayers(const FireState& fire, const PackedPalette& packed, int32_t x0) {
    for (int32_t y = 0; y < fire.height; ++y) {
        const Row row = rowOf(fire, y);
        if (fire.burnStyle == 0) {
            composeRow<true>(row.heat, row.desktop, row.out, fire.width, packed, x0);
        } else {
            composeRow<false>(row.heat, row.desktop, row.out, fire.width, packed, x0);
        }
    }
}

}  // namespace

void FireState::composeRgba() {
    PackedPalette packed;
    packPalette(palette, packed);
    int32_t x0 = 0;
#if defined(PYRELUME_AVX512)
    if (vectorPath == VectorPath::avx512) x0 = composeLayersWide(*this, packed);
#endif
    if (x0 < width) composeLayers(*this, packed, x0);
}
