/*
 * Copies a screen rectangle through an off-screen bitmap into a Shot that owns its pixels, so no
 * GDI object outlives the call.
 */
#include "tests/support/win32_screen_shot.h"

Shot takeShot(const RECT& area) {
    Shot shot{area.right - area.left, area.bottom - area.top, {}};
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = shot.width;
    // A negative height stores the rows top first, the order Shot::at indexes.
    info.bmiHeader.biHeight = -shot.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ original = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, shot.width, shot.height, screen, area.left, area.top, SRCCOPY);
    const auto* bgrx = static_cast<const uint8_t*>(bits);
    shot.rgb.resize(static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height) * 3);
    for (size_t i = 0; i < static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height); ++i) {
        // Stored as blue, green, red, unused: pixel 1 takes bytes 6, 5, 4 into rgb 3, 4, 5.
        shot.rgb[i * 3] = bgrx[i * 4 + 2];
        shot.rgb[i * 3 + 1] = bgrx[i * 4 + 1];
        shot.rgb[i * 3 + 2] = bgrx[i * 4];
    }
    // A bitmap still selected into a device context cannot be deleted.
    SelectObject(memory, original);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return shot;
}
