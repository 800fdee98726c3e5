// Sparks: birth from a live burner's front, motion, the alive test, the
// plus-shaped heat deposit, dense slots and lifetimes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "fixtures/fire_fixture.h"

namespace {

using firetest::fireSettings;
using firetest::makeFire;
using firetest::peekDraws;
using firetest::seedWhereDraws;

// The row is widened to a signed, pointer-sized offset before the multiplication, so a row above 0
// in the view still gives a correct negative offset. The result is a reference, so the tests both
// set and read cells through it.
uint8_t& heatCell(FireState& fire, int32_t x, int32_t y) {
    return fire.heatARows[static_cast<std::ptrdiff_t>(y) * fire.width + x];
}

// Fills the slot but leaves sparkCount alone: the caller must raise the count to cover the slot,
// or updateSparks will not reach it. The returned reference points into the live array, so a later
// update can change what it shows; copy the spark to keep its old state.
Spark& placeSpark(FireState& fire, int32_t slot, float x, float y, int32_t heat, float vx = 0.0f,
                  float vy = 0.0f) {
    Spark& spark = fire.sparks[slot];
    spark = Spark{x, y, vx, vy, heat};
    return spark;
}

// One live burner over the whole width with every front at `row`.
Burner& wideBurner(FireState& fire, float row, float life = 20.0f) {
    // Replaces whatever burners the fire had. The right edge is the width itself, one past the
    // last column, and every column gets a front and a strength, so whichever column a spawn draws
    // finds valid data.
    fire.burnerCount = 1;
    Burner& burner = fire.burners[0];
    burner = Burner{};
    burner.lifeTimer = life;
    burner.leftEdge = 0.0f;
    burner.rightEdge = static_cast<float>(fire.width);
    for (int32_t i = 0; i < fire.width; ++i) {
        burner.frontRow[i] = row;
        burner.strength[i] = 200;
    }
    return burner;
}

// Predicates for seedWhereDraws, one per successive draw. The first draw of a spawn decides
// whether it is tried at all: remainders 129 to 255 go on, 0 to 128 stop there.
const auto anyDraw = [](int32_t) { return true; };
const auto tries = [](int32_t d) { return d % 256 > 128; };

TEST(SparkDeposit, SetsThePlusAndAddsToTheCentre) {
    struct Case {
        uint8_t centreBefore, rightBefore;
        int32_t heat;  // after the update's own cooling
        uint8_t around, centre;
    };
    // The neighbours are overwritten with the old centre plus half the heat, whatever they held,
    // while the centre gains the full heat; both stop at 255. With centre 40 and heat 127, the
    // neighbours become 40 + 63 = 103 and the centre 167. In the first case a right neighbour of
    // 255 drops to 5.
    const Case cases[] = {
        {0, 255, 10, 5, 10}, {200, 0, 100, 250, 255}, {250, 7, 20, 255, 255},
        {3, 9, 1, 3, 4},     {40, 40, 127, 103, 167}, {128, 1, 126, 191, 254},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.centreBefore) << " + " << c.heat);
        auto fire = makeFire(fireSettings(0));
        const int32_t x = 50, y = 60;
        heatCell(*fire, x, y) = c.centreBefore;
        heatCell(*fire, x + 1, y) = c.rightBefore;
        heatCell(*fire, x - 1, y) = 77;
        heatCell(*fire, x, y - 1) = 1;
        lcg::srand(9);
        // Peeking leaves the generator where it was, so updateSparks takes this same draw. Adding
        // the cooling, 1 to 4, in advance leaves exactly c.heat at the moment of the deposit.
        const int32_t cooling = 1 + peekDraws(1)[0] % 4;
        // The update climbs one row, so y + 1.5 becomes y + 0.5 and truncates to y.
        placeSpark(*fire, 0, x + 0.5f, y + 1.5f, c.heat + cooling);
        fire->sparkCount = 1;
        fire->updateSparks();
        ASSERT_EQ(fire->sparkCount, 1);
        EXPECT_EQ(heatCell(*fire, x, y), c.centre);
        for (const auto& n : {std::make_pair(1, 0), std::make_pair(-1, 0), std::make_pair(0, 1),
                              std::make_pair(0, -1)}) {
            EXPECT_EQ(heatCell(*fire, x + n.first, y + n.second), c.around)
                << n.first << "," << n.second;
        }
        // A diagonal cell stays cold: the deposit is a plus, not a square.
        EXPECT_EQ(heatCell(*fire, x + 1, y + 1), 0);
    }
}

TEST(SparkUpdate, MovesThenTestsWhereItTruncates) {
    struct Case {
        float x, y;  // after the move
        int32_t heat;
        bool alive;
    };
    // A spark lives while its heat is above 0 and its truncated cell has a neighbour on every
    // side. At width 128, x = 126.5 falls in column 126 and lives, while 127.2 falls in the last
    // column and dies. Truncation goes toward zero, so -0.5 becomes 0 and dies as well.
    const Case cases[] = {
        {1.9f, 10.5f, 5, true},  {0.9f, 10.5f, 5, false},  {5.5f, 0.99f, 5, false},
        {5.5f, 1.0f, 5, true},   {126.5f, 20.0f, 5, true}, {127.2f, 20.0f, 5, false},
        {5.5f, 10.5f, 0, false}, {5.5f, 10.5f, 1, true},   {-0.5f, 10.5f, 5, false},
        {5.5f, -0.5f, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " heat " << c.heat);
        auto fire = makeFire(fireSettings(0));  // W = H = 128
        lcg::srand(21);
        const int32_t cooling = 1 + peekDraws(1)[0] % 4;
        placeSpark(*fire, 0, c.x, c.y + 1.0f, c.heat + cooling);
        fire->sparkCount = 1;
        // The whole buffer is compared, so a dead spark that deposits anywhere, even in a spare
        // row, is caught.
        const std::vector<uint8_t> heatBefore(fire->heatA, fire->heatA + fire->heatBufferBytes());
        fire->updateSparks();
        EXPECT_EQ(fire->sparkCount, c.alive ? 1 : 0);
        const bool deposited = std::memcmp(heatBefore.data(), fire->heatA, heatBefore.size()) != 0;
        EXPECT_EQ(deposited, c.alive);
    }
}

TEST(SparkUpdate, VelocitiesDecayAfterTheMove) {
    auto fire = makeFire(fireSettings(0));
    // No seed is needed: cooling takes at most 4 of the 100 heat, so the spark survives any draw.
    placeSpark(*fire, 0, 40.0f, 90.0f, 100, 0.127f, -0.255f);
    fire->sparkCount = 1;
    fire->updateSparks();
    const Spark& s = fire->sparks[0];
    // The position uses the velocity from before the decay. The comparisons are exact, so the
    // float operations must keep this order.
    EXPECT_EQ(s.x, 40.0f + 0.127f);
    EXPECT_EQ(s.y, 90.0f + -0.255f - 1.0f);
    EXPECT_EQ(s.vx, 0.127f * 0.998f);
    EXPECT_EQ(s.vy, -0.255f * 0.998f);
}

TEST(SparkUpdate, ADeadSlotTakesTheLastSparkUnmoved) {
    auto fire = makeFire(fireSettings(0));
    placeSpark(*fire, 0, 20.5f, 30.5f, 1);  // cools to 0 or below: dies
    placeSpark(*fire, 1, 40.5f, 50.5f, 90, 0.1f, 0.0f);
    // Copied by value, to compare with slot 0 after the swap.
    const Spark last = placeSpark(*fire, 2, 60.5f, 70.5f, 90, 0.1f, -0.2f);
    fire->sparkCount = 3;
    lcg::srand(17);
    const std::vector<int32_t> d = peekDraws(3);
    fire->updateSparks();
    ASSERT_EQ(fire->sparkCount, 2);
    // Slot 0: the last spark, tested and deposited where it stood.
    EXPECT_EQ(0, std::memcmp(&fire->sparks[0], &last, sizeof last));
    EXPECT_EQ(heatCell(*fire, 60, 70), 90);
    EXPECT_EQ(heatCell(*fire, 61, 70), 45);
    // Slot 1 moved once, with the second draw.
    EXPECT_EQ(fire->sparks[1].heat, 90 - 1 - d[1] % 4);
    EXPECT_EQ(fire->sparks[1].y, 49.5f);
    // Three sparks but only two draws: the one moved into slot 0 is neither cooled nor given a
    // draw in this update.
    EXPECT_EQ(lcg::rand(), d[2]);
    // From the next update on the moved spark moves too.
    fire->updateSparks();
    EXPECT_EQ(fire->sparks[0].y, 70.5f + -0.2f - 1.0f);
}

// With no later spark to move into the freed slot, the update must stop there. Slot 0 climbs only
// once, from 30.5 to 29.5, and just two draws are used.
TEST(SparkUpdate, TheLastSlotDyingEndsTheUpdate) {
    auto fire = makeFire(fireSettings(0));
    placeSpark(*fire, 0, 20.5f, 30.5f, 90);
    placeSpark(*fire, 1, 40.5f, 50.5f, 1);
    fire->sparkCount = 2;
    lcg::srand(4);
    const std::vector<int32_t> d = peekDraws(3);
    fire->updateSparks();
    EXPECT_EQ(fire->sparkCount, 1);
    EXPECT_EQ(fire->sparks[0].y, 29.5f);
    EXPECT_EQ(lcg::rand(), d[2]);
}

// How many updates a spark survives: until its heat is spent or it reaches
// the top row, whichever comes first.
TEST(SparkUpdate, Lifetimes) {
    struct Case {
        float y;
        int32_t heat;
        uint32_t seed;
    };
    const Case cases[] = {{500.5f, 127, 1}, {500.5f, 127, 99}, {300.0f, 40, 5},
                          {5.5f, 127, 3},   {1.5f, 127, 3},    {200.5f, 2, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << " heat " << c.heat);
        auto fire = makeFire(fireSettings(2));  // W = H = 512
        lcg::srand(c.seed);
        const std::vector<int32_t> d = peekDraws(200);
        int32_t heat = c.heat, expected = 0;
        // Counts only the updates survived, since the break comes before the increment. From y =
        // 5.5 with heat 127 the spark survives at 4.5, 3.5, 2.5 and 1.5, then 0.5 truncates to row
        // 0, giving 4.
        for (float y = c.y;; ++expected) {
            heat -= 1 + d[expected] % 4;
            y -= 1.0f;
            if (heat <= 0 || static_cast<int32_t>(y) <= 0) break;
        }
        placeSpark(*fire, 0, 64.5f, c.y, c.heat);
        fire->sparkCount = 1;
        int32_t updates = 0;
        while (fire->sparkCount > 0 && updates < 1000) {
            fire->updateSparks();
            // Adds 1 while the spark lives and 0 on the update that kills it, matching the
            // expected count. The limit of 1000 keeps a spark that never dies from hanging the
            // test.
            updates += fire->sparkCount;
        }
        EXPECT_EQ(updates, expected);
        EXPECT_LE(updates, 127);
    }
}

TEST(SparkSpawn, TakesItsDrawsInOrder) {
    auto fire = makeFire(fireSettings(0));
    const int32_t w = fire->width;
    Burner& burner = wideBurner(*fire, 100.0f);
    // The front differs between adjacent columns, so reading it at a neighbouring column would
    // give the wrong y.
    for (int32_t i = 0; i < w; ++i) burner.frontRow[i] = 60.0f + static_cast<float>(i % 9);
    lcg::srand(seedWhereDraws(tries, anyDraw, [w](int32_t d) { return d % w >= 1; }));
    const std::vector<int32_t> d = peekDraws(8);
    fire->spawnSpark();
    ASSERT_EQ(fire->sparkCount, 1);
    const Spark& s = fire->sparks[0];
    // Draw 2 picks the column, 3 lifts the spark 0 to 24 rows above the front, 4 and 5 set the
    // velocities and 6 the heat, 0 to 127. Upward speed is negative or zero.
    const int32_t column = d[2] % w;
    EXPECT_EQ(s.x, static_cast<float>(column));
    EXPECT_EQ(s.y, burner.frontRow[column] - static_cast<float>(d[3] % 25));
    EXPECT_EQ(s.vx, static_cast<float>(d[4] % 256 - 128) * 0.001f);
    EXPECT_EQ(s.vy, static_cast<float>(-(d[5] % 256)) * 0.001f);
    EXPECT_EQ(s.heat, (d[6] % 256) >> 1);
    EXPECT_EQ(lcg::rand(), d[7]);
}

TEST(SparkSpawn, RefusedSpawnsTakeOnlyTheirDraws) {
    enum Setup { noBurner, noTry, full, deadBurner, outsideBand, aboveTheView };
    struct Case {
        Setup setup;
        int drawsTaken;
    };
    // The draw counts fix the order of the checks: burner count before any draw, the try and the
    // full list after one, the burner's life after two. Band and view are tested only once all
    // seven draws are taken, so a refusal there leaves the generator where a birth would.
    const Case cases[] = {{noBurner, 0},   {noTry, 1},       {full, 1},
                          {deadBurner, 2}, {outsideBand, 7}, {aboveTheView, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        auto fire = makeFire(fireSettings(0));
        Burner& burner = wideBurner(*fire, 100.0f);
        if (c.setup == noBurner) fire->burnerCount = 0;
        if (c.setup == full) fire->sparkCount = maxSparks;
        if (c.setup == deadBurner) burner.lifeTimer = 0.0f;
        if (c.setup == outsideBand) burner.leftEdge = burner.rightEdge = 64.0f;
        if (c.setup == aboveTheView) {
            for (int32_t i = 0; i < fire->width; ++i) burner.frontRow[i] = 0.0f;
        }
        const int32_t countBefore = fire->sparkCount;
        if (c.setup == noTry) {
            lcg::srand(seedWhereDraws([](int32_t d) { return d % 256 <= 128; }));
        } else {
            lcg::srand(seedWhereDraws(tries));
        }
        const std::vector<int32_t> d = peekDraws(8);
        fire->spawnSpark();
        EXPECT_EQ(fire->sparkCount, countBefore);
        EXPECT_EQ(lcg::rand(), d[c.drawsTaken]);
    }
}

TEST(SparkSpawn, BornAndDeadInTheSameStepWithNoHeat) {
    auto fire = makeFire(fireSettings(0));
    const int32_t w = fire->width;
    wideBurner(*fire, 100.0f);
    // The seventh draw gives a heat of 0 or 1, which even the smallest cooling of 1 spends.
    lcg::srand(seedWhereDraws(
        tries, anyDraw, [w](int32_t d) { return d % w >= 1; }, anyDraw, anyDraw, anyDraw,
        [](int32_t d) { return d % 256 < 4; }));
    fire->spawnSpark();
    ASSERT_EQ(fire->sparkCount, 1);
    EXPECT_LE(fire->sparks[0].heat, 1);
    const std::vector<uint8_t> heatBefore(fire->heatA, fire->heatA + fire->heatBufferBytes());
    fire->updateSparks();
    EXPECT_EQ(fire->sparkCount, 0);
    EXPECT_EQ(0, std::memcmp(heatBefore.data(), fire->heatA, heatBefore.size()));
}

TEST(SparkSpawn, MovedOnceBeforeItsFirstDeposit) {
    auto fire = makeFire(fireSettings(0));
    const int32_t w = fire->width;
    wideBurner(*fire, 100.0f);
    // The column keeps two cells from each side, so a drift of at most 0.128 cannot reach the
    // border, and a heat of at least 20 outlasts the cooling.
    lcg::srand(seedWhereDraws(
        tries, anyDraw, [w](int32_t d) { return d % w >= 2 && d % w < w - 2; }, anyDraw, anyDraw,
        anyDraw, [](int32_t d) { return d % 256 >= 40; }));
    fire->spawnSpark();
    ASSERT_EQ(fire->sparkCount, 1);
    const Spark born = fire->sparks[0];
    const int32_t cooling = 1 + peekDraws(1)[0] % 4;
    fire->updateSparks();
    ASSERT_EQ(fire->sparkCount, 1);
    const int32_t x = static_cast<int32_t>(born.x + born.vx);
    const int32_t y = static_cast<int32_t>(born.y + born.vy - 1.0f);
    EXPECT_EQ(heatCell(*fire, x, y), born.heat - cooling);
}

TEST(SparkSpawn, AtMostOnePerStepAndSixtyFourLive) {
    auto fire = makeFire(fireSettings(1));
    wideBurner(*fire, 200.0f, 1e9f);
    lcg::srand(6);
    int32_t most = 0;
    // updateSparks is not called in this loop, so no spark dies and the count can only climb to
    // the limit.
    for (int i = 0; i < 3000; ++i) {
        const int32_t before = fire->sparkCount;
        fire->spawnSpark();
        ASSERT_LE(fire->sparkCount, before + 1);
        ASSERT_LE(fire->sparkCount, maxSparks);
        most = std::max(most, fire->sparkCount);
    }
    EXPECT_EQ(most, maxSparks);
    // With no live burner no spark is born, and the live ones fly on.
    fire->burners[0].lifeTimer = -1.0f;
    const int32_t live = fire->sparkCount;
    fire->spawnSpark();
    EXPECT_EQ(fire->sparkCount, live);
    const float y = fire->sparks[0].y;
    fire->updateSparks();
    EXPECT_LT(fire->sparks[0].y, y);
}

}  // namespace
