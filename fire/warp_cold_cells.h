// Which parts of heatB are cold, for the warp to clear rather than sample
// them: a bit for every zero byte, and the groups of rows whose samples can
// take only such bytes. Only the warp (fire/warp_mesh.cpp) includes this.
#pragma once
#include <cstddef>
#include <cstdint>

#include "fire/avx512.h"
#include "fire/fire_state.h"
#include "fire/vector_paths.h"
#include "fire/warp_samples.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace warp {

#if defined(PYRELUME_AVX512)
// The words of a row's whole groups of 64 bytes, word k at words[k * stride],
// each bit set where its byte is 0; returns the bytes done.
inline PYRELUME_AVX512_CODE int32_t zeroWordsWide(const uint8_t* bytes, int32_t w,
                                                  uint64_t* words, int32_t stride) {
    const __m512i zero = _mm512_setzero_si512();
    int32_t x = 0;
    for (; x + 64 <= w; x += 64) {
        words[static_cast<std::ptrdiff_t>(x >> 6) * stride] =
            _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(bytes + x), zero);
    }
    _mm256_zeroupper();
    return x;
}
#endif

// Pixels of heatB, columns x0 to x1 and rows y0 to y1.
struct PixelBox {
    int32_t x0, x1, y0, y1;
};

// A bit for each byte of heatB, rows -2 to the last, set where the byte is 0.
// Most of a burning field is cold, and no other single value covers a block;
// with the bits a box is checked a word of 64 columns at a time. The words
// of one column lie row after row, so that a box's rows share cache lines.
class ZeroBits {
public:
    static constexpr int32_t maxRows = maxFireWidth + 2 * maxCellSize;
    static constexpr int32_t maxWordsPerRow = maxFireWidth / 64;

    // False, holding nothing, for a buffer larger than the room kept here.
    bool build(VectorPath path, const uint8_t* heatB, int32_t w, const SampleBounds& bounds) {
        const int32_t firstRow = static_cast<int32_t>(bounds.firstRow);
        const int32_t rows = static_cast<int32_t>(bounds.lastRow) - firstRow + 1;
        const int32_t wordsPerRow = (w + 63) / 64;
        if (w <= 0 || w > maxFireWidth || rows <= 0 || rows > maxRows) return false;
        rowZero = -firstRow;
        const bool wide = path == VectorPath::avx512;
        for (int32_t r = 0; r < rows; ++r) {
            const uint8_t* bytes = heatB + static_cast<std::ptrdiff_t>(r + firstRow) * w;
            for (int32_t k = 0; k < wordsPerRow; ++k) wordAt(k, r) = 0;
            int32_t x = 0;
#if defined(PYRELUME_AVX512)
            if (wide) x = zeroWordsWide(bytes, w, &wordAt(0, r), maxRows);
#else
            (void)wide;
#endif
#if defined(__SSE2__)
            // A word at a time, kept in a register until it is whole.
            const __m128i zero = _mm_setzero_si128();
            const auto zerosOf = [zero](const uint8_t* sixteen) {
                const __m128i part = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sixteen));
                return static_cast<uint64_t>(
                    static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(part, zero))));
            };
            for (; x + 64 <= w; x += 64) {
                wordAt(x >> 6, r) = zerosOf(bytes + x) | zerosOf(bytes + x + 16) << 16 |
                                    zerosOf(bytes + x + 32) << 32 | zerosOf(bytes + x + 48) << 48;
            }
#endif
            for (; x < w; ++x) {
                wordAt(x >> 6, r) |= static_cast<uint64_t>(bytes[x] == 0) << (x & 63);
            }
        }
        return true;
    }

    // Whether the pixels of the box (inside the buffer) are all 0. The rows
    // of a word are gathered without a branch, as a box's rows are mostly
    // alike.
    bool allZero(const PixelBox& box) const {
        for (int32_t k = box.x0 >> 6; k <= box.x1 >> 6; ++k) {
            const uint64_t mask = columnMask(box, k);
            const uint64_t* column = &words[k][box.y0 + rowZero];
            uint64_t hot = 0;
            for (int32_t y = 0; y <= box.y1 - box.y0; ++y) hot |= ~column[y] & mask;
            if (hot != 0) return false;
        }
        return true;
    }

    // Bit i set where row y0 + i of the box (at most 64 rows) holds heat.
    uint64_t hotRows(const PixelBox& box) const {
        uint64_t rows = 0;
        for (int32_t k = box.x0 >> 6; k <= box.x1 >> 6; ++k) {
            const uint64_t mask = columnMask(box, k);
            const uint64_t* column = &words[k][box.y0 + rowZero];
            for (int32_t y = 0; y <= box.y1 - box.y0; ++y) {
                rows |= static_cast<uint64_t>((~column[y] & mask) != 0) << y;
            }
        }
        return rows;
    }

private:
    uint64_t& wordAt(int32_t k, int32_t r) { return words[k][r]; }

    // The box's columns within word k.
    static uint64_t columnMask(const PixelBox& box, int32_t k) {
        const uint64_t low = k == box.x0 >> 6 ? ~0ull << (box.x0 & 63) : ~0ull;
        const uint64_t high = k == box.x1 >> 6 ? ~0ull >> (63 - (box.x1 & 63)) : ~0ull;
        return low & high;
    }

    uint64_t words[maxWordsPerRow][maxRows];
    int32_t rowZero = 0;
};

// The pixels of heatB that samples of rows inside the buffer within the box
// can take. Each sample lies between its row's start and end, but for
// rounding: at most 64 additions of a step rounded to a float of a length
// under 1024 stray less than 1/1000 of a pixel, so one pixel more on each
// side of the box holds every sample's truncation.
inline PixelBox pixelsAround(const SampleBox& box, const SampleBounds& bounds) {
    const auto clampedTo = [](int32_t v, int32_t low, int32_t high) {
        return v < low ? low : (v > high ? high : v);
    };
    const int32_t lastColumn = static_cast<int32_t>(bounds.lastColumn);
    const int32_t firstRow = static_cast<int32_t>(bounds.firstRow);
    const int32_t lastRow = static_cast<int32_t>(bounds.lastRow);
    return PixelBox{clampedTo(static_cast<int32_t>(box.lowX) - 1, 0, lastColumn),
                    clampedTo(static_cast<int32_t>(box.highX) + 1, 0, lastColumn),
                    clampedTo(static_cast<int32_t>(box.lowY) - 1, firstRow, lastRow),
                    clampedTo(static_cast<int32_t>(box.highY) + 1, firstRow, lastRow)};
}

// Which groups of a cell's rows sample only cold pixels. The rows of the
// cell's pixels that hold heat are gathered once, a bit each, so a group
// whose pixels lie within the cell's is checked with a shift and a mask
// rather than a walk over the zero bits.
class ColdGroups {
public:
    // zeroBits, when given, must describe heatB as it is; cell, when given,
    // must lie inside the buffer.
    ColdGroups(const ZeroBits* bits, const PixelBox* cell) : zeroBits(bits) {
        if (!bits || !cell || cell->y1 - cell->y0 >= 64) return;
        pixels = *cell;
        hot = bits->hotRows(pixels);
        gathered = true;
    }

    bool cold(const SampleBox& box, const SampleBounds& bounds) const {
        if (!zeroBits) return false;
        const PixelBox p = pixelsAround(box, bounds);
        const bool within = gathered && p.x0 >= pixels.x0 && p.x1 <= pixels.x1 &&
                            p.y0 >= pixels.y0 && p.y1 <= pixels.y1;
        if (!within) return zeroBits->allZero(p);
        const int32_t rows = p.y1 - p.y0 + 1;
        const uint64_t span = rows == 64 ? ~0ull : (1ull << rows) - 1;
        return ((hot >> (p.y0 - pixels.y0)) & span) == 0;
    }

private:
    const ZeroBits* zeroBits;
    PixelBox pixels{};
    uint64_t hot = 0;
    bool gathered = false;
};

}  // namespace warp
