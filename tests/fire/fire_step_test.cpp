// One whole simulation step: relax-and-copy or warp, the step against its
// parts run one at a time, what the picture shows when, and the bounding of
// odd frame times.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "fire/fire_numeric.h"
#include "tests/fire/fire_step_fixture.h"

namespace {

using firetest::cell;
using firetest::fillPseudoRandom;
using firetest::fireSettings;
using firetest::makeFire;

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
