// Moving the host window out of the way, and grabbing the desktop into the
// background texture and, scaled, into the fire's desktop map.
#include "capture/desktop_capture.h"

#include "capture/desktop_texture_size.h"
#include "fire/fire_gl.h"
#include "fire/fire_state.h"
#include "module/module_state.h"
#include "platform/gl_api.h"

namespace {

// The windows underneath need a moment to repaint before the grab.
constexpr DWORD repaintWaitMilliseconds = 1000;

// Where the host window was before it stepped aside: it comes back there,
// and the grab reads what it covered. Null until a window goes aside.
RECT hostWindowHome = {};
HWND hostWindowAside = nullptr;

bool inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

RECT virtualScreen() {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
            top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

// The part of the screen the picture comes from. A host window whose
// visible part lies within the desktop window's rectangle (one monitor)
// gets that whole rectangle, from (0, 0); one that reaches beyond it onto
// other monitors gets exactly what it covers, so that each monitor shows
// its own part lined up. Left of or above the primary monitor, coordinates
// are negative.
RECT grabSource(const RECT& desktop) {
    const RECT whole = {0, 0, desktop.right, desktop.bottom};
    if (!hostWindowAside || hostWindowAside != engineInfo.hostWindow) return whole;
    const RECT screen = virtualScreen();
    const RECT& home = hostWindowHome;
    const RECT seen = {home.left > screen.left ? home.left : screen.left,
                       home.top > screen.top ? home.top : screen.top,
                       home.right < screen.right ? home.right : screen.right,
                       home.bottom < screen.bottom ? home.bottom : screen.bottom};
    if (seen.left >= seen.right || seen.top >= seen.bottom || inside(seen, whole)) return whole;
    return home;
}

// Bottom-up rows, 32 bits a pixel, no compression.
BITMAPINFO StagingBitmapInfo(int32_t width, int32_t height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// Blue, green, red, reserved becomes red, green, blue, opaque.
void SwapToRgba(uint8_t* pixels, size_t count) {
    for (size_t i = 0; i < count; ++i, pixels += 4) {
        const uint8_t blue = pixels[0];
        pixels[0] = pixels[2];
        pixels[2] = blue;
        pixels[3] = 255;
    }
}

}  // namespace

void MoveHostWindow(bool back) {
    HWND window = engineInfo.hostWindow;
    RECT rect;
    // A null or vanished window has no rectangle: nothing to move, nothing
    // to wait for.
    if (!window || !GetWindowRect(window, &rect)) return;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (back) {
        // A window that never went aside goes to the top-left corner.
        const bool known = window == hostWindowAside;
        MoveWindow(window, known ? hostWindowHome.left : 0, known ? hostWindowHome.top : 0, width, height,
                   FALSE);
        return;
    }
    hostWindowHome = rect;
    hostWindowAside = window;
    // Its top-left corner goes where its bottom-right corner was: a
    // full-screen window leaves the screen entirely.
    MoveWindow(window, rect.right, rect.bottom, width, height, TRUE);
    InvalidateRect(nullptr, nullptr, TRUE);
    Sleep(repaintWaitMilliseconds);
}

bool GrabDesktop() {
    if (!fireState || !fireState->ready()) return false;
    HWND desktop = GetDesktopWindow();
    RECT bounds;
    if (!desktop || !GetWindowRect(desktop, &bounds)) return false;
    const RECT source = grabSource(bounds);
    const int32_t sourceWidth = source.right - source.left;
    const int32_t sourceHeight = source.bottom - source.top;

    GLint maxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    const int32_t width = DesktopTextureSide(sourceWidth, maxTextureSize);
    const int32_t height = DesktopTextureSide(sourceHeight, maxTextureSize);
    if (width <= 0 || height <= 0) return false;  // an empty desktop cannot be grabbed

    HDC desktopDc = GetWindowDC(desktop);
    if (!desktopDc) return false;
    HDC screenDc = GetDC(nullptr);
    HDC memoryDc = CreateCompatibleDC(screenDc);
    ReleaseDC(nullptr, screenDc);

    const BITMAPINFO info = StagingBitmapInfo(width, height);
    void* bits = nullptr;
    HBITMAP staging = CreateDIBSection(memoryDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!staging || !bits) {
        if (staging) DeleteObject(staging);
        if (memoryDc) DeleteDC(memoryDc);
        ReleaseDC(desktop, desktopDc);
        return false;
    }

    HGDIOBJ original = SelectObject(memoryDc, staging);
    SetStretchBltMode(memoryDc, COLORONCOLOR);
    // A desktop that cannot be read is a failed capture, not a black one.
    // The desktop window's context reaches every monitor.
    const bool copied = StretchBlt(memoryDc, 0, 0, width, height, desktopDc, source.left, source.top,
                                   sourceWidth, sourceHeight, SRCCOPY) != FALSE;
    if (copied) {
        uint8_t* pixels = static_cast<uint8_t*>(bits);
        SwapToRgba(pixels, static_cast<size_t>(width) * static_cast<size_t>(height));
        desktopTexture = createRgbaTexture(width, height, pixels);
        fireScaleImage(4, width, height, pixels, fireState->width, fireState->height,
                       fireState->desktopMap);
    }

    if (original) SelectObject(memoryDc, original);
    DeleteObject(staging);
    DeleteDC(memoryDc);
    ReleaseDC(desktop, desktopDc);
    return copied;
}
