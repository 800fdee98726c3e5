// Our own stand-in desktop picture, for screens that show nothing yet (a
// fresh virtual display): a gradient backdrop with a few windows, icons and
// a task bar, all drawn from code.
#pragma once
#include <cstdint>
#include <vector>

// width * height pixels, 3 bytes each (red, green, blue), the top row first.
std::vector<uint8_t> drawDefaultDesktop(int width, int height);
