// The one window there is without a display: the desktop, which a picture
// the host handed over stands for. Without a picture there is no screen:
// the desktop window has no rectangle and no pixels, and every capture
// fails cleanly.
#pragma once
#include "platform/posix/picture/picture_file.h"
#include "platform/posix/win32_stand_in.h"

// The desktop window's id, as a device context keeps it (0 is no window).
constexpr unsigned long nullDesktopWindow = 1;

inline HWND nullDesktopHandle() { return reinterpret_cast<HWND>(nullDesktopWindow); }

// The picture handed over as the desktop; null when none was.
const RgbPicture* handedDesktopPicture();
