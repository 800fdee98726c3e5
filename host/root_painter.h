// Puts our default desktop picture on the X screen as the root window's
// background, where it stays after this program exits, like a wallpaper.
#pragma once
#include <string>

// False, with a message, when no X server answers or the screen is not a
// true-colour one.
bool PaintDesktop(std::string& message);
