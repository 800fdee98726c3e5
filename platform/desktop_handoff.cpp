/*
 * Turns area text such as 640x480+10+20 into numbers and back, checks an area against a root's
 * size, and keeps the host's latest handoff. handOverDesktop replaces that handoff and raises its
 * number together, so a reader that compares numbers knows when to read it again.
 */
#include "platform/desktop_handoff.h"

#include <cstdio>

namespace {

// X coordinates and sizes travel as 16-bit numbers.
constexpr long largestCoordinate = 32767;

// Reads decimal digits up to the first other character; false when there
// are none or the number outgrows the range.
bool readNumber(const char*& text, int& value) {
    long number = 0;
    const char* start = text;
    while (*text >= '0' && *text <= '9') {
        number = number * 10 + (*text - '0');
        // Tested after each digit, so number never passes 327679 and cannot overflow a 32-bit
        // long; 32767 is accepted, 32768 is not.
        if (number > largestCoordinate) return false;
        ++text;
    }
    if (text == start) return false;
    value = static_cast<int>(number);
    return true;
}

}  // namespace

bool parseDesktopArea(const char* text, DesktopArea& area) {
    if (!text) return false;
    DesktopArea parsed = {};
    if (!readNumber(text, parsed.width) || *text++ != 'x') return false;
    if (!readNumber(text, parsed.height) || *text++ != '+') return false;
    if (!readNumber(text, parsed.x) || *text++ != '+') return false;
    if (!readNumber(text, parsed.y) || *text != '\0') return false;
    if (parsed.width < 1 || parsed.height < 1) return false;
    // Written only after the whole text has passed, so a failed parse leaves the caller's area as
    // it was.
    area = parsed;
    return true;
}

bool desktopAreaFits(const DesktopArea& area, int rootWidth, int rootHeight) {
    return area.width >= 1 && area.height >= 1 && area.x >= 0 && area.y >= 0 &&
           area.x + area.width <= rootWidth && area.y + area.height <= rootHeight;
}

std::string formatDesktopArea(const DesktopArea& area) {
    char text[64];
    std::snprintf(text, sizeof text, "%dx%d+%d+%d", area.width, area.height, area.x, area.y);
    return text;
}

namespace {

DesktopHandoff handedOver;
// Starts at 1, so a reader that begins with 0 looks at least once.
unsigned generation = 1;

}  // namespace

void handOverDesktop(const DesktopHandoff& handoff) {
    handedOver = handoff;
    ++generation;
}

const DesktopHandoff& desktopHandoff() { return handedOver; }

unsigned desktopHandoffGeneration() { return generation; }
