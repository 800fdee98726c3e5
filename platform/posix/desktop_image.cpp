/*
 * Answers from the host's handoff on each call, keeping no copy, and gives null or FALSE when
 * there is no picture.
 */
#include "platform/posix/desktop_image.h"

bool desktopFromPicture() { return desktopHandoff().from == DesktopFrom::picture; }

const RgbPicture* desktopPicture() { return desktopFromPicture() ? desktopHandoff().picture : nullptr; }

BOOL desktopPictureRect(LPRECT rect) {
    const RgbPicture* picture = desktopPicture();
    if (!picture || !rect) return FALSE;
    *rect = RECT{0, 0, picture->width, picture->height};
    return TRUE;
}
