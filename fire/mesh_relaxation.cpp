// The warp mesh's relaxation, on alternate steps: one damped step of the
// springs between each interior vertex and its eight neighbours.
#include <cmath>

#include "fire/fire_state.h"

void FireState::relaxMesh() {
    // Phase 1: each spring around an interior centre kicks the neighbour only.
    for (int32_t r = 1; r < meshRows - 1; ++r) {
        for (int32_t c = 1; c < meshColumns - 1; ++c) {
            const MeshVertex& centre = meshVertexAt(mesh, c, r);
            for (int32_t dr = -1; dr <= 1; ++dr) {
                for (int32_t dc = -1; dc <= 1; ++dc) {
                    if (dr == 0 && dc == 0) continue;
                    MeshVertex& neighbour = meshVertexAt(mesh, c + dc, r + dr);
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
            MeshVertex& vertex = meshVertexAt(mesh, c, r);
            vertex.x += vertex.vx;
            vertex.y += vertex.vy;
            vertex.vx = static_cast<float>(static_cast<double>(vertex.vx) * 0.9998);
            vertex.vy = static_cast<float>(static_cast<double>(vertex.vy) * 0.9998);
        }
    }
}
