// The heat field's own rules: the cooling map's scroll, and propagation of
// heat upward, cooled, against a plain per-cell reading on any content.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/fire/fire_step_fixture.h"

namespace {

using firetest::cell;
using firetest::fillPseudoRandom;
using firetest::fireSettings;
using firetest::makeFire;

// Every byte of a heat buffer, spare rows included.
void fillHeat(uint8_t* buffer, const FireState& fire, uint8_t value) {
    std::memset(buffer, value, static_cast<size_t>(fire.heatBufferBytes()));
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

}  // namespace
