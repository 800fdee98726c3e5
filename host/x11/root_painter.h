// Puts our default desktop picture on the X screen as the root window's
// background, where it stays after this program exits, like a wallpaper.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

// False, with a message, when no X server answers or the screen is not a
// true-colour one.
bool paintDesktop(std::string& message);

// Any picture as the background of the root of a connection already open:
// the screen's width * height pixels, 3 bytes each (red, green, blue), the
// top row first. False, with a message, as above or without memory.
bool setRootBackground(struct _XDisplay* display, const std::vector<uint8_t>& rgb, std::string& message);
