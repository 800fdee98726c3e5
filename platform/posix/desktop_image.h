// The desktop taken from a picture instead of the screen: the host decodes
// the file and hands the picture over (desktop_handoff.h) before the module
// loads; the desktop window then has the picture's size and pixels.
#pragma once
#include "platform/desktop_handoff.h"
#include "platform/posix/picture/picture_file.h"
#include "platform/posix/win32_stand_in.h"

// True when the host handed over a picture for the desktop, usable or not.
bool desktopFromPicture();

// The host's picture; null when the file could not be used (the capture
// then fails).
const RgbPicture* desktopPicture();

// The desktop window's rectangle: (0, 0) to the picture's size.
BOOL desktopPictureRect(LPRECT rect);
