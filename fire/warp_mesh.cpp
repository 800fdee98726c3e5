// The warp on the steps between relaxations: a resampling of heatB into
// heatA through the mesh, block by block, with cold blocks cleared.
#include <cstddef>
#include <cstring>

#include "fire/fire_state.h"
#include "fire/warp_cold_cells.h"
#include "fire/warp_samples.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using namespace warp;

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


// The rows and columns of heatB that the samples of fire's warp may take.
SampleBounds sampleBoundsOf(const FireState& fire) {
    return SampleBounds{fire.width - 1.0, -2.0,
                        static_cast<double>(fire.height + 2 * fire.cellSize - 3)};
}

// The s rows of a block whose top corners are topLeft and topRight, each
// with its own start and end, out at the block's first pixel: the edges are
// walked by repeated addition, row after row. The steps along the rows are
// worked out later, only for rows that are sampled.
void walkEdges(const MeshVertex& topLeft, const MeshVertex& topRight,
               const MeshVertex& bottomLeft, const MeshVertex& bottomRight, int32_t s,
               uint8_t* out, int32_t w, SampleRow* rows) {
    const float sizeF = static_cast<float>(s);
    const float leftStepX = (bottomLeft.x - topLeft.x) / sizeF;
    const float leftStepY = (bottomLeft.y - topLeft.y) / sizeF;
    const float rightStepX = (bottomRight.x - topRight.x) / sizeF;
    const float rightStepY = (bottomRight.y - topRight.y) / sizeF;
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
}

// Mesh cell (a, b)'s block of heatA, sampled from heatB; zeroBits, when
// given, must describe heatB as it is.
void warpBlock(FireState& fire, int32_t a, int32_t b, const ZeroBits* zeroBits) {
    const int32_t s = fire.cellSize;
    const bool inMesh = a >= 0 && a < meshColumns - 1 && b >= 0 && b < meshRows - 1;
    if (!fire.ready() || !inMesh || s <= 0 || s > maxCellSize) return;
    const int32_t w = fire.width;
    MeshVertex* const mesh = fire.mesh;
    const MeshVertex& topLeft = meshVertexAt(mesh, a, b);
    const MeshVertex& topRight = meshVertexAt(mesh, a + 1, b);
    const MeshVertex& bottomLeft = meshVertexAt(mesh, a, b + 1);
    const MeshVertex& bottomRight = meshVertexAt(mesh, a + 1, b + 1);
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

    SampleRow rows[maxCellSize];
    walkEdges(topLeft, topRight, bottomLeft, bottomRight, s, out, w, rows);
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
