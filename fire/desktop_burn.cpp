// What the burners do to the desktop map: smear, darken and mark it under
// the fronts, and, with every style but 0, wipe the marks now and then.
#include <cstddef>

#include "fire/fire_state.h"
#include "fire/module_random.h"

void FireState::scorchDesktop(int32_t column, int32_t oldRow) {
    const int32_t a = lcg::rand() % 3 - 1;
    const int32_t b = lcg::rand() % 3 - 1;
    // Desktop-map rows run bottom-up: row H - old lies under fire row old - 1.
    const int32_t destinationRow = height - oldRow;
    const int32_t sourceRow = destinationRow - b;
    if (sourceRow < 0 || sourceRow > height - 1 || destinationRow < 0) return;
    // Column m + a may be -1 or W: linear addressing reaches the neighbouring
    // row, and the storage has spare pixels before the first and after the last.
    uint8_t* destination =
        desktopMap + (static_cast<std::ptrdiff_t>(destinationRow) * width + column) * 4;
    const uint8_t* source =
        desktopMap + (static_cast<std::ptrdiff_t>(sourceRow) * width + column + a) * 4;
    for (int c = 0; c < 3; ++c) {
        destination[c] = static_cast<uint8_t>(0.95f * static_cast<float>(source[c]));
    }
    uint8_t& mark = destination[3];
    switch (burnStyle) {
        case 0:
            mark = static_cast<uint8_t>(255 - lcg::rand() % 30);
            break;
        case 1:
            mark = 255;
            break;
        case 2:  // layered: wraps past 255 rather than saturating
            mark = static_cast<uint8_t>(mark + 28 + lcg::rand() % 4);
            break;
        case 3:
            mark = static_cast<uint8_t>(255 - mark);
            break;
        default:  // a stored style without a meaning leaves the mark alone
            break;
    }
}

void FireState::clearBurnMarks() {
    if (!desktopMap) return;
    const int32_t pixels = width * height;
    for (int32_t i = 0; i < pixels; ++i) desktopMap[i * 4 + 3] = 0;
}

void FireState::runPeriodicReset(float dt) {
    if (burnStyle == 0) return;
    resetTimer -= dt;
    if (resetTimer < 0.0f) {
        clearBurnMarks();
        resetTimer = static_cast<float>(600 + lcg::rand() % 600);
        for (int32_t n = 0; n < burnerCount; ++n) burners[n].lifeTimer = -1.0f;
        nextBurnerTimer = 2.0f;
    }
}
