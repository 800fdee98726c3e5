// The samples of the warp: rows of positions walked through heatB by
// repeated addition, and the boxes that bound them. Only the warp
// (fire/warp_mesh.cpp) includes this; its functions are inline for it.
//
// Arithmetic follows the operand types, as a plain expression would with
// SSE2 floats: float with float stays float, anything with a double is done
// in double and rounded once where it lands.
#pragma once
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace warp {

// The rows and columns of heatB a sample may take (columns from 0).
struct SampleBounds {
    double lastColumn, firstRow, lastRow;
};

// Every sample of a row lies between the row's first sample and the end of
// the row, up to rounding far below a pixel; with both half a pixel inside
// the buffer, truncation alone keeps every sample of the row inside, and the
// clamps can be skipped.
inline bool pointInside(const SampleBounds& bounds, double x, double y) {
    return x >= -0.5 && x <= bounds.lastColumn + 0.5 && y >= bounds.firstRow - 0.5 &&
           y <= bounds.lastRow + 0.5;
}

struct SampleRow {
    double x, y;         // position of the next sample
    double endX, endY;   // one step past the last sample, on the right edge
    float stepX, stepY;  // added after each sample
    uint8_t* out;        // first pixel of the row in heatA
};

constexpr int32_t maxCellSize = 64;

// Clamped: held to the buffer, NaN on the low edge; truncation toward zero.
template <bool clamped>
inline std::ptrdiff_t sampleIndex(double x, double y, int32_t w, const SampleBounds& bounds) {
    if (clamped) {
        const double xLow = x > 0.0 ? x : 0.0;
        const double yLow = y > bounds.firstRow ? y : bounds.firstRow;
        x = xLow < bounds.lastColumn ? xLow : bounds.lastColumn;
        y = yLow < bounds.lastRow ? yLow : bounds.lastRow;
    }
    return static_cast<std::ptrdiff_t>(static_cast<int32_t>(y)) * w + static_cast<int32_t>(x);
}

// One row of a block, sample after sample.
template <bool clamped>
inline void sampleRow(const SampleRow& row, int32_t s, const uint8_t* heatB, int32_t w,
                      const SampleBounds& bounds) {
    double x = row.x, y = row.y;
    const double stepX = row.stepX, stepY = row.stepY;
    for (int32_t u = 0; u < s; ++u) {
        row.out[u] = heatB[sampleIndex<clamped>(x, y, w, bounds)];
        x += stepX;
        y += stepY;
    }
}

// Four rows walked side by side: within a row each position is the one
// before plus a step, so a single row waits on every addition; four
// independent rows keep the adder busy. Written out by hand so that the
// positions stay in registers.
template <bool clamped>
inline void sampleFourRows(const SampleRow* rows, int32_t s, const uint8_t* heatB, int32_t w,
                           const SampleBounds& bounds) {
    double x0 = rows[0].x, y0 = rows[0].y, x1 = rows[1].x, y1 = rows[1].y;
    double x2 = rows[2].x, y2 = rows[2].y, x3 = rows[3].x, y3 = rows[3].y;
    const double sx0 = rows[0].stepX, sy0 = rows[0].stepY, sx1 = rows[1].stepX, sy1 = rows[1].stepY;
    const double sx2 = rows[2].stepX, sy2 = rows[2].stepY, sx3 = rows[3].stepX, sy3 = rows[3].stepY;
    uint8_t* const out0 = rows[0].out;
    uint8_t* const out1 = rows[1].out;
    uint8_t* const out2 = rows[2].out;
    uint8_t* const out3 = rows[3].out;
    for (int32_t u = 0; u < s; ++u) {
        const uint8_t v0 = heatB[sampleIndex<clamped>(x0, y0, w, bounds)];
        const uint8_t v1 = heatB[sampleIndex<clamped>(x1, y1, w, bounds)];
        const uint8_t v2 = heatB[sampleIndex<clamped>(x2, y2, w, bounds)];
        const uint8_t v3 = heatB[sampleIndex<clamped>(x3, y3, w, bounds)];
        out0[u] = v0;
        out1[u] = v1;
        out2[u] = v2;
        out3[u] = v3;
        x0 += sx0;
        y0 += sy0;
        x1 += sx1;
        y1 += sy1;
        x2 += sx2;
        y2 += sy2;
        x3 += sx3;
        y3 += sy3;
    }
}

#if defined(__SSE2__)
// The same walk with a row's position as one pair of doubles: the packed
// addition rounds each half exactly as the scalar one, and the index
// x + y * W comes from one multiply-add of the truncated pair. Only for rows
// known to stay inside (coordinates fit 16 bits there).
inline void sampleFourRowsInside(const SampleRow* rows, int32_t s, const uint8_t* heatB,
                                 int32_t w) {
    __m128d p0 = _mm_set_pd(rows[0].y, rows[0].x), p1 = _mm_set_pd(rows[1].y, rows[1].x);
    __m128d p2 = _mm_set_pd(rows[2].y, rows[2].x), p3 = _mm_set_pd(rows[3].y, rows[3].x);
    const __m128d s0 = _mm_set_pd(rows[0].stepY, rows[0].stepX);
    const __m128d s1 = _mm_set_pd(rows[1].stepY, rows[1].stepX);
    const __m128d s2 = _mm_set_pd(rows[2].stepY, rows[2].stepX);
    const __m128d s3 = _mm_set_pd(rows[3].stepY, rows[3].stepX);
    const __m128i weights = _mm_set1_epi32((w << 16) | 1);
    uint8_t* const out0 = rows[0].out;
    uint8_t* const out1 = rows[1].out;
    uint8_t* const out2 = rows[2].out;
    uint8_t* const out3 = rows[3].out;
    const auto index = [weights](__m128d p) {
        const __m128i xy = _mm_cvttpd_epi32(p);
        return _mm_cvtsi128_si32(_mm_madd_epi16(_mm_packs_epi32(xy, xy), weights));
    };
    for (int32_t u = 0; u < s; ++u) {
        const uint8_t v0 = heatB[index(p0)];
        const uint8_t v1 = heatB[index(p1)];
        const uint8_t v2 = heatB[index(p2)];
        const uint8_t v3 = heatB[index(p3)];
        out0[u] = v0;
        out1[u] = v1;
        out2[u] = v2;
        out3[u] = v3;
        p0 = _mm_add_pd(p0, s0);
        p1 = _mm_add_pd(p1, s1);
        p2 = _mm_add_pd(p2, s2);
        p3 = _mm_add_pd(p3, s3);
    }
}
#endif

// The box around the starts and ends of rows first to last of a block. Each
// edge adds one fixed step per row, and a rounded sum never moves against
// its step, so the edges are monotone and their ends bound them.
struct SampleBox {
    double lowX, lowY, highX, highY;
};

inline SampleBox boxOf(const double (&xs)[4], const double (&ys)[4]) {
    SampleBox box{xs[0], ys[0], xs[0], ys[0]};
    for (int i = 1; i < 4; ++i) {
        box.lowX = xs[i] < box.lowX ? xs[i] : box.lowX;
        box.highX = xs[i] > box.highX ? xs[i] : box.highX;
        box.lowY = ys[i] < box.lowY ? ys[i] : box.lowY;
        box.highY = ys[i] > box.highY ? ys[i] : box.highY;
    }
    return box;
}

// Whether all four points lie inside; NaN or infinity never does, where a
// box of them could pass over it.
inline bool allInside(const SampleBounds& bounds, const double (&xs)[4], const double (&ys)[4]) {
    for (int i = 0; i < 4; ++i) {
        if (!pointInside(bounds, xs[i], ys[i])) return false;
    }
    return true;
}

inline SampleBox boxAround(const SampleRow& first, const SampleRow& last) {
    return boxOf({first.x, first.endX, last.x, last.endX},
                 {first.y, first.endY, last.y, last.endY});
}

}  // namespace warp
