// The desktop taken from a picture file instead of the screen: the host
// names the file in the environment before it loads the module, and the
// desktop window then has the picture's size and the picture's pixels.
#pragma once
#include "platform/desktop_handoff.h"
#include "platform/posix/picture/picture_file.h"
#include "platform/posix/win32_stand_in.h"

// True when the environment names a picture for the desktop.
bool desktopFromPicture();

// The picture, decoded on first use and kept until the library is
// unloaded; null when it cannot be used (the capture then fails).
const RgbPicture* desktopPicture();

// The desktop window's rectangle: (0, 0) to the picture's size.
BOOL desktopPictureRect(LPRECT rect);
