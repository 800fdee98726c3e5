// One seed and one desktop map give the same bytes on every build and run;
// and hostile settings and frame times never take the fire outside its
// buffers (run this under the sanitizers).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "fixtures/fire_fixture.h"

namespace {

using firetest::fireDigest;
using firetest::fireSettings;
using firetest::makeFire;

struct RunStats {
    uint64_t digest;
    int32_t mostBurners, mostSparks;
};

// A fire as setup leaves it, stepped with a mix of frame times.
RunStats runFire(const ModuleSettings& settingsCopy, uint32_t seed, int steps) {
    auto fire = makeFire(settingsCopy, seed);
    firetest::fillDesktopPattern(*fire);
    fire->clearBurnMarks();
    RunStats stats{0, 0, 0};
    for (int i = 0; i < steps; ++i) {
        fire->step(i % 3 == 0 ? 1.0 / 30.0 : 1.0 / 60.0);
        stats.mostBurners = std::max(stats.mostBurners, fire->burnerCount);
        stats.mostSparks = std::max(stats.mostSparks, fire->sparkCount);
    }
    stats.digest = fireDigest(*fire);
    return stats;
}

// Golden digests (64-bit FNV-1a over heatA, heatB, rgbaBuffer and the
// visible desktopMap), the same on every vector path. They change only when
// the fire's behaviour is meant to change; say why in the commit that
// updates them.
TEST(FireDeterminism, FixedSeedGivesTheGoldenDigest) {
    struct Case {
        int32_t fireRes, burnStyle;
        uint64_t golden;
    };
    const Case cases[] = {
        {0, 0, 0xe30fac4227a05096ull}, {0, 1, 0x729d5a96c0ba5546ull}, {0, 2, 0xa394a25f1ddc0b86ull},
        {0, 3, 0xfae35f3765e2208eull}, {1, 2, 0x309f2f04fccca122ull},
    };
    firetest::onEachVectorPath([&cases](const char* path) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << path << " fireRes " << c.fireRes << " style " << c.burnStyle);
            const ModuleSettings settingsCopy = fireSettings(c.fireRes, c.burnStyle, 0, 40, 2);
            const RunStats first = runFire(settingsCopy, 20261215u, 1200);
            const RunStats second = runFire(settingsCopy, 20261215u, 1200);
            EXPECT_EQ(first.digest, second.digest);
            EXPECT_GT(first.mostBurners, 0);
            EXPECT_GT(first.mostSparks, 0);
            EXPECT_EQ(first.digest, c.golden) << std::hex << "0x" << first.digest;
        }
    });
}

TEST(FireDeterminism, HostileSettingsAndFrameTimesStayInside) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double frames[] = {1.0, nan, 1.0 / 60.0, inf, -1.0, 1e-9, 0.5, 1e30, 65536.0, 3.0, -inf};
    struct Hostile {
        int32_t burnStyle, burnSpeed, burnDelay;
    };
    const Hostile settingsList[] = {
        {4, 70, 2}, {5, 1000, 2}, {-1, INT_MAX, INT_MIN}, {2, 0, 0}, {3, -70, -2}, {0, INT_MIN, 1},
    };
    for (int32_t fireRes : {0, 1, 2}) {
        for (const Hostile& h : settingsList) {
            SCOPED_TRACE(testing::Message()
                         << "fireRes " << fireRes << " style " << h.burnStyle << " speed "
                         << h.burnSpeed << " delay " << h.burnDelay);
            auto fire =
                makeFire(fireSettings(fireRes, h.burnStyle, 0, h.burnSpeed, h.burnDelay), 3);
            firetest::fillDesktopPattern(*fire);
            fire->clearBurnMarks();
            const int32_t w = fire->width, height = fire->height;
            const std::vector<uint8_t> bottom(fire->heatBRows + (height - 1) * w,
                                              fire->heatBRows + height * w);
            const int steps = fireRes == 2 ? 90 : 240;
            int32_t mostBurners = 0;
            for (int i = 0; i < steps; ++i) {
                // Mostly short frames, so fronts live long enough to burn.
                fire->step(i % 4 == 0 ? frames[(i / 4) % (sizeof frames / sizeof frames[0])]
                                      : 0.05);
                ASSERT_GE(fire->burnerCount, 0);
                ASSERT_LE(fire->burnerCount, maxBurners);
                ASSERT_GE(fire->sparkCount, 0);
                ASSERT_LE(fire->sparkCount, maxSparks);
                mostBurners = std::max(mostBurners, fire->burnerCount);
                for (int32_t n = 0; n < fire->burnerCount; ++n) {
                    ASSERT_GE(fire->burners[n].leftEdge, 0.0f);
                    ASSERT_LE(fire->burners[n].rightEdge, static_cast<float>(w));
                }
                ASSERT_FALSE(std::isnan(fire->nextBurnerTimer));
                ASSERT_FALSE(std::isnan(fire->resetTimer));
            }
            EXPECT_GT(mostBurners, 0);
            EXPECT_EQ(0, std::memcmp(bottom.data(), fire->heatBRows + (height - 1) * w, w));
        }
    }
}

}  // namespace
