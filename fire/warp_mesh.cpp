// The warp mesh at work: one damped spring relaxation on alternate steps,
// and on the others a resampling of heatB into heatA through the mesh.
//
// Arithmetic follows the operand types, as a plain expression would with
// SSE2 floats: float with float stays float, anything with a double is done
// in double and rounded once where it lands.
#include <cstddef>
#include <cmath>

#include "fire/fire_state.h"

namespace {

inline MeshVertex& vertexAt(MeshVertex* mesh, int32_t column, int32_t row) {
    return mesh[meshRows * column + row];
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

void FireState::warpHeat() {
    for (int32_t b = 0; b < meshRows - 1; ++b) {
        for (int32_t a = 0; a < meshColumns - 1; ++a) warpCell(a, b);
    }
}

void FireState::warpCell(int32_t a, int32_t b) {
    const int32_t s = cellSize;
    const int32_t w = width;
    const MeshVertex& topLeft = vertexAt(mesh, a, b);
    const MeshVertex& topRight = vertexAt(mesh, a + 1, b);
    const MeshVertex& bottomLeft = vertexAt(mesh, a, b + 1);
    const MeshVertex& bottomRight = vertexAt(mesh, a + 1, b + 1);
    const float sizeF = static_cast<float>(s);
    const double sizeD = s;
    const float leftStepX = (bottomLeft.x - topLeft.x) / sizeF;
    const float leftStepY = (bottomLeft.y - topLeft.y) / sizeF;
    const float rightStepX = (bottomRight.x - topRight.x) / sizeF;
    const float rightStepY = (bottomRight.y - topRight.y) / sizeF;

    // Samples are held to the rows and columns heatB has (the mesh could only
    // stray that far after a runaway relaxation); NaN lands on the low edge.
    const double lastColumn = w - 1;
    const double firstRow = -2.0;
    const double lastRow = height + 2 * s - 3;

    double leftX = topLeft.x, leftY = topLeft.y;
    double rightX = topRight.x, rightY = topRight.y;
    for (int32_t t = 0; t < s; ++t) {
        const float stepX = static_cast<float>((rightX - leftX) / sizeD);
        const float stepY = static_cast<float>((rightY - leftY) / sizeD);
        double x = leftX, y = leftY;
        uint8_t* out = heatARows + static_cast<std::ptrdiff_t>(b * s + t) * w + a * s;
        for (int32_t u = 0; u < s; ++u) {
            const double xLow = x > 0.0 ? x : 0.0;
            const double yLow = y > firstRow ? y : firstRow;
            const int32_t column = static_cast<int32_t>(xLow < lastColumn ? xLow : lastColumn);
            const int32_t row = static_cast<int32_t>(yLow < lastRow ? yLow : lastRow);
            out[u] = heatBRows[static_cast<std::ptrdiff_t>(row) * w + column];
            x += stepX;
            y += stepY;
        }
        leftX += leftStepX;
        leftY += leftStepY;
        rightX += rightStepX;
        rightY += rightStepY;
    }
}
