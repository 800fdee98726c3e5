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
        MoveWindow(window, 0, 0, width, height, FALSE);
        return;
    }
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
    // The desktop rectangle starts at (0, 0); its far edges are its size.
    const int32_t sourceWidth = bounds.right;
    const int32_t sourceHeight = bounds.bottom;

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
    const bool copied = StretchBlt(memoryDc, 0, 0, width, height, desktopDc, 0, 0, sourceWidth,
                                   sourceHeight, SRCCOPY) != FALSE;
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
