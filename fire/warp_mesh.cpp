// The warp mesh at work: one damped spring relaxation on alternate steps,
// and on the others a resampling of heatB into heatA through the mesh.
//
// Arithmetic follows the operand types, as a plain expression would with
// SSE2 floats: float with float stays float, anything with a double is done
// in double and rounded once where it lands.
#include <cmath>
#include <cstddef>
#include <cstring>

#include "fire/avx512.h"
#include "fire/fire_state.h"
#include "fire/vector_paths.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

inline MeshVertex& vertexAt(MeshVertex* mesh, int32_t column, int32_t row) {
    return mesh[meshRows * column + row];
}

// The rows and columns of heatB a sample may take (columns from 0).
struct SampleBounds {
    double lastColumn, firstRow, lastRow;
};

// Every sample of a row lies between the row's first sample and the end of
// the row, up to rounding far below a pixel; with both half a pixel inside
// the buffer, truncation alone keeps every sample of the row inside, and the
// clamps can be skipped.
bool pointInside(const SampleBounds& bounds, double x, double y) {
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
bool allInside(const SampleBounds& bounds, const double (&xs)[4], const double (&ys)[4]) {
    for (int i = 0; i < 4; ++i) {
        if (!pointInside(bounds, xs[i], ys[i])) return false;
    }
    return true;
}

SampleBox boxAround(const SampleRow& first, const SampleRow& last) {
    return boxOf({first.x, first.endX, last.x, last.endX},
                 {first.y, first.endY, last.y, last.endY});
}

#if defined(PYRELUME_AVX512)
// The words of a row's whole groups of 64 bytes, word k at words[k * stride],
// each bit set where its byte is 0; returns the bytes done.
PYRELUME_AVX512_CODE int32_t zeroWordsWide(const uint8_t* bytes, int32_t w, uint64_t* words,
                                           int32_t stride) {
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

// Rows of a block all set to 0, with wide stores, since a call per short
// row costs more than the stores.
void clearRows(uint8_t* first, int32_t w, int32_t count, int32_t s) {
    for (int32_t t = 0; t < count; ++t) {
        uint8_t* out = first + static_cast<std::ptrdiff_t>(t) * w;
#if defined(__SSE2__)
        if (s >= 16) {
            const __m128i zero = _mm_setzero_si128();
            for (int32_t i = 0; i + 16 < s; i += 16) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), zero);
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + s - 16), zero);
            continue;
        }
#endif
        if (s < 8) {
            std::memset(out, 0, static_cast<size_t>(s));
            continue;
        }
        const uint64_t zero = 0;
        for (int32_t i = 0; i + 8 < s; i += 8) std::memcpy(out + i, &zero, 8);
        std::memcpy(out + s - 8, &zero, 8);
    }
}

// The rows of a block four at a time; where the buffer around the rows of a
// block inside it is cold, they are cleared without sampling.
template <bool clamped>
void sampleBlock(SampleRow* rows, int32_t s, const uint8_t* heatB, int32_t w,
                 const SampleBounds& bounds, const ColdGroups& coldGroups) {
    const double size = s;
    for (int32_t t = 0; t < s; t += 4) {
        const int32_t count = s - t < 4 ? s - t : 4;
        if (!clamped && coldGroups.cold(boxAround(rows[t], rows[t + count - 1]), bounds)) {
            clearRows(rows[t].out, w, count, s);
            continue;
        }
        // Two divisions per row: skipped for cleared rows, they would cost
        // more than clearing them.
        for (int32_t k = t; k < t + count; ++k) {
            rows[k].stepX = static_cast<float>((rows[k].endX - rows[k].x) / size);
            rows[k].stepY = static_cast<float>((rows[k].endY - rows[k].y) / size);
        }
        if (count < 4) {
            for (int32_t k = t; k < t + count; ++k) {
                sampleRow<clamped>(rows[k], s, heatB, w, bounds);
            }
        } else {
#if defined(__SSE2__)
            if (!clamped) {
                sampleFourRowsInside(rows + t, s, heatB, w);
                continue;
            }
#endif
            sampleFourRows<clamped>(rows + t, s, heatB, w, bounds);
        }
    }
}

}  // namespace

void FireState::relaxMesh() {
    // Phase 1: each spring around an interior centre kicks the neighbour only.
    for (int32_t r = 1; r < meshRows - 1; ++r) {
        for (int32_t c = 1; c < meshColumns - 1; ++c) {
            const MeshVertex& centre = vertexAt(mesh, c, r);
            for (int32_t dr = -1; dr <= 1; ++dr) {
                for (int32_t dc = -1; dc <= 1; ++dc) {
                    if (dr == 0 && dc == 0) continue;
                    MeshVertex& neighbour = vertexAt(mesh, c + dc, r + dr);
                    const float dx = neighbour.x - centre.x;
                    const float dy = neighbour.y - centre.y;
                    const float dist = std::sqrt(dx * dx + dy * dy);
                    const int32_t restIndex = 3 * (dc < 0 ? -dc : dc) + (dr < 0 ? -dr : dr);
                    const float f = springRest[restIndex] - dist;
                    neighbour.vx += f * dx * 0.001f;
                    neighbour.vy += f * dy * 0.001f;
                }
            }
        }
    }
    // Phase 2: interior vertices move by their velocity, which then decays.
    for (int32_t r = 1; r < meshRows - 1; ++r) {
        for (int32_t c = 1; c < meshColumns - 1; ++c) {
            MeshVertex& vertex = vertexAt(mesh, c, r);
            vertex.x += vertex.vx;
            vertex.y += vertex.vy;
            vertex.vx = static_cast<float>(static_cast<double>(vertex.vx) * 0.9998);
            vertex.vy = static_cast<float>(static_cast<double>(vertex.vy) * 0.9998);
        }
    }
}

namespace {

// The rows and columns of heatB that the samples of fire's warp may take.
SampleBounds sampleBoundsOf(const FireState& fire) {
    return SampleBounds{fire.width - 1.0, -2.0,
                        static_cast<double>(fire.height + 2 * fire.cellSize - 3)};
}

// Mesh cell (a, b)'s block of heatA, sampled from heatB; zeroBits, when
// given, must describe heatB as it is.
void warpBlock(FireState& fire, int32_t a, int32_t b, const ZeroBits* zeroBits) {
    const int32_t s = fire.cellSize;
    const bool inMesh = a >= 0 && a < meshColumns - 1 && b >= 0 && b < meshRows - 1;
    if (!fire.ready() || !inMesh || s <= 0 || s > maxCellSize) return;
    const int32_t w = fire.width;
    MeshVertex* const mesh = fire.mesh;
    const MeshVertex& topLeft = vertexAt(mesh, a, b);
    const MeshVertex& topRight = vertexAt(mesh, a + 1, b);
    const MeshVertex& bottomLeft = vertexAt(mesh, a, b + 1);
    const MeshVertex& bottomRight = vertexAt(mesh, a + 1, b + 1);
    const float sizeF = static_cast<float>(s);
    const float leftStepX = (bottomLeft.x - topLeft.x) / sizeF;
    const float leftStepY = (bottomLeft.y - topLeft.y) / sizeF;
    const float rightStepX = (bottomRight.x - topRight.x) / sizeF;
    const float rightStepY = (bottomRight.y - topRight.y) / sizeF;

    const SampleBounds bounds = sampleBoundsOf(fire);
    uint8_t* const out = fire.heatARows + static_cast<std::ptrdiff_t>(b * s) * w + a * s;

    // The rows lie within the mesh cell, the last one a step short of its
    // bottom corners; a cold cell is cleared before its edges are walked.
    const double cornerXs[4] = {topLeft.x, topRight.x, bottomLeft.x, bottomRight.x};
    const double cornerYs[4] = {topLeft.y, topRight.y, bottomLeft.y, bottomRight.y};
    const bool cellInside = allInside(bounds, cornerXs, cornerYs);
    const SampleBox cell = boxOf(cornerXs, cornerYs);
    const PixelBox cellPixels = cellInside ? pixelsAround(cell, bounds) : PixelBox{};
    if (cellInside && zeroBits && zeroBits->allZero(cellPixels)) {
        clearRows(out, w, s, s);
        return;
    }

    // The rows of the block, each with its own start and end; the edges are
    // walked by repeated addition, row after row. The steps along the rows
    // are worked out only for rows that are sampled.
    SampleRow rows[maxCellSize];
    double leftX = topLeft.x, leftY = topLeft.y;
    double rightX = topRight.x, rightY = topRight.y;
    for (int32_t t = 0; t < s; ++t) {
        SampleRow& row = rows[t];
        row.x = leftX;
        row.y = leftY;
        row.endX = rightX;
        row.endY = rightY;
        row.out = out + static_cast<std::ptrdiff_t>(t) * w;
        leftX += leftStepX;
        leftY += leftStepY;
        rightX += rightStepX;
        rightY += rightStepY;
    }
    // The edges are monotone (see boxAround): with their ends inside, the
    // whole block is; NaN or infinity on an edge reaches its end.
    const SampleRow& first = rows[0];
    const SampleRow& last = rows[s - 1];
    const bool inside = allInside(bounds, {first.x, first.endX, last.x, last.endX},
                                  {first.y, first.endY, last.y, last.endY});
    const uint8_t* const heatB = fire.heatBRows;
    if (inside) {
        const ColdGroups coldGroups(zeroBits, cellInside ? &cellPixels : nullptr);
        sampleBlock<false>(rows, s, heatB, w, bounds, coldGroups);
    } else {
        sampleBlock<true>(rows, s, heatB, w, bounds, ColdGroups(nullptr, nullptr));
    }
}

}  // namespace

void FireState::warpHeat() {
    if (!ready() || cellSize <= 0 || cellSize > maxCellSize) return;
    ZeroBits zeroBits;
    const bool described = zeroBits.build(vectorPath, heatBRows, width, sampleBoundsOf(*this));
    for (int32_t b = 0; b < meshRows - 1; ++b) {
        for (int32_t a = 0; a < meshColumns - 1; ++a) {
            warpBlock(*this, a, b, described ? &zeroBits : nullptr);
        }
    }
}

void FireState::warpCell(int32_t a, int32_t b) {
    if (!ready() || cellSize <= 0 || cellSize > maxCellSize) return;
    ZeroBits zeroBits;
    const bool described = zeroBits.build(vectorPath, heatBRows, width, sampleBoundsOf(*this));
    warpBlock(*this, a, b, described ? &zeroBits : nullptr);
}
