// A picture as the X screen's root window background, where it stays after
// this program exits, like a wallpaper: our default desktop picture for
// paintDesktop (host_system.h), a test's own picture for the tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

// Any picture as the background of the root of a connection already open:
// the screen's width * height pixels, 3 bytes each (red, green, blue), the
// top row first. False, with a message, when the screen is not a
// true-colour one or without memory.
bool setRootBackground(struct _XDisplay* display, const std::vector<uint8_t>& rgb, std::string& message);

// The same picture in a new pixmap of the screen's size and depth, which
// the caller frees; 0, with a message, where setRootBackground would fail.
unsigned long screenPixmap(struct _XDisplay* display, const std::vector<uint8_t>& rgb, std::string& message);
