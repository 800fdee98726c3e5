// Burners coming into the fire: a spawn and the order of its draws, the
// refusal when all slots are live, and the spawn timer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fixtures/fire_fixture.h"

namespace {

using firetest::fireSettings;
using firetest::makeFire;
using firetest::peekDraws;

// A spawn takes 4 draws for the burner as a whole, then 3 for each column: strength, speed, row.
// Column 2 therefore reads d[10], d[11] and d[12]. Adding, dropping or reordering a draw shifts
// every later one and changes what a seed produces.
TEST(BurnerSpawn, TakesItsDrawsInOrderAndSmoothsSpeedsAroundTheRing) {
    struct Case {
        int32_t fireRes, burnSpeed;
        uint32_t seed;
    };
    const Case cases[] = {{0, 20, 4321}, {0, 70, 99}, {1, 5, 7}, {2, 1, 123456}, {0, -3, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fireRes " << c.fireRes << " speed " << c.burnSpeed);
        auto fire = makeFire(fireSettings(c.fireRes, 0, 0, c.burnSpeed));
        const int32_t w = fire->width, h = fire->height;
        lcg::srand(c.seed);
        const std::vector<int32_t> d = peekDraws(4 + 3 * w + 1);
        fire->spawnBurner();
        ASSERT_EQ(fire->burnerCount, 1);
        const Burner& b = fire->burners[0];
        EXPECT_EQ(b.lifeTimer, static_cast<float>(30 + d[0] % 60));
        EXPECT_EQ(b.speedOffset, 0);
        EXPECT_EQ(b.leftEdge, static_cast<float>(d[1] % w));
        EXPECT_EQ(b.rightEdge, b.leftEdge);
        EXPECT_EQ(b.spreadSpeed, static_cast<float>(20 + d[2] % 40));
        // One draw sets the direction for the whole front, so before smoothing no two columns move
        // opposite ways.
        const int32_t sign = d[3] % 2 == 1 ? 1 : -1;
        std::vector<float> raw(static_cast<size_t>(w));
        float row = 0.0f;
        for (int32_t i = 0; i < w; ++i) {
            ASSERT_EQ(b.strength[i], 225 + d[4 + 3 * i] % 30) << i;
            // With a bound of 20, a draw of 47 leaves 7, so the column gets 0.7 or -0.7. A
            // negative bound gives the same remainders as its positive size.
            raw[i] = static_cast<float>(d[5 + 3 * i] % c.burnSpeed * sign) * 0.1f;
            // Column 0 starts at a row from 1 to h, and each later column steps at most 2 rows
            // from its left neighbour, with no clamp to the picture.
            row = i == 0 ? static_cast<float>(h - d[6] % h)
                         : row + static_cast<float>(d[6 + 3 * i] % 5 - 2);
            ASSERT_EQ(b.frontRow[i], row) << i;
        }
        for (int32_t i = 0; i < w; ++i) {
            const float before = raw[(i + w - 1) % w], after = raw[(i + 1) % w];
            // The comparison is exact, so the order of the sum and the multiplication by 1/3
            // matter: dividing by 3 may round differently.
            ASSERT_EQ(b.frontSpeed[i], (before + raw[i] + after) * (1.0f / 3.0f)) << i;
        }
        EXPECT_EQ(b.frontSpeed[0], (raw[w - 1] + raw[0] + raw[1]) * (1.0f / 3.0f));
        EXPECT_EQ(b.frontSpeed[w - 1], (raw[w - 2] + raw[w - 1] + raw[0]) * (1.0f / 3.0f));
        // Columns past the fire's width exist in the fixed arrays and must stay zero.
        for (int32_t i = w; i < burnerColumns; ++i) {
            ASSERT_EQ(b.strength[i], 0);
            ASSERT_EQ(b.frontRow[i], 0.0f);
            ASSERT_EQ(b.frontSpeed[i], 0.0f);
        }
        // The next draw shows that the spawn used exactly 4 + 3 * w.
        EXPECT_EQ(lcg::rand(), d[4 + 3 * w]);
    }
}

// A bound of 0 cannot be a divisor, yet each column's speed draw must still be taken, or the rows
// and all later draws would shift.
TEST(BurnerSpawn, ZeroSpeedBoundsGiveStillFrontsWithTheSameDraws) {
    for (int32_t burnSpeed : {1, 0}) {
        SCOPED_TRACE(burnSpeed);
        auto fire = makeFire(fireSettings(0, 0, 0, burnSpeed));
        lcg::srand(77);
        const int32_t next = peekDraws(4 + 3 * fire->width + 1).back();
        fire->spawnBurner();
        for (int32_t i = 0; i < fire->width; ++i) ASSERT_EQ(fire->burners[0].frontSpeed[i], 0.0f);
        EXPECT_EQ(lcg::rand(), next);
    }
}

TEST(BurnerSpawn, FifteenLiveRefuseAndTheTimerStillRestarts) {
    auto fire = makeFire(fireSettings(0, 0, 0, 20, 7));
    for (int i = 0; i < maxBurners; ++i) fire->spawnBurner();
    ASSERT_EQ(fire->burnerCount, maxBurners);
    std::vector<uint8_t> before(sizeof fire->burners);
    std::memcpy(before.data(), fire->burners, before.size());

    lcg::srand(2);
    const int32_t first = peekDraws(1)[0];
    fire->spawnBurner();
    EXPECT_EQ(fire->burnerCount, maxBurners);
    // The whole array is compared, so a refused spawn may not alter even one byte of a live
    // burner.
    EXPECT_EQ(0, std::memcmp(before.data(), fire->burners, before.size()));
    EXPECT_EQ(lcg::rand(), first);  // nothing drawn

    fire->nextBurnerTimer = 0.1f;
    // The check above used up a draw; seeding again makes first the next one. As the refused spawn
    // draws nothing, the delay gets it.
    lcg::srand(2);
    fire->runSpawnTimer(0.25f);
    EXPECT_EQ(fire->burnerCount, maxBurners);
    EXPECT_EQ(fire->nextBurnerTimer, static_cast<float>(5 + first % 7));
}

// When the timer fires, the spawn comes first and the delay is drawn after it. The overshoot is
// not carried over: 0.5 less 3.0 is -2.5, but the timer restarts at 5 or 6 for a delay of 2.
TEST(SpawnTimer, FiresOnlyBelowZeroAndRestartsFromTheDelay) {
    struct Case {
        int32_t burnDelay;
        float timer, dt;
        bool spawns;
    };
    const Case cases[] = {
        {20, 0.5f, 0.5f, false},  // exactly 0 is not below 0
        {20, 0.5f, 0.5001f, true}, {2, 0.5f, 3.0f, true},
        {50, 2.0f, 1.0f, false},   {0, 0.1f, 0.2f, true},  // a stored 0 counts as 1: always 5 s
        {-7, 0.1f, 0.2f, true},                            // a negative bound acts by its size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.burnDelay << " " << c.timer << " " << c.dt);
        auto fire = makeFire(fireSettings(0, 0, 0, 20, c.burnDelay));
        fire->nextBurnerTimer = c.timer;
        lcg::srand(31);
        const std::vector<int32_t> d = peekDraws(4 + 3 * fire->width + 1);
        fire->runSpawnTimer(c.dt);
        EXPECT_EQ(fire->burnerCount, c.spawns ? 1 : 0);
        if (c.spawns) {
            const int32_t delayDraw = d[4 + 3 * fire->width];
            // The zero case is kept apart because the test itself would otherwise divide by zero.
            const int32_t extra = c.burnDelay == 0 ? 0 : delayDraw % c.burnDelay;
            EXPECT_EQ(fire->nextBurnerTimer, static_cast<float>(5 + extra));
        } else {
            EXPECT_EQ(fire->nextBurnerTimer, c.timer - c.dt);
        }
    }
}

}  // namespace
