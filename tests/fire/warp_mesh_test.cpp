// The warp mesh: relaxation (one spring kick, damping, fixed border) and
// the warp of heatB into heatA (exact copy on the grid, sample positions,
// clamping to the buffer).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "fixtures/fire_fixture.h"

namespace {

using firetest::fireSettings;
using firetest::makeFire;

MeshVertex& vertex(FireState& fire, int32_t c, int32_t r) { return fire.mesh[meshRows * c + r]; }

void layGrid(FireState& fire) {
    for (int32_t c = 0; c < meshColumns; ++c) {
        for (int32_t r = 0; r < meshRows; ++r) {
            vertex(fire, c, r) = MeshVertex{static_cast<float>(c * fire.cellSize),
                                            static_cast<float>(r * fire.cellSize), 0.0f, 0.0f};
        }
    }
}

void fillPseudoRandom(uint8_t* bytes, size_t count, uint32_t seed) {
    lcg::srand(seed);
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(lcg::rand() >> 4);
}

int32_t lastHeatRow(const FireState& fire) { return fire.height + 2 * fire.cellSize - 3; }

uint8_t heatB(const FireState& fire, int32_t x, int32_t y) {
    return fire.heatBRows[static_cast<std::ptrdiff_t>(y) * fire.width + x];
}

uint8_t heatA(const FireState& fire, int32_t x, int32_t y) {
    return fire.heatARows[static_cast<std::ptrdiff_t>(y) * fire.width + x];
}

// The walk of one cell sample by sample, written plainly: edges and rows by
// repeated addition in double, steps rounded to float, samples held to the
// buffer and truncated. Records, for each pixel of heatA it fills, the
// index in heatB (both whole buffers, spare rows included) that it reads.
void plainWarpCell(const FireState& fire, int32_t a, int32_t b, std::vector<int32_t>& sources) {
    const int32_t s = fire.cellSize, w = fire.width;
    const MeshVertex& tl = fire.mesh[meshRows * a + b];
    const MeshVertex& tr = fire.mesh[meshRows * (a + 1) + b];
    const MeshVertex& bl = fire.mesh[meshRows * a + b + 1];
    const MeshVertex& br = fire.mesh[meshRows * (a + 1) + b + 1];
    const float sf = static_cast<float>(s);
    const float dlx = (bl.x - tl.x) / sf, dly = (bl.y - tl.y) / sf;
    const float drx = (br.x - tr.x) / sf, dry = (br.y - tr.y) / sf;
    double lx = tl.x, ly = tl.y, rx = tr.x, ry = tr.y;
    const int32_t rowZero = 2 * w;
    for (int32_t t = 0; t < s; ++t) {
        const float dpx = static_cast<float>((rx - lx) / s),
                    dpy = static_cast<float>((ry - ly) / s);
        double px = lx, py = ly;
        for (int32_t u = 0; u < s; ++u) {
            const int32_t column = static_cast<int32_t>(std::min(std::max(px, 0.0), w - 1.0));
            const int32_t row = static_cast<int32_t>(
                std::min(std::max(py, -2.0), static_cast<double>(lastHeatRow(fire))));
            sources[rowZero + (b * s + t) * w + a * s + u] = rowZero + row * w + column;
            px += dpx;
            py += dpy;
        }
        lx += dlx;
        ly += dly;
        rx += drx;
        ry += dry;
    }
}

// For each byte of heatA, the byte of heatB that warpHeat copies into it, or
// -1 where it leaves heatA alone.
std::vector<int32_t> plainWarpSources(const FireState& fire) {
    std::vector<int32_t> sources(static_cast<size_t>(fire.heatBufferBytes()), -1);
    for (int32_t b = 0; b < meshRows - 1; ++b) {
        for (int32_t a = 0; a < meshColumns - 1; ++a) plainWarpCell(fire, a, b, sources);
    }
    return sources;
}

// Moves every interior vertex by up to spread pixels on each axis.
void rippleMesh(FireState& fire, float spread, uint32_t seed) {
    lcg::srand(seed);
    for (int32_t col = 1; col < meshColumns - 1; ++col) {
        for (int32_t r = 1; r < meshRows - 1; ++r) {
            MeshVertex& v = vertex(fire, col, r);
            v.x += spread * (static_cast<float>(lcg::rand()) / 16383.5f - 1.0f);
            v.y += spread * (static_cast<float>(lcg::rand()) / 16383.5f - 1.0f);
        }
    }
}

TEST(WarpHeat, OnTheGridIsAnExactCopyOfTheCoveredBlock) {
    for (int32_t fireRes : {0, 1, 2}) {
        SCOPED_TRACE(fireRes);
        auto fire = makeFire(fireSettings(fireRes));
        const int32_t w = fire->width, s = fire->cellSize;
        layGrid(*fire);
        fillPseudoRandom(fire->heatB, static_cast<size_t>(fire->heatBufferBytes()), 3);
        std::memset(fire->heatA, 0xab, static_cast<size_t>(fire->heatBufferBytes()));
        fire->warpHeat();
        for (int32_t y = -2; y <= lastHeatRow(*fire); ++y) {
            for (int32_t x = 0; x < w; ++x) {
                const bool covered = y >= 0 && y < 12 * s && x < 10 * s;
                ASSERT_EQ(heatA(*fire, x, y), covered ? heatB(*fire, x, y) : 0xab) << x << "," << y;
            }
        }
    }
}

TEST(WarpCell, SamplePositionsTruncateAndHoldToTheBuffer) {
    struct Case {
        float x, y;      // the cell's top-left corner: its first sample
        int32_t column;  // the pixel of heatB it reads; row -1000 means last row
        int32_t row;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {3.99f, 7.0f, 3, 7},  {-0.5f, 5.0f, 0, 5},      {5.0f, -0.5f, 5, 0},
        {-0.5f, -0.5f, 0, 0}, {2.0f, -1.5f, 2, -1},     {-40.0f, -40.0f, 0, -2},
        {nan, nan, 0, -2},    {1e9f, 1e9f, 127, -1000}, {200.0f, 3.5f, 127, 3},
        {-1e30f, 7.9f, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        auto fire = makeFire(fireSettings(0));
        layGrid(*fire);
        fillPseudoRandom(fire->heatB, static_cast<size_t>(fire->heatBufferBytes()), 5);
        vertex(*fire, 0, 0).x = c.x;
        vertex(*fire, 0, 0).y = c.y;
        fire->warpCell(0, 0);
        const int32_t row = c.row == -1000 ? lastHeatRow(*fire) : c.row;
        EXPECT_EQ(heatA(*fire, 0, 0), heatB(*fire, c.column, row));
    }
}

// A cold field with hot patches, as a burning fire has: rectangles of up to
// 40x40 noisy pixels, some a single pixel wide or tall, at random places.
void fillPatches(uint8_t* bytes, int32_t width, int32_t rows, uint32_t seed) {
    std::memset(bytes, 0, static_cast<size_t>(width) * rows);
    lcg::srand(seed);
    for (int patch = 0; patch < 60; ++patch) {
        const int32_t x0 = lcg::rand() % width, y0 = lcg::rand() % rows;
        const int32_t x1 = std::min(width, x0 + 1 + lcg::rand() % 40);
        const int32_t y1 = std::min(rows, y0 + 1 + lcg::rand() % 40);
        for (int32_t y = y0; y < y1; ++y) {
            for (int32_t x = x0; x < x1; ++x) {
                bytes[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(lcg::rand() >> 7);
            }
        }
    }
}

// The warp walks four rows at a time, skips the clamps where a cell cannot
// leave the buffer and clears blocks whose source is cold; the plain walk
// must give the same bytes, for a rippled mesh and for one thrown far out,
// over noise and over a cold field with hot patches.
void checkAgainstThePlainWalk() {
    struct Case {
        int32_t fireRes;
        float spread;  // largest offset of an interior vertex from the grid
        bool patches;  // a cold field with hot patches rather than noise
    };
    const Case cases[] = {{0, 3.0f, false},    {1, 23.0f, false}, {2, 49.0f, false},
                          {0, 400.0f, false},  {2, 2000.0f, false}, {0, 3.0f, true},
                          {1, 23.0f, true},    {2, 49.0f, true},  {1, 400.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fireRes << " spread " << c.spread
                                        << (c.patches ? " patches" : ""));
        auto fire = makeFire(fireSettings(c.fireRes));
        if (c.patches) {
            fillPatches(fire->heatB, fire->width, fire->heatBufferBytes() / fire->width, 9);
        } else {
            fillPseudoRandom(fire->heatB, static_cast<size_t>(fire->heatBufferBytes()), 9);
        }
        rippleMesh(*fire, c.spread, 77);
        // Not 0, so that a cold block left unwritten shows.
        std::memset(fire->heatA, 0xab, static_cast<size_t>(fire->heatBufferBytes()));
        std::vector<uint8_t> expected(fire->heatA, fire->heatA + fire->heatBufferBytes());
        const std::vector<int32_t> sources = plainWarpSources(*fire);
        for (size_t i = 0; i < sources.size(); ++i) {
            if (sources[i] >= 0) expected[i] = fire->heatB[sources[i]];
        }
        fire->warpHeat();
        ASSERT_EQ(0, std::memcmp(expected.data(), fire->heatA, expected.size()));
    }
}

TEST(WarpCell, MatchesThePlainWalk) {
    firetest::onEachVectorPath([](const char* path) {
        SCOPED_TRACE(path);
        checkAgainstThePlainWalk();
    });
}

// A block whose samples can only meet one value is filled without sampling;
// a single hot pixel anywhere in heatB must still land exactly on the pixels
// of heatA that the plain walk reads it into, and nowhere else.
void checkOneHotPixelAtATime() {
    struct Case {
        float spread;
        uint8_t background;
    };
    const Case cases[] = {{3.0f, 0}, {10.0f, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "spread " << c.spread);
        auto fire = makeFire(fireSettings(0));
        rippleMesh(*fire, c.spread, 78);
        const size_t bytes = static_cast<size_t>(fire->heatBufferBytes());
        const std::vector<int32_t> sources = plainWarpSources(*fire);
        std::vector<std::vector<size_t>> readersOf(bytes);
        std::vector<uint8_t> cold(bytes, 0xab);
        for (size_t i = 0; i < bytes; ++i) {
            if (sources[i] < 0) continue;
            readersOf[static_cast<size_t>(sources[i])].push_back(i);
            cold[i] = c.background;
        }
        std::memset(fire->heatB, c.background, bytes);
        std::memset(fire->heatA, 0xab, bytes);
        for (size_t hot = 0; hot < bytes; ++hot) {
            fire->heatB[hot] = 200;
            fire->warpHeat();
            // Its readers are checked and cooled again, so heatA must then be
            // the cold warp everywhere.
            for (size_t i : readersOf[hot]) {
                ASSERT_EQ(fire->heatA[i], 200) << "hot byte " << hot << " reader " << i;
                fire->heatA[i] = c.background;
            }
            ASSERT_EQ(0, std::memcmp(cold.data(), fire->heatA, bytes)) << "hot byte " << hot;
            fire->heatB[hot] = c.background;
        }
    }
}

TEST(WarpCell, OneHotPixelLandsWhereThePlainWalkReadsIt) {
    firetest::onEachVectorPath([](const char* path) {
        SCOPED_TRACE(path);
        checkOneHotPixelAtATime();
    });
}

TEST(RelaxMesh, OneSpringKickMovesTheNeighbourThenDamps) {
    auto fire = makeFire(fireSettings(0));  // S = 12
    layGrid(*fire);
    // Diagonal springs exactly at rest on the grid, so only the springs of
    // the displaced vertex pull.
    fire->springRest[4] = std::sqrt(144.0f + 144.0f);
    vertex(*fire, 5, 5).x = 61.0f;  // one pixel right of its grid position
    fire->relaxMesh();
    // Centre (5, 5), neighbour (6, 5): dx = 11, dist 11, f = 12 - 11 = 1.
    const float kick = 1.0f * 11.0f * 0.001f;
    const MeshVertex& n = vertex(*fire, 6, 5);
    EXPECT_EQ(n.x, 72.0f + kick);
    EXPECT_EQ(n.y, 60.0f);
    EXPECT_EQ(n.vx, static_cast<float>(static_cast<double>(kick) * 0.9998));
    EXPECT_EQ(n.vy, 0.0f);
    // Vertices out of the displaced one's reach keep still.
    EXPECT_EQ(vertex(*fire, 8, 5).x, 96.0f);
    EXPECT_EQ(vertex(*fire, 8, 5).vx, 0.0f);
    // On the other side the stretched spring pulls its neighbour along:
    // dx = -13, f = 12 - 13 = -1.
    const float pull = -1.0f * -13.0f * 0.001f;
    EXPECT_EQ(vertex(*fire, 4, 5).x, 48.0f + pull);
    EXPECT_EQ(vertex(*fire, 4, 5).vx, static_cast<float>(static_cast<double>(pull) * 0.9998));
}

TEST(RelaxMesh, BorderStaysOnTheGridAndTheRippleSettles) {
    for (int32_t fireRes : {0, 1, 2}) {
        SCOPED_TRACE(fireRes);
        auto fire = makeFire(fireSettings(fireRes));
        const float s = static_cast<float>(fire->cellSize);
        for (int i = 0; i < 6000; ++i) fire->relaxMesh();
        for (int32_t c = 0; c < meshColumns; ++c) {
            for (int32_t r = 0; r < meshRows; ++r) {
                const MeshVertex& v = vertex(*fire, c, r);
                const float gx = static_cast<float>(c) * s, gy = static_cast<float>(r) * s;
                const bool border = c == 0 || r == 0 || c == meshColumns - 1 || r == meshRows - 1;
                if (border) {
                    ASSERT_EQ(v.x, gx);
                    ASSERT_EQ(v.y, gy);
                } else {
                    // Well within the S - 1 pixels that keep the warp inside the buffer.
                    ASSERT_LT(std::fabs(v.x - gx), 5.0f) << c << "," << r;
                    ASSERT_LT(std::fabs(v.y - gy), 5.0f) << c << "," << r;
                }
            }
        }
    }
}

}  // namespace
