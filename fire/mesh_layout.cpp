// The warp mesh's starting shape: a smooth ripple of a few pixels on the
// interior vertices, the same every run (no random draws) and on every build
// (sines and cosines of our own, not the C library's).
#include "fire/fire_state.h"
#include "fire/fire_trig.h"

void FireState::layoutMesh() {
    // The increments are single-precision constants; the sums stay double.
    double p0 = 0.0, p1 = 0.0, p2 = 0.0, p3 = 0.0;
    for (int r = 0; r < meshRows; ++r) {
        for (int c = 0; c < meshColumns; ++c) {
            p0 += static_cast<double>(0.087f);
            p1 += static_cast<double>(0.085f);
            p2 += static_cast<double>(0.083f);
            p3 += static_cast<double>(0.081f);
            MeshVertex& vertex = meshVertexAt(mesh, c, r);
            const double gridX = static_cast<double>(c) * cellSize;
            const double gridY = static_cast<double>(r) * cellSize;
            const bool border = c == 0 || c == meshColumns - 1 || r == 0 || r == meshRows - 1;
            if (border) {
                vertex.x = static_cast<float>(gridX);
                vertex.y = static_cast<float>(gridY);
            } else {
                using firetrig::cosine;
                using firetrig::sine;
                vertex.x = static_cast<float>(gridX + sine(p1 - c) + sine(p3 - r) + cosine(r + p1) -
                                              cosine(c + p3));
                vertex.y = static_cast<float>(gridY + sine(p0 - r) + cosine(r + p0) + sine(p2 - c) -
                                              cosine(c + p2));
            }
            vertex.vx = 0.0f;
            vertex.vy = 0.0f;
        }
    }
}
