// Burners at work: edges spreading within the fire, fronts moving, laying
// heat and wearing out, and the scorch they leave on the desktop by burn
// style.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fixtures/fire_fixture.h"

namespace {

using firetest::fireSettings;
using firetest::makeFire;
using firetest::peekDraws;
using firetest::seedWhereDraws;

uint8_t* desktopPixel(FireState& fire, int32_t row, int32_t column) {
    return fire.desktopMap + (static_cast<std::ptrdiff_t>(row) * fire.width + column) * 4;
}

uint8_t heatAt(const FireState& fire, int32_t x, int32_t y) {
    return fire.heatARows[static_cast<std::ptrdiff_t>(y) * fire.width + x];
}

// One live burner in slot 0 whose only burning column is `column`, with its
// front at `row` moving `speed` rows per second upward; its band covers the
// whole width and does not move.
Burner& oneColumnBurner(FireState& fire, int32_t column, float row, float speed) {
    fire.burnerCount = 1;
    Burner& burner = fire.burners[0];
    burner = Burner{};
    burner.lifeTimer = 50.0f;
    burner.leftEdge = 0.0f;
    burner.rightEdge = static_cast<float>(fire.width);
    burner.frontRow[column] = row;
    burner.frontSpeed[column] = speed;
    burner.strength[column] = 200;
    return burner;
}

const auto anyDraw = [](int32_t) { return true; };
const auto noJitter = [](int32_t d) { return d % 256 <= 228; };

TEST(BurnerAdvance, FirstStepsFromASeedBurnOneColumnBesideTheStart) {
    auto fire = makeFire(fireSettings(0));
    const int32_t w = fire->width;
    lcg::srand(seedWhereDraws(anyDraw, [w](int32_t d) { return d % w >= 1; }));
    fire->spawnBurner();
    Burner& b = fire->burners[0];
    const int32_t start = static_cast<int32_t>(b.leftEdge);
    b.spreadSpeed = 20.0f;
    const float dt = 0.025f;  // dt x spreadSpeed = 0.5

    const std::vector<int32_t> d = peekDraws(2);
    const int32_t offset = d[0] % 256 > 228 ? d[1] % w : 0;
    const float newRow = b.frontRow[start - 1] - dt * b.frontSpeed[(offset + start - 1) % w];
    fire->advanceBurners(dt);
    EXPECT_EQ(b.leftEdge, static_cast<float>(start) - dt * 20.0f);
    EXPECT_EQ(b.rightEdge, static_cast<float>(start) + dt * 20.0f);
    EXPECT_EQ(b.speedOffset, offset);
    EXPECT_EQ(b.frontRow[start - 1], newRow);
    const int32_t front = static_cast<int32_t>(newRow);
    int32_t hot = 0;
    for (int32_t y = -2; y < fire->height + 2 * fire->cellSize - 2; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            if (heatAt(*fire, x, y) == 0) continue;
            ++hot;
            EXPECT_EQ(x, start - 1);
            EXPECT_GE(y, front - 1);
            EXPECT_LE(y, front + 1);
        }
    }
    EXPECT_EQ(hot, 3);

    // Spawned at column 0: the left edge stays 0, the right one reaches 0.5,
    // and no column burns.
    auto edge = makeFire(fireSettings(0));
    lcg::srand(seedWhereDraws(anyDraw, [w](int32_t d2) { return d2 % w == 0; }));
    edge->spawnBurner();
    edge->burners[0].spreadSpeed = 20.0f;
    const std::vector<uint8_t> heatBefore(edge->heatA, edge->heatA + edge->heatBufferBytes());
    edge->advanceBurners(dt);
    EXPECT_EQ(edge->burners[0].leftEdge, 0.0f);
    EXPECT_EQ(edge->burners[0].rightEdge, 0.5f);
    EXPECT_EQ(0, std::memcmp(heatBefore.data(), edge->heatA, heatBefore.size()));
}

TEST(BurnerAdvance, EdgesStayWithinTheFire) {
    auto fire = makeFire(fireSettings(0));
    lcg::srand(3);
    fire->spawnBurner();
    Burner& b = fire->burners[0];
    b.lifeTimer = 1000.0f;
    for (int i = 0; i < 40; ++i) {
        fire->advanceBurners(0.37f);
        ASSERT_GE(b.leftEdge, 0.0f);
        ASSERT_LE(b.rightEdge, static_cast<float>(fire->width));
    }
    EXPECT_EQ(b.leftEdge, 0.0f);
    EXPECT_EQ(b.rightEdge, static_cast<float>(fire->width));
}

// One column's front for one advance: where it lands, what it heats and
// whether it changes row (losing strength and scorching).
TEST(BurnerAdvance, FrontMovesHeatsAndWearsOut) {
    struct Case {
        float row, speed, dt;
        int32_t heatedRow;  // centre of the three hot cells; no heat when spent
        bool spent, changesRow, scorchesVisibleMap;
    };
    // The scorch's source row offset is drawn as 0 in every case, so a front
    // leaving fire row `old` marks desktop-map row H - old when that is shown.
    const Case cases[] = {
        {0.3f, 0.8f, 1.0f, 0, false, false, false},  // to -0.5: still row 0
        {0.3f, 1.5f, 1.0f, -1, true, true, false},   // to -1.2: spent; map row H is spare
        {10.0f, 1.0f, 0.5f, 9, false, true, true},
        {5.5f, -1.4f, 0.5f, 6, false, true, true},  // downward
        {20.2f, 0.1f, 1.0f, 20, false, false, false},
        {127.5f, -0.6f, 1.0f, 128, false, true, true},  // to row H: marks rows H - 1 to H + 1
        {128.5f, -0.6f, 1.0f, 129, false, true, true},  // H + 1 is still inside
        {129.5f, -0.6f, 1.0f, 130, true, true, false},  // H + 2 is out; map row -1 is not touched
        // Fronts far outside any row stay defined: spent, and no row change.
        {3e9f, 0.0f, 1.0f, 0, true, false, false},
        {-1e30f, 0.0f, 1.0f, 0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << " at " << c.speed << " for " << c.dt);
        auto fire = makeFire(fireSettings(0, 1));
        firetest::fillDesktopPattern(*fire);
        const int32_t column = 30;
        Burner& b = oneColumnBurner(*fire, column, c.row, c.speed);
        const std::vector<uint8_t> desktopBefore(fire->desktopMap,
                                                 fire->desktopMap + fire->rgbaBytes());
        lcg::srand(
            seedWhereDraws(noJitter, anyDraw, anyDraw, [](int32_t d) { return d % 3 == 1; }));
        const std::vector<int32_t> d = peekDraws(2);
        fire->advanceBurners(c.dt);
        EXPECT_EQ(b.frontRow[column], c.row - c.dt * c.speed);
        const int32_t strength = (c.spent ? 0 : 200) - (c.changesRow ? d[1] % 5 : 0);
        EXPECT_EQ(b.strength[column], strength);
        int32_t hot = 0;
        for (int32_t y = -2; y < fire->height + 2 * fire->cellSize - 2; ++y) {
            hot += heatAt(*fire, column, y) == 255;
        }
        EXPECT_EQ(hot, c.spent ? 0 : 3);
        if (!c.spent) {
            for (int32_t y = c.heatedRow - 1; y <= c.heatedRow + 1; ++y)
                EXPECT_EQ(heatAt(*fire, column, y), 255);
        }
        const bool desktopChanged =
            std::memcmp(desktopBefore.data(), fire->desktopMap, desktopBefore.size()) != 0;
        EXPECT_EQ(desktopChanged, c.scorchesVisibleMap);
    }
}

TEST(BurnerAdvance, StillFrontsNeverScorchAndLiveOutTheirLife) {
    auto fire = makeFire(fireSettings(0, 1, 0, 1));
    firetest::fillDesktopPattern(*fire);
    lcg::srand(8);
    fire->spawnBurner();
    const Burner& b = fire->burners[0];
    const std::vector<int32_t> strengths(b.strength, b.strength + fire->width);
    const std::vector<uint8_t> desktop(fire->desktopMap, fire->desktopMap + fire->rgbaBytes());
    int steps = 0;
    while (fire->burnerCount > 0 && steps < 100000) {
        fire->advanceBurners(0.5f);
        fire->removeDeadBurners();
        ++steps;
    }
    EXPECT_GE(steps, 60);
    EXPECT_LE(steps, 179);
    EXPECT_EQ(0, std::memcmp(strengths.data(), b.strength, strengths.size() * sizeof(int32_t)));
    EXPECT_EQ(0, std::memcmp(desktop.data(), fire->desktopMap, desktop.size()));
}

// The scorch when a front leaves fire row 10: desktop-map row H - 10 takes
// a darkened copy of a neighbour and its mark by burn style.
TEST(Scorch, SmearsDarkensAndMarksByStyle) {
    struct Case {
        int32_t style;
        uint8_t alphaBefore;
        int32_t a, b;          // offsets of the source pixel
        int32_t styleDrawMod;  // wanted remainder of the style's draw, -1: none
        uint8_t alphaAfter;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 29, 226},  {0, 17, 1, -1, 0, 255},   {1, 0, -1, 1, -1, 255},
        {1, 90, 0, 0, -1, 255}, {2, 250, 0, 0, 0, 22},    {2, 250, 1, 1, 3, 25},
        {2, 0, -1, 0, 2, 30},   {3, 70, 0, 0, -1, 185},   {3, 255, 0, -1, -1, 0},
        {5, 70, 1, 0, -1, 70},  {-1, 123, 0, 1, -1, 123},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " alpha " << int(c.alphaBefore)
                                        << " from " << c.a << "," << c.b);
        auto fire = makeFire(fireSettings(0, c.style));
        firetest::fillDesktopPattern(*fire);
        const int32_t h = fire->height, column = 40;
        const int32_t row = h - 10;
        desktopPixel(*fire, row, column)[3] = c.alphaBefore;
        oneColumnBurner(*fire, column, 10.0f, 1.0f);
        const int32_t wantA = c.a + 1, wantB = c.b + 1, wantStyle = c.styleDrawMod;
        const int32_t styleMod = c.style == 0 ? 30 : 4;
        lcg::srand(seedWhereDraws(
            noJitter, anyDraw, [=](int32_t d) { return d % 3 == wantA; },
            [=](int32_t d) { return d % 3 == wantB; },
            [=](int32_t d) { return wantStyle < 0 || d % styleMod == wantStyle; }));
        const std::vector<int32_t> d = peekDraws(6);
        uint8_t source[4];
        std::memcpy(source, desktopPixel(*fire, row - c.b, column + c.a), 4);
        fire->advanceBurners(0.5f);
        const uint8_t* scorched = desktopPixel(*fire, row, column);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(scorched[k], source[k] * 95 / 100) << k;
        EXPECT_EQ(scorched[3], c.alphaAfter);
        // Styles 1, 3 and those without a meaning draw nothing for the mark.
        const bool drawsForMark = c.style == 0 || c.style == 2;
        EXPECT_EQ(lcg::rand(), d[drawsForMark ? 5 : 4]);
    }
}

TEST(Scorch, BurnOnBurnOffGivesTheFirstMarkBackAfterTwoPasses) {
    auto fire = makeFire(fireSettings(0, 3));
    firetest::fillDesktopPattern(*fire);
    const int32_t column = 7, row = fire->height - 10;
    desktopPixel(*fire, row, column)[3] = 61;
    const auto zero = [](int32_t d) { return d % 3 == 1; };
    lcg::srand(seedWhereDraws(noJitter, anyDraw, zero, zero, noJitter, anyDraw, zero, zero));
    oneColumnBurner(*fire, column, 10.0f, 1.0f);
    fire->advanceBurners(0.5f);
    EXPECT_EQ(desktopPixel(*fire, row, column)[3], 194);
    // Back to row 10 from below: the front goes down again.
    oneColumnBurner(*fire, column, 9.0f, -1.0f);
    fire->burners[0].frontRow[column] = 10.5f;
    fire->burners[0].frontSpeed[column] = 1.0f;
    fire->advanceBurners(1.0f);
    EXPECT_EQ(desktopPixel(*fire, row, column)[3], 61);
}

TEST(Scorch, ColumnsBeyondTheRowReachTheNeighbouringRows) {
    struct Case {
        int32_t column, a;
        int32_t sourceRowShift, sourceColumn;  // relative to the destination row
    };
    auto probe = makeFire(fireSettings(0));
    const int32_t w = probe->width;
    const Case cases[] = {{0, -1, -1, w - 1}, {w - 1, 1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        auto fire = makeFire(fireSettings(0, 1));
        firetest::fillDesktopPattern(*fire);
        const int32_t row = fire->height - 10;
        oneColumnBurner(*fire, c.column, 10.0f, 1.0f);
        const int32_t wantA = c.a + 1;
        lcg::srand(seedWhereDraws(
            noJitter, anyDraw, [=](int32_t d) { return d % 3 == wantA; },
            [](int32_t d) { return d % 3 == 1; }));
        uint8_t source[4];
        std::memcpy(source, desktopPixel(*fire, row + c.sourceRowShift, c.sourceColumn), 4);
        fire->advanceBurners(0.5f);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(desktopPixel(*fire, row, c.column)[k], source[k] * 95 / 100) << k;
        }
    }
}

}  // namespace
