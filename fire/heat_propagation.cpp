// Heat rises: every cell of heatA, averaged over its four neighbours and
// cooled by the noise, lands one row higher in heatB.
//
// Indices run linearly over the rows, so the left neighbour of column 0 is
// the last cell of the row above; that is how the fire is meant to spread,
// and it lets one flat loop cover the whole field.
#include <cstring>

#include "fire/avx512.h"
#include "fire/fire_state.h"
#include "fire/vector_paths.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

inline uint8_t cooled(int32_t up, int32_t down, int32_t left, int32_t right, int32_t cooling) {
    const int32_t v = ((up + down + left + right) >> 2) - cooling;
    return static_cast<uint8_t>(v < 0 ? 0 : v);
}

#if defined(PYRELUME_AVX512)
// As propagateCells below, 64 cells at a time from j0 on, for rows of at
// least 64 cells (each store one row back must miss the bytes still to be
// read); returns the first cell not done.
template <bool scroll, bool copyBack>
PYRELUME_AVX512_CODE int32_t propagateCellsWide(const uint8_t* source, uint8_t* __restrict target,
                                                int32_t w, int32_t j0, int32_t j1,
                                                const uint8_t* cooling, uint8_t* scrolled,
                                                uint8_t* copied) {
    int32_t j = j0;
    if (w < 64) return j;
    target -= w;
    if (copyBack) copied -= w;
    const __m512i zero = _mm512_setzero_si512();
    for (; j + 64 <= j1; j += 64) {
        const __m512i up = _mm512_loadu_si512(source + j - w);
        const __m512i down = _mm512_loadu_si512(source + j + w);
        const __m512i left = _mm512_loadu_si512(source + j - 1);
        const __m512i right = _mm512_loadu_si512(source + j + 1);
        const __m512i sumLow = _mm512_add_epi16(
            _mm512_add_epi16(_mm512_unpacklo_epi8(up, zero), _mm512_unpacklo_epi8(down, zero)),
            _mm512_add_epi16(_mm512_unpacklo_epi8(left, zero), _mm512_unpacklo_epi8(right, zero)));
        const __m512i sumHigh = _mm512_add_epi16(
            _mm512_add_epi16(_mm512_unpackhi_epi8(up, zero), _mm512_unpackhi_epi8(down, zero)),
            _mm512_add_epi16(_mm512_unpackhi_epi8(left, zero), _mm512_unpackhi_epi8(right, zero)));
        // Unpacking and packing both work within 16-byte lanes, so the
        // cells come back in order.
        const __m512i quarter =
            _mm512_packus_epi16(_mm512_srli_epi16(sumLow, 2), _mm512_srli_epi16(sumHigh, 2));
        const __m512i cool = _mm512_loadu_si512(cooling + j - j0);
        if (scroll) _mm512_storeu_si512(scrolled + j - j0, cool);
        const __m512i heat = _mm512_subs_epu8(quarter, cool);
        _mm512_storeu_si512(target + j, heat);
        if (copyBack) _mm512_storeu_si512(copied + j, heat);
    }
    _mm256_zeroupper();
    return j;
}
#endif

// Cells j0 to j1 - 1, cell j cooled by cooling[j - j0]. With scroll, each
// cooling byte is also stored to scrolled[j - j0], which may lie inside the
// cooling bytes one row back: each byte is read before the pass writes over it.
// With copyBack, the new heat also goes back into source, at the place in its
// own buffer that it takes in target: source cell j - w is read last by cell
// j itself (every other reader comes earlier), so nothing later sees the
// value replaced.
template <bool scroll, bool copyBack = false>
void propagateCells(VectorPath path, const uint8_t* source, uint8_t* __restrict target, int32_t w,
                    int32_t j0, int32_t j1, const uint8_t* cooling, uint8_t* scrolled,
                    uint8_t* copied = nullptr) {
    int32_t j = j0;
#if defined(PYRELUME_AVX512)
    if (path == VectorPath::avx512) {
        j = propagateCellsWide<scroll, copyBack>(source, target, w, j0, j1, cooling, scrolled,
                                                 copied);
    }
#else
    (void)path;
#endif
    target -= w;  // one row above the source cell
    if (copyBack) copied -= w;
#if defined(__SSE2__)
    // Sixteen cells at a time; the sum of four bytes needs 16-bit lanes, the
    // quarter of it fits a byte again, and the saturating subtraction is the
    // clamp at 0.
    const __m128i zero = _mm_setzero_si128();
    for (; j + 16 <= j1; j += 16) {
        const __m128i up = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + j - w));
        const __m128i down = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + j + w));
        const __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + j - 1));
        const __m128i right = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + j + 1));
        const __m128i sumLow = _mm_add_epi16(
            _mm_add_epi16(_mm_unpacklo_epi8(up, zero), _mm_unpacklo_epi8(down, zero)),
            _mm_add_epi16(_mm_unpacklo_epi8(left, zero), _mm_unpacklo_epi8(right, zero)));
        const __m128i sumHigh = _mm_add_epi16(
            _mm_add_epi16(_mm_unpackhi_epi8(up, zero), _mm_unpackhi_epi8(down, zero)),
            _mm_add_epi16(_mm_unpackhi_epi8(left, zero), _mm_unpackhi_epi8(right, zero)));
        const __m128i quarter =
            _mm_packus_epi16(_mm_srli_epi16(sumLow, 2), _mm_srli_epi16(sumHigh, 2));
        const __m128i cool = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cooling + j - j0));
        if (scroll) _mm_storeu_si128(reinterpret_cast<__m128i*>(scrolled + j - j0), cool);
        const __m128i heat = _mm_subs_epu8(quarter, cool);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + j), heat);
        if (copyBack) _mm_storeu_si128(reinterpret_cast<__m128i*>(copied + j), heat);
    }
#endif
    for (; j < j1; ++j) {
        const uint8_t cool = cooling[j - j0];
        if (scroll) scrolled[j - j0] = cool;
        target[j] = cooled(source[j - w], source[j + w], source[j - 1], source[j + 1], cool);
        if (copyBack) copied[j] = target[j];
    }
}

}  // namespace

void FireState::propagateHeat() {
    propagateCells<false>(vectorPath, heatARows, heatBRows, width, 0, width * height, coolingMap, nullptr);
}

void FireState::scrollCoolingAndPropagateHeat(bool copyBack) {
    // As scrollCoolingMap then propagateHeat, in one pass over the cooling
    // map: row r + 1 cools row r and moves up to it, and the first row, kept
    // aside, cools the last.
    uint8_t firstRow[maxFireWidth];
    const int32_t w = width;
    const int32_t moved = w * (height - 1);
    std::memcpy(firstRow, coolingMap, static_cast<size_t>(w));
    uint8_t* const a = heatARows;
    if (!copyBack) {
        propagateCells<true>(vectorPath, a, heatBRows, w, 0, moved, coolingMap + w, coolingMap);
        propagateCells<true>(vectorPath, a, heatBRows, w, moved, w * height, firstRow, coolingMap + moved);
        return;
    }
    // Row -1 of heatB, written by the cells of row 0, has no place in rows 0
    // to H - 1 of heatA.
    propagateCells<true>(vectorPath, a, heatBRows, w, 0, w, coolingMap + w, coolingMap);
    propagateCells<true, true>(vectorPath, a, heatBRows, w, w, moved, coolingMap + 2 * w, coolingMap + w, a);
    propagateCells<true, true>(vectorPath, a, heatBRows, w, moved, w * height, firstRow, coolingMap + moved,
                               a);
}
