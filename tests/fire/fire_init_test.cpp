// Fire state initialisation: generator, presets, palette, cooling noise,
// buffers and mesh layout, without an OpenGL context.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "fire/fire_state.h"
#include "fire/fire_trig.h"
#include "fire/module_random.h"
#include "fixtures/fire_fixture.h"

namespace {

// The three settings that tests vary come as arguments; the other three stay at 20, 20 and 1, so
// results differ through resolution, burn style or colours alone.
ModuleSettings settingsWith(int32_t fireRes, int32_t burnStyle = 0, int32_t colours = 0) {
    return ModuleSettings{fireRes, burnStyle, colours, 20, 20, 1};
}

// The generator's state is global and init draws from it, so the seed must be set first. On return
// lcg::state stands where init left it, which the draw-count test reads. The check is an EXPECT
// because ASSERT needs a function returning void; after a failed init the caller still gets the
// object.
std::unique_ptr<FireState> initialisedFire(const ModuleSettings& settingsCopy, uint32_t seed = 1) {
    lcg::srand(seed);
    auto fire = std::make_unique<FireState>();
    EXPECT_TRUE(fire->init(settingsCopy));
    return fire;
}

bool allZero(const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

// Other expectations here rest on this sequence: the reset timer's 641 and 1067 come from the
// draws 41 and 18467. If this test fails, look at it before those.
TEST(ModuleRandom, DrawsTheClassicSequence) {
    lcg::srand(1);
    const int32_t expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int32_t value : expected) EXPECT_EQ(lcg::rand(), value);
    lcg::srand(0);
    EXPECT_EQ(lcg::rand(), 38);
    EXPECT_EQ(lcg::rand(), 7719);
}

struct PresetCase {
    int32_t fireRes;
    int32_t size;
    int32_t cellSize;
    // Entry 3 * i + j is the rest length between vertices i and j cells apart on the two axes, S *
    // sqrt(i * i + j * j). With S = 25, entry 5 (i = 1, j = 2) is 25 * sqrt(5) = 55.9017. Entry 6
    // of the smallest preset stands apart: it is held at 25.
    float springRest[9];
};

TEST(FirePresets, SelectSizeCellAndSpringLengths) {
    // Resolutions outside 0 to 2 fall back to the middle preset, so 3 and -1 expect the same
    // numbers as 1.
    const PresetCase cases[] = {
        {0, 128, 12, {0, 12, 24, 12, 16.970568f, 26.832815f, 25, 26.832815f, 33.941135f}},
        {1, 256, 25, {0, 25, 50, 25, 35.35535f, 55.9017f, 50, 55.9017f, 70.7107f}},
        {2, 512, 51, {0, 51, 102, 51, 72.124916f, 114.03947f, 102, 114.03947f, 144.24983f}},
        {3, 256, 25, {0, 25, 50, 25, 35.35535f, 55.9017f, 50, 55.9017f, 70.7107f}},
        {-1, 256, 25, {0, 25, 50, 25, 35.35535f, 55.9017f, 50, 55.9017f, 70.7107f}},
    };
    for (const PresetCase& c : cases) {
        SCOPED_TRACE(c.fireRes);
        auto fire = initialisedFire(settingsWith(c.fireRes));
        EXPECT_EQ(fire->width, c.size);
        EXPECT_EQ(fire->height, c.size);
        EXPECT_EQ(fire->cellSize, c.cellSize);
        for (int k = 0; k < 9; ++k) EXPECT_EQ(fire->springRest[k], c.springRest[k]) << k;
    }
}

TEST(FireBuffers, SizesAndRowViews) {
    struct SizeCase {
        int32_t fireRes, heat, cooling, rgba, desktopStorage;
    };
    // With S the cell size, heat takes w * (h + 2 * S) bytes: 128 * (128 + 24) = 19456. Cooling is
    // one byte a pixel and rgba four. The desktop storage is four rows of four-byte pixels larger
    // than rgba: 4 * 128 * 132 = 67584.
    const SizeCase cases[] = {{0, 19456, 16384, 65536, 67584},
                              {1, 78336, 65536, 262144, 266240},
                              {2, 314368, 262144, 1048576, 1056768}};
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.fireRes);
        auto fire = initialisedFire(settingsWith(c.fireRes));
        const int32_t w = fire->width;
        EXPECT_EQ(fire->heatBufferBytes(), c.heat);
        EXPECT_EQ(w * fire->height, c.cooling);
        EXPECT_EQ(fire->rgbaBytes(), c.rgba);
        EXPECT_EQ(fire->desktopMapStorageBytes(), c.desktopStorage);
        // Row 0 lies two rows into the buffer, so rows -2 and -1 can be addressed through the row
        // view. With h + 2 * S rows in total, the last valid row is h + 2 * S - 3.
        EXPECT_EQ(fire->heatARows, fire->heatA + 2 * w);
        EXPECT_EQ(fire->heatBRows, fire->heatB + 2 * w);
        EXPECT_EQ(fire->desktopMap, fire->desktopMapStorage + 2 * w);
    }
}

TEST(FireInit, LeavesBuffersTimersAndCountsAsDocumented) {
    auto fire = initialisedFire(settingsWith(0), 1);
    const int32_t w = fire->width, h = fire->height, s = fire->cellSize;
    // The storage is a byte pointer, so this offset is 2 * 128 = 256 bytes.
    EXPECT_EQ(fire->desktopMap - fire->desktopMapStorage, 256);

    EXPECT_TRUE(allZero(fire->heatA, static_cast<size_t>(fire->heatBufferBytes())));
    EXPECT_TRUE(allZero(fire->heatB, static_cast<size_t>((2 + 2 * s) * w)));  // rows -2 .. 2S-1
    EXPECT_TRUE(allZero(fire->heatBRows + h * w, static_cast<size_t>((2 * s - 2) * w)));  // rows H..
    // This bottom visible row is the one part of heatB that init leaves with content, between the
    // zeroed rows checked above. The step tests hold it unchanged over whole runs, so clearing it
    // here would alter the fire's lasting state.
    EXPECT_FALSE(allZero(fire->heatBRows + (h - 1) * w, static_cast<size_t>(w)));  // the ninth pass stays
    EXPECT_TRUE(allZero(fire->desktopMapStorage, static_cast<size_t>(fire->desktopMapStorageBytes())));
    EXPECT_TRUE(allZero(fire->rgbaBuffer, static_cast<size_t>(fire->rgbaBytes())));
    // 63 is the most blurWrap can write, since its one-byte sum is divided by four: 255 / 4 = 63.
    for (int32_t i = 0; i < w * h; ++i) ASSERT_LE(fire->coolingMap[i], 63) << i;

    EXPECT_EQ(fire->nextBurnerTimer, 0.5f);
    EXPECT_EQ(fire->resetTimer, 641.0f);  // 600 + first draw (41) mod 600
    EXPECT_EQ(fire->warpPhase, 0);
    EXPECT_EQ(fire->sparkCount, 0);
    EXPECT_EQ(fire->burnerCount, 0);
    EXPECT_NE(fire->fireTexture, 0u);
}

// Pins the number and order of init's draws, because an added, dropped or swapped draw shifts
// whatever the same seed produces later. Style 4 stores 1 from the draw 41, and the timer then
// gets 600 + 18467 mod 600 = 1067. Styles 0, 5 and -1 are stored as given without a draw, which
// leaves 41 for the timer and makes one draw fewer.
TEST(FireInit, DrawsStyleThenResetTimerThenFourThousandSeedDots) {
    struct DrawCase {
        int32_t burnStyle, storedStyle, draws;
        float resetTimer;
    };
    // Seed 1 draws 41 then 18467: a random style takes the first draw.
    const DrawCase cases[] = {{4, 1, 4002, 1067.0f}, {0, 0, 4001, 641.0f}, {5, 5, 4001, 641.0f},
                              {-1, -1, 4001, 641.0f}};
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.burnStyle);
        auto fire = initialisedFire(settingsWith(0, c.burnStyle), 1);
        EXPECT_EQ(fire->burnStyle, c.storedStyle);
        EXPECT_EQ(fire->resetTimer, c.resetTimer);
        // Saved before the reseeding below overwrites it. Replaying the expected number of draws
        // from the same seed must reach this very state, so one draw more or fewer anywhere in
        // init shows.
        const uint32_t after = lcg::state;
        lcg::srand(1);
        for (int i = 0; i < c.draws; ++i) lcg::rand();
        EXPECT_EQ(lcg::state, after);
    }
}

TEST(FirePalette, RampEndsForEachScheme) {
    struct PaletteCase {
        int32_t colours;
        PaletteEntry hottest;
    };
    // Schemes 1 to 3 place the same three end values in other channels while alpha stays 248.
    // Scheme numbers 4 and -1 fall back to scheme 0.
    const PaletteCase cases[] = {{0, {248, 240, 55, 248}}, {1, {55, 240, 248, 248}},
                                 {2, {240, 248, 55, 248}}, {3, {248, 55, 240, 248}},
                                 {4, {248, 240, 55, 248}}, {-1, {248, 240, 55, 248}}};
    for (const PaletteCase& c : cases) {
        SCOPED_TRACE(c.colours);
        auto fire = initialisedFire(settingsWith(0, 0, c.colours));
        const PaletteEntry& cold = fire->palette[0];
        EXPECT_EQ(cold.red + cold.green + cold.blue + cold.alpha, 0);
        // Alpha leaves zero between entries 27 and 28; the pair pins that threshold from both
        // sides.
        EXPECT_EQ(fire->palette[27].alpha, 0);
        EXPECT_EQ(fire->palette[28].alpha, 4);
        const PaletteEntry& hot = fire->palette[255];
        EXPECT_EQ(hot.red, c.hottest.red);
        EXPECT_EQ(hot.green, c.hottest.green);
        EXPECT_EQ(hot.blue, c.hottest.blue);
        EXPECT_EQ(hot.alpha, c.hottest.alpha);
    }
}

// Starting at 0 and rising by at most one, a ramp has no jumps that would show as bands, and its
// value cannot exceed its index. The pairs after the loop pin the exact index of a rise: red is 61
// at 174 and 62 at 175.
TEST(FirePalette, RampsRiseByAtMostOneAndPeakWhereDocumented) {
    const uint8_t* ramps[] = {rampRed, rampGreen, rampBlue};
    for (const uint8_t* ramp : ramps) {
        EXPECT_EQ(ramp[0], 0);
        for (int i = 1; i < 256; ++i) {
            ASSERT_GE(ramp[i], ramp[i - 1]) << i;
            ASSERT_LE(ramp[i] - ramp[i - 1], 1) << i;
        }
    }
    EXPECT_EQ(rampRed[174], 61);
    EXPECT_EQ(rampRed[175], 62);
    EXPECT_EQ(rampGreen[249], 59);
    EXPECT_EQ(rampGreen[250], 60);
    EXPECT_EQ(rampBlue[109], 0);
    EXPECT_EQ(rampBlue[110], 1);
    EXPECT_EQ(rampBlue[250], 10);
    EXPECT_EQ(rampBlue[251], 11);
}

TEST(BlurWrap, SingleHotPixelSpreadsToItsWrappedNeighbours) {
    const int32_t w = 5, h = 4;
    // The destination starts at 9, a value no pixel should end with, so an unwritten pixel shows.
    // Unequal width and height expose swapped axes.
    std::vector<uint8_t> source(w * h, 0), destination(w * h, 9);
    source[0] = 255;
    blurWrap(source.data(), destination.data(), w, h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            // The four readers of pixel (0, 0) are (1, 0), (4, 0), (0, 1) and (0, 3): the left
            // edge wraps within its own row and the top within its own column. Each gets 255 / 4 =
            // 63. The hot pixel itself becomes 0, as the centre is not part of the sum.
            const bool neighbour = (y == 0 && (x == 1 || x == w - 1)) || (x == 0 && (y == 1 || y == h - 1));
            EXPECT_EQ(destination[y * w + x], neighbour ? 63 : 0) << x << "," << y;
        }
    }
}

// The four neighbours are added modulo 256 and the result is then divided by four: 252 / 4 = 63,
// 144 / 4 = 36, 100 / 4 = 25. A wider sum would give 255 and 100 in the first two cases. The
// centre's 77 must not enter.
TEST(BlurWrap, SumWrapsInOneByte) {
    struct SumCase {
        uint8_t left, right, up, down, expected;
    };
    const SumCase cases[] = {{255, 255, 255, 255, 63},  // 1020 mod 256 = 252
                             {200, 200, 0, 0, 36},      // 400 mod 256 = 144
                             {10, 20, 30, 40, 25}};
    for (const SumCase& c : cases) {
        // 3 x 3 image, centre (1, 1).
        uint8_t source[9] = {0, c.up, 0, c.left, 77, c.right, 0, c.down, 0};
        uint8_t destination[9] = {};
        blurWrap(source, destination, 3, 3);
        EXPECT_EQ(destination[4], c.expected);
    }
}

TEST(BlurWrap, WritesNothingForNullOrEmptyImages) {
    uint8_t source[4] = {255, 255, 255, 255};
    uint8_t destination[4] = {7, 7, 7, 7};
    blurWrap(nullptr, destination, 2, 2);
    blurWrap(source, nullptr, 2, 2);
    blurWrap(source, destination, 0, 2);
    blurWrap(source, destination, 2, -1);
    // A blur that did run would write 63 here, from four neighbours of 255, so a surviving 7
    // proves the early return.
    for (uint8_t value : destination) EXPECT_EQ(value, 7);
}

TEST(MeshLayout, BorderOnGridInteriorRippledAtRest) {
    auto fire = initialisedFire(settingsWith(1));
    const int32_t s = fire->cellSize;
    for (int c = 0; c < meshColumns; ++c) {
        for (int r = 0; r < meshRows; ++r) {
            // The mesh is stored column by column: neighbours in a column are one entry apart,
            // neighbours in a row meshRows apart.
            const MeshVertex& v = fire->mesh[meshRows * c + r];
            EXPECT_EQ(v.vx, 0.0f);
            EXPECT_EQ(v.vy, 0.0f);
            const bool border = c == 0 || c == meshColumns - 1 || r == 0 || r == meshRows - 1;
            if (border) {
                EXPECT_EQ(v.x, static_cast<float>(c * s));
                EXPECT_EQ(v.y, static_cast<float>(r * s));
            } else {
                // The ripple is a sum of four sines and cosines, each at most 1 in size, hence the
                // bound of 4.
                EXPECT_LT(std::fabs(v.x - static_cast<float>(c * s)), 4.0f);
                EXPECT_LT(std::fabs(v.y - static_cast<float>(r * s)), 4.0f);
            }
        }
    }
    const MeshVertex& first = fire->mesh[meshRows * 1 + 1];
    EXPECT_NEAR(first.x, 25.11236f, 1e-4f);
    EXPECT_NEAR(first.y, 25.16479f, 1e-4f);
}

// The starting shape bit for bit, on every build.
TEST(MeshLayout, GoldenBitsAtEachResolution) {
    // Indexed by fireRes. The hash covers the raw bytes of the whole mesh, velocities included, so
    // reordering MeshVertex's fields changes it as surely as moving a vertex does. A mismatch
    // prints the new value in hex.
    const uint64_t golden[] = {0xac51f57ff9687e91ull, 0xad4d7c81fe53893bull, 0x46fa29e25d29eea0ull};
    for (int32_t fireRes : {0, 1, 2}) {
        auto fire = initialisedFire(settingsWith(fireRes));
        firetest::Fnv1a hash;
        hash.add(reinterpret_cast<const uint8_t*>(fire->mesh), sizeof fire->mesh);
        EXPECT_EQ(hash.value, golden[fireRes])
            << "fireRes " << fireRes << std::hex << ": 0x" << hash.value;
    }
}

// The sines and cosines are the fire's own so that the shape is the same on
// every build; the golden bits above are what the formula gives with
// Linux's C library, which is held here where that library is at hand.
#if defined(__GLIBC__)
uint64_t unitsApart(double a, double b) {
    // Doubles of one sign, read as integers, are ordered like their values, and adjacent doubles
    // differ by 1. The difference therefore counts the representable steps between a and b.
    int64_t x = 0, y = 0;
    std::memcpy(&x, &a, sizeof a);
    std::memcpy(&y, &b, sizeof b);
    return x > y ? static_cast<uint64_t>(x - y) : static_cast<uint64_t>(y - x);
}

TEST(MeshLayout, OwnSinesAndCosinesWithinTwoUnitsOfGlibcsOverTheMeshsAngles) {
    // Covers the angles the mesh uses: the phases stay below 143 * 0.087, about 12.4, and a row or
    // column index of at most 12 is added or subtracted. The extra 1e-9 keeps the samples from
    // being round binary fractions.
    for (double x = -15.0; x < 30.0; x += 1.0 / 1024 + 1e-9) {
        ASSERT_LE(unitsApart(firetrig::sine(x), std::sin(x)), 2u) << "sine " << x;
        ASSERT_LE(unitsApart(firetrig::cosine(x), std::cos(x)), 2u) << "cosine " << x;
    }
}

TEST(MeshLayout, SameBitsAsTheFormulaWithGlibcsSinesAndCosines) {
    for (int32_t fireRes : {0, 1, 2}) {
        auto fire = initialisedFire(settingsWith(fireRes));
        const double s = fire->cellSize;
        // The phases run on through the whole double loop and are not reset for a new row, so the
        // row-outer, column-inner order is part of the shape.
        double p0 = 0.0, p1 = 0.0, p2 = 0.0, p3 = 0.0;
        for (int r = 0; r < meshRows; ++r) {
            for (int c = 0; c < meshColumns; ++c) {
                // Border vertices advance the phases too, so this must stay ahead of the continue.
                // The constants are floats widened to double; plain double literals would change
                // the bits.
                p0 += 0.087f, p1 += 0.085f, p2 += 0.083f, p3 += 0.081f;
                if (c == 0 || c == meshColumns - 1 || r == 0 || r == meshRows - 1) continue;
                const MeshVertex& v = fire->mesh[meshRows * c + r];
                // Vertex (1, 1) is the thirteenth visited, so p1 = 1.105 and p3 = 1.053. With S =
                // 25, x = 25 + sin(0.105) + sin(0.053) + cos(2.105) - cos(2.053) = 25.11236, as
                // the layout test expects. The sum is kept in double and rounded to float once;
                // rounding earlier could change the last bit.
                const float x = static_cast<float>(c * s + std::sin(p1 - c) + std::sin(p3 - r) +
                                                   std::cos(r + p1) - std::cos(c + p3));
                const float y = static_cast<float>(r * s + std::sin(p0 - r) + std::cos(r + p0) +
                                                   std::sin(p2 - c) - std::cos(c + p2));
                EXPECT_EQ(v.x, x) << "fireRes " << fireRes << ", vertex " << c << "," << r;
                EXPECT_EQ(v.y, y) << "fireRes " << fireRes << ", vertex " << c << "," << r;
            }
        }
    }
}
#endif

TEST(FireShutdown, RunsTwiceAndLeavesEveryPointerNull) {
    auto fire = initialisedFire(settingsWith(0));
    fire->shutdown();
    fire->shutdown();
    EXPECT_EQ(fire->heatA, nullptr);
    EXPECT_EQ(fire->heatB, nullptr);
    EXPECT_EQ(fire->coolingMap, nullptr);
    EXPECT_EQ(fire->rgbaBuffer, nullptr);
    EXPECT_EQ(fire->desktopMapStorage, nullptr);
    // The row views point into the buffers above, so they must be cleared along with them or they
    // would dangle.
    EXPECT_EQ(fire->heatARows, nullptr);
    EXPECT_EQ(fire->heatBRows, nullptr);
    EXPECT_EQ(fire->desktopMap, nullptr);
    EXPECT_FALSE(fire->ready());
}

// The limit is a bound: a path no wider than it, the limit itself where the
// processor has it; lifted, the widest the processor has.
TEST(VectorPaths, TheLimitBoundsThePathTaken) {
    for (const NamedVectorPath& limit : vectorPaths) {
        SCOPED_TRACE(limit.name);
        // The limit holds for this object's lifetime. The check after the loop relies on each one
        // having been lifted at the end of its pass.
        const firetest::VectorPathLimit held(limit.path);
        const VectorPath taken = widestVectorPath();
        EXPECT_TRUE(taken <= limit.path);
        EXPECT_TRUE(vectorPathAvailable(taken));
        // A limit wider than the processor offers can only be checked as a bound; equality is
        // required just where that path is available.
        if (vectorPathAvailable(limit.path)) {
            EXPECT_TRUE(taken == limit.path);
        }
    }
    EXPECT_TRUE(widestVectorPath() == firetest::availableVectorPaths().back().path);
}

// The fire takes its path at init and again at the start of each step, so
// that a limit set between steps holds from the next one.
TEST(VectorPaths, TheFireTakesItsPathAtInitAndEachStep) {
    auto fire = initialisedFire(settingsWith(0));
    EXPECT_TRUE(fire->vectorPath == widestVectorPath());
    for (const NamedVectorPath& path : firetest::availableVectorPaths()) {
        SCOPED_TRACE(path.name);
        const firetest::VectorPathLimit held(path.path);
        // Setting the limit does not itself change fire->vectorPath; the step has to run before
        // the check.
        fire->step(1.0 / 60.0);
        EXPECT_TRUE(fire->vectorPath == path.path);
    }
}

}  // namespace
