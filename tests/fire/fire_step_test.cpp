// One simulation step: cooling scroll, heat propagation, relax-and-copy or
// warp, composition by burn style, and the bounding of odd frame times.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "fire/fire_numeric.h"
#include "fixtures/fire_fixture.h"

namespace {

using firetest::fireSettings;
using firetest::makeFire;

uint8_t& cell(uint8_t* rows, const FireState& fire, int32_t x, int32_t y) {
    return rows[static_cast<std::ptrdiff_t>(y) * fire.width + x];
}

// Every byte of a heat buffer, spare rows included.
void fillHeat(uint8_t* buffer, const FireState& fire, uint8_t value) {
    std::memset(buffer, value, static_cast<size_t>(fire.heatBufferBytes()));
}

void fillPseudoRandom(uint8_t* bytes, size_t count, uint32_t seed) {
    lcg::srand(seed);
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(lcg::rand() >> 3);
}

TEST(CoolingScroll, MovesUpOneRowAndComesBackAfterHeightSteps) {
    auto fire = makeFire(fireSettings(0));
    const int32_t w = fire->width;
    const size_t bytes = static_cast<size_t>(w) * fire->height;
    const std::vector<uint8_t> before(fire->coolingMap, fire->coolingMap + bytes);

    fire->scrollCoolingMap();
    EXPECT_EQ(0, std::memcmp(fire->coolingMap, before.data() + w, bytes - w));
    EXPECT_EQ(0, std::memcmp(fire->coolingMap + bytes - w, before.data(), w));

    for (int32_t i = 1; i < fire->height; ++i) fire->scrollCoolingMap();
    EXPECT_EQ(0, std::memcmp(fire->coolingMap, before.data(), bytes));
}

TEST(HeatPropagation, UniformHeatPassesUnlessCooled) {
    struct Case {
        uint8_t heat, cooling, expected;
    };
    const Case cases[] = {{0, 0, 0},     {1, 0, 1},     {77, 0, 77},  {255, 0, 255},
                          {200, 255, 0}, {255, 255, 0}, {100, 30, 70}};
    auto fire = makeFire(fireSettings(0));
    const int32_t w = fire->width, h = fire->height;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.heat) << " cooled by " << int(c.cooling));
        fillHeat(fire->heatA, *fire, c.heat);
        fillHeat(fire->heatB, *fire, 99);
        std::memset(fire->coolingMap, c.cooling, static_cast<size_t>(w) * h);
        fire->propagateHeat();
        for (int32_t y = -1; y <= h - 2; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                ASSERT_EQ(cell(fire->heatBRows, *fire, x, y), c.expected) << x << "," << y;
            }
        }
        // Row H - 1 and the rows below it are never written.
        EXPECT_EQ(cell(fire->heatBRows, *fire, 0, h - 1), 99);
        EXPECT_EQ(cell(fire->heatBRows, *fire, w - 1, h), 99);
        EXPECT_EQ(cell(fire->heatBRows, *fire, w - 1, -2), 99);
    }
}

TEST(HeatPropagation, OneHotCellRisesAsAPlusWithAHole) {
    auto fire = makeFire(fireSettings(0));
    const int32_t w = fire->width, h = fire->height;
    const int32_t positions[][2] = {{1, 1}, {64, 70}, {w - 2, h - 2}, {17, 3}};
    for (const auto& p : positions) {
        const int32_t x = p[0], y = p[1];
        SCOPED_TRACE(testing::Message() << x << "," << y);
        fillHeat(fire->heatA, *fire, 0);
        std::memset(fire->coolingMap, 0, static_cast<size_t>(w) * h);
        cell(fire->heatARows, *fire, x, y) = 255;
        fire->propagateHeat();
        int32_t nonZero = 0;
        for (int32_t yy = -1; yy <= h - 2; ++yy) {
            for (int32_t xx = 0; xx < w; ++xx) nonZero += cell(fire->heatBRows, *fire, xx, yy) != 0;
        }
        EXPECT_EQ(nonZero, 4);
        EXPECT_EQ(cell(fire->heatBRows, *fire, x, y), 63);
        EXPECT_EQ(cell(fire->heatBRows, *fire, x, y - 2), 63);
        EXPECT_EQ(cell(fire->heatBRows, *fire, x - 1, y - 1), 63);
        EXPECT_EQ(cell(fire->heatBRows, *fire, x + 1, y - 1), 63);
        EXPECT_EQ(cell(fire->heatBRows, *fire, x, y - 1), 0);
    }
}

TEST(HeatPropagation, HorizontalNeighboursRunOnIntoTheNextRow) {
    auto fire = makeFire(fireSettings(0));
    const int32_t w = fire->width, h = fire->height;
    const int32_t y = 10;
    fillHeat(fire->heatA, *fire, 0);
    std::memset(fire->coolingMap, 0, static_cast<size_t>(w) * h);
    // The last cell of row y - 1 is the left neighbour of cell (0, y) ...
    cell(fire->heatARows, *fire, w - 1, y - 1) = 200;
    // ... and the first cell of row y + 3 the right neighbour of (W - 1, y + 2).
    cell(fire->heatARows, *fire, 0, y + 3) = 120;
    fire->propagateHeat();
    EXPECT_EQ(cell(fire->heatBRows, *fire, 0, y - 1), 50);
    EXPECT_EQ(cell(fire->heatBRows, *fire, w - 1, y + 1), 30);
}

// The propagation and composition work many cells at a time; a plain
// per-cell reading of the rules must give the same bytes on any content.
// A width narrower than the preset's (the buffers stay as large) leaves the
// field's end to the narrower code.
void checkPropagation(int32_t fireRes, int32_t narrower) {
    auto fire = makeFire(fireSettings(fireRes));
    fire->width -= narrower;
    const int32_t w = fire->width, h = fire->height;
    fillPseudoRandom(fire->heatA, static_cast<size_t>(fire->heatBufferBytes()), 7);
    fillPseudoRandom(fire->coolingMap, static_cast<size_t>(w) * h, 8);
    const std::vector<uint8_t> rowHMinus1(fire->heatBRows + (h - 1) * w,
                                          fire->heatBRows + h * w);
    fire->propagateHeat();
    const uint8_t* a = fire->heatARows;
    for (int32_t j = 0; j < w * h; ++j) {
        const int32_t v =
            ((a[j - w] + a[j + w] + a[j - 1] + a[j + 1]) >> 2) - fire->coolingMap[j];
        ASSERT_EQ(fire->heatBRows[j - w], v < 0 ? 0 : v) << j;
    }
    EXPECT_EQ(0, std::memcmp(rowHMinus1.data(), fire->heatBRows + (h - 1) * w, w));
}

TEST(HeatPropagation, MatchesThePerCellRuleOnArbitraryContent) {
    firetest::onEachVectorPath([](const char* path) {
        for (int32_t fireRes : {0, 1, 2}) {
            for (int32_t narrower : {0, 53}) {
                SCOPED_TRACE(testing::Message()
                             << path << " fireRes " << fireRes << " narrower by " << narrower);
                checkPropagation(fireRes, narrower);
            }
        }
    });
}

// Composition of one pixel: palette entry, desktop pixel, burn style.
TEST(Composition, OnePixelPerBurnStyle) {
    struct Case {
        int32_t style;
        PaletteEntry palette;
        uint8_t desktop[4];
        uint8_t expected[4];
    };
    const Case cases[] = {
        {0, {200, 0, 10, 248}, {101, 255, 7, 255}, {250, 127, 13, 255}},
        {0, {200, 240, 55, 0}, {255, 20, 0, 0}, {255, 250, 55, 0}},
        {0, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {0, {248, 248, 248, 248}, {255, 255, 255, 7}, {255, 255, 255, 255}},
        {0, {100, 100, 100, 100}, {1, 2, 3, 4}, {100, 101, 101, 104}},
        {1, {200, 0, 10, 248}, {101, 255, 7, 255}, {200, 0, 10, 255}},
        {2, {200, 240, 55, 100}, {255, 20, 0, 155}, {200, 240, 55, 255}},
        {3, {200, 240, 55, 100}, {255, 20, 0, 156}, {200, 240, 55, 255}},
        {3, {4, 8, 12, 16}, {255, 255, 255, 3}, {4, 8, 12, 19}},
        // Entries beyond a byte, as a palette written from outside may hold,
        // are held at 255, those of the top bit set too.
        {1, {300, 65535, 255, 32768}, {0, 0, 0, 0}, {255, 255, 255, 255}},
        {1, {1000, 254, 256, 0}, {9, 9, 9, 3}, {255, 254, 255, 3}},
        // Styles the registry or the dialog can hold beyond 0 to 3 compose
        // like every style other than 0.
        {5, {200, 0, 10, 248}, {101, 255, 7, 0}, {200, 0, 10, 248}},
        {-1, {200, 0, 10, 0}, {101, 255, 7, 40}, {200, 0, 10, 40}},
    };
    auto fire = makeFire(fireSettings(0));
    const int32_t w = fire->width, h = fire->height;
    // A pixel in the middle of a row and one at a row's end.
    const int32_t pixels[][2] = {{5, 9}, {w - 1, h - 1}, {0, 0}};
    for (const Case& c : cases) {
        for (const auto& p : pixels) {
            const int32_t x = p[0], y = p[1];
            SCOPED_TRACE(testing::Message() << "style " << c.style << " at " << x << "," << y);
            fire->burnStyle = c.style;
            std::memset(fire->heatBRows, 0, static_cast<size_t>(w) * h);
            cell(fire->heatBRows, *fire, x, y) = 200;
            fire->palette[200] = c.palette;
            // Desktop-map row H - 1 - y lies under fire row y.
            std::memcpy(fire->desktopMap + (static_cast<size_t>(h - 1 - y) * w + x) * 4, c.desktop,
                        4);
            fire->composeRgba();
            const uint8_t* out = fire->rgbaBuffer + (static_cast<size_t>(y) * w + x) * 4;
            for (int k = 0; k < 4; ++k) EXPECT_EQ(out[k], c.expected[k]) << "byte " << k;
            std::memset(fire->desktopMap + (static_cast<size_t>(h - 1 - y) * w + x) * 4, 0, 4);
        }
    }
}

// Runs of one heat, 1 to 40 cells long, half of them cold: a fire's field,
// where many stretches of cells share a palette entry and some just miss.
void fillRuns(uint8_t* bytes, size_t count, uint32_t seed) {
    lcg::srand(seed);
    for (size_t i = 0; i < count;) {
        const size_t length = std::min(count - i, static_cast<size_t>(1 + lcg::rand() % 40));
        const uint8_t value = lcg::rand() % 2 == 0 ? 0 : static_cast<uint8_t>(lcg::rand() >> 3);
        std::memset(bytes + i, value, length);
        i += length;
    }
}

// Mostly cold, as a young fire is: cold stretches of up to 300 cells, whole
// rows among them, between hot runs of up to 20.
void fillColdStretches(uint8_t* bytes, size_t count, uint32_t seed) {
    lcg::srand(seed);
    for (size_t i = 0; i < count;) {
        const bool cold = lcg::rand() % 4 != 0;
        const size_t length =
            std::min(count - i, static_cast<size_t>(1 + lcg::rand() % (cold ? 300 : 20)));
        std::memset(bytes + i, cold ? 0 : 1 + lcg::rand() % 255, length);
        i += length;
    }
}

// Composes a field filled by fill and checks every pixel against the plain
// rule: palette colour plus, with style 0, half the desktop colour, each
// channel held at 255, and the burn mark added to the alpha.
// A width below the preset's (the buffers stay as large) leaves a row's end
// to the narrower code.
void checkComposition(int32_t width, int32_t style, void (*fill)(uint8_t*, size_t, uint32_t),
                      bool warmZero) {
    auto fire = makeFire(fireSettings(1, style, 2));
    fire->width = width;
    const int32_t w = fire->width, h = fire->height;
    if (warmZero) fire->palette[0] = PaletteEntry{3, 0, 200, 9};
    fill(fire->heatBRows, static_cast<size_t>(w) * h, 11);
    fillPseudoRandom(fire->desktopMap, static_cast<size_t>(w) * h * 4, 12);
    fire->composeRgba();
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const PaletteEntry& p = fire->palette[cell(fire->heatBRows, *fire, x, y)];
            const uint8_t* d = fire->desktopMap + (static_cast<size_t>(h - 1 - y) * w + x) * 4;
            const uint8_t* out = fire->rgbaBuffer + (static_cast<size_t>(y) * w + x) * 4;
            const int32_t colour[3] = {p.red, p.green, p.blue};
            for (int k = 0; k < 3; ++k) {
                const int32_t expected =
                    style == 0 ? std::min(255, colour[k] + d[k] / 2) : colour[k];
                ASSERT_EQ(out[k], expected) << x << "," << y << " channel " << k;
            }
            ASSERT_EQ(out[3], std::min(255, p.alpha + d[3])) << x << "," << y;
        }
    }
}

TEST(Composition, MatchesThePerPixelRuleOnArbitraryContent) {
    const struct {
        const char* name;
        void (*fill)(uint8_t*, size_t, uint32_t);
    } fills[] = {{"noise", fillPseudoRandom}, {"runs", fillRuns}, {"cold", fillColdStretches}};
    firetest::onEachVectorPath([&fills](const char* path) {
        for (const auto& fill : fills) {
            // An entry 0 that adds something must not be taken for an empty one.
            for (const bool warmZero : {false, true}) {
                for (int32_t style : {0, 1, 2, 3, 5}) {
                    for (int32_t width : {256, 203}) {
                        SCOPED_TRACE(testing::Message() << path << ", " << fill.name << " style "
                                                        << style << " width " << width
                                                        << (warmZero ? " warm entry 0" : ""));
                        checkComposition(width, style, fill.fill, warmZero);
                    }
                }
            }
        }
    });
}

TEST(Composition, OtherStylesShowOnlyTheDesktopMark) {
    auto fire = makeFire(fireSettings(0, 1));
    const int32_t w = fire->width, h = fire->height;
    const size_t pictureBytes = static_cast<size_t>(w) * h * 4;
    fillPseudoRandom(fire->heatBRows, static_cast<size_t>(w) * h, 3);
    fillPseudoRandom(fire->desktopMap, pictureBytes, 4);
    fire->composeRgba();
    const std::vector<uint8_t> first(fire->rgbaBuffer, fire->rgbaBuffer + pictureBytes);

    for (size_t i = 0; i < pictureBytes; i += 4) fire->desktopMap[i] ^= 0x5a;
    fire->composeRgba();
    EXPECT_EQ(0, std::memcmp(first.data(), fire->rgbaBuffer, pictureBytes));

    fire->desktopMap[3] = 0;
    fire->desktopMap[7] = 255;
    fire->composeRgba();
    EXPECT_NE(0, std::memcmp(first.data(), fire->rgbaBuffer, pictureBytes));
}

TEST(FireStep, FirstStepRelaxesAndCopiesSecondWarps) {
    auto fire = makeFire(fireSettings(1));
    const int32_t w = fire->width, h = fire->height;
    const size_t visible = static_cast<size_t>(w) * h;
    MeshVertex initial[meshVertices];
    std::memcpy(initial, fire->mesh, sizeof initial);

    fire->step(1.0 / 60.0);  // no burner yet, so nothing writes heatA after the copy
    EXPECT_EQ(fire->warpPhase, 1);
    EXPECT_NE(0, std::memcmp(initial, fire->mesh, sizeof initial));
    EXPECT_EQ(0, std::memcmp(fire->heatARows, fire->heatBRows, visible));

    MeshVertex relaxed[meshVertices];
    std::memcpy(relaxed, fire->mesh, sizeof relaxed);
    fire->step(1.0 / 60.0);
    EXPECT_EQ(fire->warpPhase, 0);
    EXPECT_EQ(0, std::memcmp(relaxed, fire->mesh, sizeof relaxed));
    // The warp leaves the columns beyond the mesh as the copy left them.
    EXPECT_NE(0, std::memcmp(fire->heatARows, fire->heatBRows, visible));

    fire->step(1.0 / 60.0);
    EXPECT_EQ(fire->warpPhase, 1);
    EXPECT_NE(0, std::memcmp(relaxed, fire->mesh, sizeof relaxed));
}

// step() merges some of its parts (the relax steps' copy runs inside the
// propagation); it must leave everything as its parts run one at a time do,
// on relax and warp steps alike, with heat everywhere, spare rows included.
void checkStepAgainstParts(int32_t fireRes) {
    auto whole = makeFire(fireSettings(fireRes), 21);
    auto parts = makeFire(fireSettings(fireRes), 21);
    for (FireState* fire : {whole.get(), parts.get()}) {
        firetest::fillDesktopPattern(*fire);
        fillPseudoRandom(fire->heatA, static_cast<size_t>(fire->heatBufferBytes()), 4);
    }
    const double dt = 1.0 / 30.0;
    const float seconds = firenum::boundedStepSeconds(dt);
    for (int i = 0; i < 120; ++i) {
        const uint32_t draws = lcg::state;
        whole->step(dt);
        const uint32_t drawsAfter = lcg::state;
        lcg::state = draws;
        parts->runSpawnTimer(seconds);
        parts->runPeriodicReset(seconds);
        parts->scrollCoolingMap();
        parts->propagateHeat();
        parts->warpOrCopy();
        parts->composeRgba();
        parts->removeDeadBurners();
        parts->advanceBurners(seconds);
        parts->spawnSpark();
        parts->updateSparks();
        ASSERT_EQ(lcg::state, drawsAfter) << "step " << i;
        ASSERT_EQ(firetest::fireDigest(*whole), firetest::fireDigest(*parts)) << "step " << i;
        ASSERT_EQ(0, std::memcmp(whole->coolingMap, parts->coolingMap,
                                 static_cast<size_t>(whole->width) * whole->height));
    }
}

TEST(FireStep, MatchesItsPartsRunOneAtATime) {
    firetest::onEachVectorPath([](const char* path) {
        for (int32_t fireRes : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << path << " fireRes " << fireRes);
            checkStepAgainstParts(fireRes);
        }
    });
}

TEST(FireStep, BottomRowOfHeatBNeverChanges) {
    auto fire = makeFire(fireSettings(0, 2));
    firetest::fillDesktopPattern(*fire);
    fire->clearBurnMarks();
    const int32_t w = fire->width, h = fire->height;
    const std::vector<uint8_t> bottom(fire->heatBRows + (h - 1) * w, fire->heatBRows + h * w);
    bool anyHeat = false;
    for (uint8_t v : bottom) anyHeat |= v != 0;
    EXPECT_TRUE(anyHeat);
    for (int i = 0; i < 300; ++i) fire->step(1.0 / 30.0);
    EXPECT_GT(fire->burnerCount, 0);
    EXPECT_EQ(0, std::memcmp(bottom.data(), fire->heatBRows + (h - 1) * w, w));
}

TEST(FireStep, HeatLaidAfterTheUploadShowsOnlyInTheNextPicture) {
    auto fire = makeFire(fireSettings(0));
    const int32_t w = fire->width, h = fire->height;
    const size_t pictureBytes = static_cast<size_t>(w) * h * 4;
    fire->step(1.0 / 60.0);
    fire->step(1.0 / 60.0);  // warp phase next time is 0: a plain copy
    // As a burner would after the upload: a hot cell in heatA, cooling off.
    std::memset(fire->coolingMap, 0, static_cast<size_t>(w) * h);
    fire->composeRgba();
    const std::vector<uint8_t> picture(fire->rgbaBuffer, fire->rgbaBuffer + pictureBytes);
    const int32_t x = 60, y = 40;
    cell(fire->heatARows, *fire, x, y) = 255;
    EXPECT_EQ(0, std::memcmp(picture.data(), fire->rgbaBuffer, pictureBytes));
    fire->step(1.0 / 60.0);
    EXPECT_GE(cell(fire->heatBRows, *fire, x, y - 2), 63);
    const uint8_t* shown = fire->rgbaBuffer + (static_cast<size_t>(y - 2) * w + x) * 4;
    EXPECT_NE(0, std::memcmp(shown, picture.data() + (static_cast<size_t>(y - 2) * w + x) * 4, 4));
}

// Frame times the host may pass after a stall or a clock fault.
TEST(FireStep, OddFrameTimesAreBounded) {
    struct Case {
        double dt;
        float timerAfter;  // nextBurnerTimer starts at 0.5
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {nan, 0.5f}, {-1.0, 0.5f}, {-inf, 0.5f}, {0.0, 0.5f}, {0.25, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        auto fire = makeFire(fireSettings(0));
        fire->step(c.dt);
        EXPECT_EQ(fire->nextBurnerTimer, c.timerAfter);
        EXPECT_EQ(fire->burnerCount, 0);
    }
    // A huge or infinite frame counts as 65536 s: the spawn timer runs out
    // and the new burner's whole life (at most 89 s) passes in the same step.
    for (double dt : {inf, 1e300, 65536.0}) {
        SCOPED_TRACE(dt);
        auto fire = makeFire(fireSettings(0));
        fire->step(dt);
        ASSERT_EQ(fire->burnerCount, 1);
        const float lifeAtSpawn = fire->burners[0].lifeTimer + 65536.0f;
        EXPECT_GE(lifeAtSpawn, 30.0f);
        EXPECT_LE(lifeAtSpawn, 89.0f);
        EXPECT_EQ(lifeAtSpawn, std::floor(lifeAtSpawn));
        EXPECT_GE(fire->nextBurnerTimer, 5.0f);
    }
}

TEST(FireNumbers, TruncationFrameTimesAndRemaindersAreBounded) {
    const float nanF = std::numeric_limits<float>::quiet_NaN();
    const float infF = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        int32_t expected;
    } floats[] = {{3.99f, 3},       {-0.5f, 0},          {-1.2f, -1},        {129.9f, 129},
                  {1e30f, 1 << 30}, {-infF, -(1 << 30)}, {nanF, -(1 << 30)}, {3e9f, 1 << 30}};
    for (const auto& c : floats) EXPECT_EQ(firenum::truncToInt(c.value), c.expected) << c.value;
    EXPECT_EQ(firenum::truncToInt(2147483647.0), 1 << 30);
    EXPECT_EQ(firenum::truncToInt(-7.9), -7);
    EXPECT_EQ(firenum::truncToInt(std::numeric_limits<double>::quiet_NaN()), -(1 << 30));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double dt;
        float expected;
    } frames[] = {
        {nan, 0.0f},     {-1.0, 0.0f},      {-inf, 0.0f},        {0.25, 0.25f},
        {inf, 65536.0f}, {1e300, 65536.0f}, {65537.5, 65536.0f}, {1.0 / 60.0, 1.0f / 60.0f}};
    for (const auto& c : frames) EXPECT_EQ(firenum::boundedStepSeconds(c.dt), c.expected) << c.dt;

    EXPECT_EQ(firenum::drawRemainder(7, 0), 0);
    EXPECT_EQ(firenum::drawRemainder(7, -3), 1);
    EXPECT_EQ(firenum::drawRemainder(32767, INT32_MIN), 32767);
    EXPECT_EQ(firenum::drawRemainder(32767, 70), 7);
}

}  // namespace
