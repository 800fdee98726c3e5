// Fuzzes the desktop-area parser against a plain reading of "WxH+X+Y".
#include <algorithm>
#include <string>

#include "platform/desktop_handoff.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// Reads one field of digits, within the X coordinate range, up to stop.
bool plainField(const std::string& text, size_t& at, char stop, long& value) {
    const size_t end = stop ? text.find(stop, at) : text.size();
    if (end == std::string::npos || end == at) return false;
    value = 0;
    for (size_t i = at; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = std::min(value * 10 + (text[i] - '0'), 100000L);
    }
    at = end + 1;
    return value <= 32767;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    DesktopArea area = {-1, -1, -1, -1};
    const bool parsed = parseDesktopArea(text.c_str(), area);

    long width = 0, height = 0, x = 0, y = 0;
    size_t at = 0;
    // A NUL inside the input ends the C string the parser sees.
    const std::string seen(text.c_str());
    const bool expected = plainField(seen, at, 'x', width) && plainField(seen, at, '+', height) &&
                          plainField(seen, at, '+', x) && plainField(seen, at, 0, y) &&
                          width >= 1 && height >= 1;
    mustHold(parsed == expected, "the parser accepts exactly WxH+X+Y within the X range");
    if (parsed) {
        mustHold(area.width == width && area.height == height && area.x == x && area.y == y,
                 "the parsed area holds the numbers written");
    } else {
        mustHold(area.x == -1 && area.width == -1, "a refused text leaves the area alone");
    }
    return 0;
}
