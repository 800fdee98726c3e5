// Heat rises: every cell of heatA, averaged over its four neighbours and
// cooled by the noise, lands one row higher in heatB.
//
// Indices run linearly over the rows, so the left neighbour of column 0 is
// the last cell of the row above; that is how the fire is meant to spread,
// and it lets one flat loop cover the whole field.
#include "fire/fire_state.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

inline uint8_t cooled(int32_t up, int32_t down, int32_t left, int32_t right, int32_t cooling) {
    const int32_t v = ((up + down + left + right) >> 2) - cooling;
    return static_cast<uint8_t>(v < 0 ? 0 : v);
}

}  // namespace

void FireState::propagateHeat() {
    const int32_t w = width;
    const int32_t count = width * height;
    const uint8_t* __restrict source = heatARows;
    const uint8_t* __restrict cooling = coolingMap;
    uint8_t* __restrict target = heatBRows - w;  // one row above the source cell
    int32_t j = 0;
#if defined(__SSE2__)
    // Sixteen cells at a time; the sum of four bytes needs 16-bit lanes, the
    // quarter of it fits a byte again, and the saturating subtraction is the
    // clamp at 0.
    const __m128i zero = _mm_setzero_si128();
    for (; j + 16 <= count; j += 16) {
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
        const __m128i cool = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cooling + j));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + j), _mm_subs_epu8(quarter, cool));
    }
#endif
    for (; j < count; ++j) {
        target[j] = cooled(source[j - w], source[j + w], source[j - 1], source[j + 1], cooling[j]);
    }
}
