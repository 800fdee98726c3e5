// What the saver tests under wine share: no stored settings before or after
// a case, and the reading of whole-screen shots over the known desktop, for
// where the picture lies and which palette burns.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/support/known_desktop.h"
#include "tests/support/registry_text.h"
#include "tests/support/win32_saver_window.h"
#include "tests/support/win32_screen_shot.h"

namespace winesaver {

inline void deleteSettingsKey() { RegDeleteKeyA(HKEY_CURRENT_USER, settingsKeyPath); }

class Saver : public ::testing::Test {
protected:
    void SetUp() override { deleteSettingsKey(); }
    void TearDown() override { deleteSettingsKey(); }
};

inline RECT wholeScreen() {
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// A few pixels either side of the known picture's band edges, which the
// texture's filtering blends, are left out of every count.
inline bool nearBandEdge(const Shot& shot, int x, int y) {
    const int margin = 4;
    return std::abs(y - shot.height / 4) < margin || std::abs(y - shot.height * 3 / 4) < margin ||
           std::abs(x - shot.width / 2) < margin;
}

inline bool showsDesktop(const Shot& shot, int x, int y) {
    return looksLike(shot.at(x, y), knowndesktop::colourAt(x, y, shot.width, shot.height));
}

// Pixels of a whole-screen shot that do not show the known picture where it lies.
inline size_t changedPixels(const Shot& shot) {
    size_t count = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) count += !nearBandEdge(shot, x, y) && !showsDesktop(shot, x, y);
    }
    return count;
}

// Which palette burns: bright pixels that are not the desktop's, counted
// as green or as red to orange. Both palettes' hottest cores are a pale
// yellow, and scorched desktop is dark; those count as neither.
struct FireHues {
    size_t green = 0;
    size_t red = 0;
};

inline FireHues countFireHues(const Shot& shot) {
    FireHues hues;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const uint8_t* p = shot.at(x, y);
            if (std::max(p[0], p[1]) < 200 || nearBandEdge(shot, x, y) || showsDesktop(shot, x, y)) {
                continue;
            }
            hues.green += p[1] > p[0] + 40;
            hues.red += p[0] > p[1] + 40;
        }
    }
    return hues;
}

// Enough changed pixels to be a flame, not a stray one; and few enough,
// before the fire starts, that the picture lies where the desktop showed it.
constexpr size_t flamePixels = 2000;
inline size_t linedUpLimit(const Shot& shot) { return shot.rgb.size() / 3 / 100; }

// The screen's fire hues once the expected one has burned over a good
// part of a flame, or as they last were when it did not within a minute.
// A front that starts near an edge may burn too little of the screen; the
// next comes 5 to 24 s later, so the wait covers several fronts, whatever
// the seed the module took from the clock.
inline FireHues huesOnceBurning(size_t FireHues::*expected) {
    FireHues hues;
    untilTrue([&] {
        hues = countFireHues(takeShot(wholeScreen()));
        return hues.*expected > flamePixels / 2;
    }, 60);
    return hues;
}

}  // namespace winesaver
