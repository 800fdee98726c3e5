// Burners going: removal of dead ones from their slots, the periodic reset
// that ends them all and wipes the marks, and the clearing of the marks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fixtures/fire_fixture.h"

namespace {

using firetest::fireSettings;
using firetest::makeFire;
using firetest::peekDraws;

// A scan goes up the slots, puts the last slot's burner in place of a dead one, shrinks the count
// and moves on without testing what it moved in. With three expired, slot 0 takes burner 2 and the
// count falls to 2; slot 1 is then the last and just drops off, so burner 2 stays although it is
// dead.
TEST(BurnerRemoval, FillsGapsWithTheLastAndLeavesMovedOnesForNextScan) {
    enum Kind { live, expired, spent, zeroLife };
    struct Case {
        std::vector<Kind> slots;
        std::vector<int> afterOneScan;  // original slot numbers, in slot order
    };
    const Case cases[] = {
        {{expired, expired, expired}, {2}},
        {{live, expired, live}, {0, 2}},
        {{expired, live, live}, {2, 1}},
        {{live, live, expired}, {0, 1}},
        {{spent, live}, {1}},
        {{expired}, {}},
        {{zeroLife, live}, {0, 1}},
    };
    for (const Case& c : cases) {
        auto fire = makeFire(fireSettings(0));
        fire->burnerCount = static_cast<int32_t>(c.slots.size());
        for (size_t i = 0; i < c.slots.size(); ++i) {
            Burner& b = fire->burners[i];
            b = Burner{};
            b.spreadSpeed = static_cast<float>(i);  // marks the original slot
            // Only a timer below zero ends a burner, so zeroLife, at exactly 0, must survive the
            // scan.
            b.lifeTimer = c.slots[i] == expired ? -1.0f : c.slots[i] == zeroLife ? 0.0f : 10.0f;
            // A live burner has its single positive strength in the last column, so a scan that
            // stops short of the full width would drop it. A spent one holds nothing above 0, and
            // its -4 must not count as burning.
            b.strength[fire->width - 1] = c.slots[i] == spent ? 0 : 1;
            b.strength[0] = c.slots[i] == spent ? -4 : 0;
        }
        fire->removeDeadBurners();
        ASSERT_EQ(fire->burnerCount, static_cast<int32_t>(c.afterOneScan.size()));
        for (size_t i = 0; i < c.afterOneScan.size(); ++i) {
            EXPECT_EQ(fire->burners[i].spreadSpeed, static_cast<float>(c.afterOneScan[i])) << i;
        }
    }
    // The burner moved into slot 0 by the first scan goes at the second.
    auto fire = makeFire(fireSettings(0));
    fire->burnerCount = 3;
    for (int i = 0; i < 3; ++i) fire->burners[i].lifeTimer = -1.0f;
    fire->removeDeadBurners();
    EXPECT_EQ(fire->burnerCount, 1);
    fire->removeDeadBurners();
    EXPECT_EQ(fire->burnerCount, 0);
}

// The reset ends a burner by setting its lifeTimer to -1, the state that removeDeadBurners looks
// for. With style 0 nothing happens at all: even resetTimer is not counted down.
TEST(PeriodicReset, WipesMarksAndEndsBurnersForEveryStyleButZero) {
    for (int32_t style : {0, 1, 2, 3, 5, -1}) {
        SCOPED_TRACE(style);
        auto fire = makeFire(fireSettings(0, style));
        firetest::fillDesktopPattern(*fire);
        const std::vector<uint8_t> desktop(fire->desktopMap, fire->desktopMap + fire->rgbaBytes());
        for (int i = 0; i < 3; ++i) fire->spawnBurner();
        // A step of 0.5 takes 0.25 below zero, so one call is enough to make the reset due.
        fire->resetTimer = 0.25f;
        fire->nextBurnerTimer = 4.0f;
        lcg::srand(5);
        const int32_t draw = peekDraws(1)[0];
        fire->runPeriodicReset(0.5f);
        if (style == 0) {
            EXPECT_EQ(fire->resetTimer, 0.25f);
            EXPECT_EQ(fire->nextBurnerTimer, 4.0f);
            EXPECT_EQ(0, std::memcmp(desktop.data(), fire->desktopMap, desktop.size()));
            EXPECT_GT(fire->burners[2].lifeTimer, 0.0f);
            continue;
        }
        // The new period takes one draw: 1234 would give 600 + 34 = 634 seconds.
        EXPECT_EQ(fire->resetTimer, static_cast<float>(600 + draw % 600));
        EXPECT_EQ(fire->nextBurnerTimer, 2.0f);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(fire->burners[i].lifeTimer, -1.0f);
        for (size_t i = 0; i < desktop.size(); ++i) {
            ASSERT_EQ(fire->desktopMap[i], i % 4 == 3 ? 0 : desktop[i]) << i;
        }
    }
}

// The map lies inside a larger storage block, so the whole block is filled with 0xee to reveal any
// write before or after the visible part, or to a colour byte within it.
TEST(ClearBurnMarks, TouchesOnlyTheAlphaOfTheVisibleMap) {
    auto fire = makeFire(fireSettings(0));
    std::memset(fire->desktopMapStorage, 0xee, static_cast<size_t>(fire->desktopMapStorageBytes()));
    fire->clearBurnMarks();
    const size_t before = fire->desktopMap - fire->desktopMapStorage;
    const size_t visible = static_cast<size_t>(fire->rgbaBytes());
    for (size_t i = 0; i < static_cast<size_t>(fire->desktopMapStorageBytes()); ++i) {
        const bool mark = i >= before && i < before + visible && (i - before) % 4 == 3;
        ASSERT_EQ(fire->desktopMapStorage[i], mark ? 0 : 0xee) << i;
    }
}

}  // namespace
