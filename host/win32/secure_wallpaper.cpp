/*
 * Covers the virtual screen with a topmost window that shows the user's wallpaper, and tells a
 * caller whether it runs on the desktop that needs one. `show` starts a thread and waits on an
 * event; the thread draws the picture once into a memory bitmap, makes and paints the window, sets
 * the event and then handles messages until `close` ends it. The thread writes `window` before it
 * sets the event and `show` reads it after the wait, so the event is what hands the result over.
 */
#include "host/win32/secure_wallpaper.h"

#include <cstring>
#include <vector>

#include "host/win32/virtual_screen.h"
#include "host/win32/wallpaper_layout.h"

namespace {

const char* const secureDesktopName = "Screen-saver";
const char* const wallpaperClassName = "PyrelumeWallpaper";

bool namedSecure(HDESK desktop) {
    char name[64] = {};
    DWORD needed = 0;
    // A null desktop, or a name too long for the buffer, which makes the call fail, counts as not
    // secure.
    return desktop && GetUserObjectInformationA(desktop, UOI_NAME, name, sizeof name - 1, &needed) &&
           std::strcmp(name, secureDesktopName) == 0;
}

// GDI+, which reads every picture format that Windows takes as wallpaper,
// found at run time: the saver needs it only here. Its flat interface, as
// the saver calls it.
struct GdiplusStart {
    UINT32 version;
    void* debugCallback;
    BOOL noBackgroundThread;
    BOOL noExternalCodecs;
};
using Startup = int(WINAPI*)(ULONG_PTR*, const GdiplusStart*, void*);
using Shutdown = void(WINAPI*)(ULONG_PTR);
using FromFile = int(WINAPI*)(const WCHAR*, void**);
using ToBitmap = int(WINAPI*)(void*, HBITMAP*, DWORD);
using Dispose = int(WINAPI*)(void*);

// Null when the library lacks the name; loadWallpaper checks all its entries before it calls the
// first.
template <typename Function>
Function entry(HMODULE library, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// The wallpaper file as a bitmap of its own size; null when there is none
// or it cannot be read.
HBITMAP loadWallpaper() {
    WCHAR path[MAX_PATH] = {};
    if (!SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, path, 0) || !path[0]) return nullptr;
    HMODULE gdiplus = LoadLibraryA("gdiplus.dll");
    if (!gdiplus) return nullptr;
    const auto startup = entry<Startup>(gdiplus, "GdiplusStartup");
    const auto shutdown = entry<Shutdown>(gdiplus, "GdiplusShutdown");
    const auto fromFile = entry<FromFile>(gdiplus, "GdipCreateBitmapFromFile");
    const auto toBitmap = entry<ToBitmap>(gdiplus, "GdipCreateHBITMAPFromBitmap");
    const auto dispose = entry<Dispose>(gdiplus, "GdipDisposeImage");
    HBITMAP bitmap = nullptr;
    ULONG_PTR token = 0;
    const GdiplusStart start = {1, nullptr, FALSE, FALSE};
    if (startup && shutdown && fromFile && toBitmap && dispose && startup(&token, &start, nullptr) == 0) {
        void* picture = nullptr;
        if (fromFile(path, &picture) == 0) {
            if (toBitmap(picture, &bitmap, 0xff000000) != 0) bitmap = nullptr;
            dispose(picture);
        }
        // The picture has to be disposed of before GDI+ shuts down, and the library unloaded after
        // that. The bitmap is a GDI object of its own and outlives both; drawWallpaper deletes it.
        shutdown(token);
    }
    FreeLibrary(gdiplus);
    return bitmap;
}

// What drawOnMonitor needs, passed by address through the enumeration's LPARAM. The handles are
// borrowed from drawWallpaper, which frees them once the drawing is done.
struct Drawing {
    HDC target;
    POINT origin;  // the virtual screen's top-left corner
    HDC picture;
    int width;
    int height;
    WallpaperStyle style;
};

void drawCopies(const Drawing& drawing, const RECT& area) {
    std::vector<PixelRect> copies;
    // From screen coordinates to those of the bitmap, which start at 0. With the origin at -1920,
    // a monitor from -1920 to 0 becomes 0 to 1920, and the primary one beside it starts at 1920.
    const PixelRect within = {area.left - drawing.origin.x, area.top - drawing.origin.y,
                              area.right - drawing.origin.x, area.bottom - drawing.origin.y};
    placeWallpaper(drawing.style, drawing.width, drawing.height, within, copies);
    HRGN clip = CreateRectRgn(within.left, within.top, within.right, within.bottom);
    // Keeps a copy off the neighbouring monitors. A 1600 x 1200 picture filling 1920 x 1080 is
    // drawn 1440 high, so 180 rows stick out above and 180 below. The target keeps its own copy of
    // the region, hence the DeleteObject at the end.
    SelectClipRgn(drawing.target, clip);
    for (const PixelRect& copy : copies) {
        StretchBlt(drawing.target, copy.left, copy.top, copy.right - copy.left, copy.bottom - copy.top,
                   drawing.picture, 0, 0, drawing.width, drawing.height, SRCCOPY);
    }
    SelectClipRgn(drawing.target, nullptr);
    DeleteObject(clip);
}

BOOL CALLBACK drawOnMonitor(HMONITOR, HDC, LPRECT area, LPARAM data) {
    drawCopies(*reinterpret_cast<const Drawing*>(data), *area);
    return TRUE;
}

// The desktop colour, and over it the wallpaper on each monitor, or once
// over the whole virtual screen when it spans.
void drawWallpaper(HDC target, const RECT& screen) {
    HBRUSH background = CreateSolidBrush(GetSysColor(COLOR_DESKTOP));
    const RECT whole = {0, 0, screen.right - screen.left, screen.bottom - screen.top};
    FillRect(target, &whole, background);
    DeleteObject(background);
    HBITMAP wallpaper = loadWallpaper();
    if (!wallpaper) return;
    BITMAP size = {};
    GetObjectA(wallpaper, sizeof size, &size);
    // Zeroed, so that a value missing from the registry reads as an empty string, which
    // wallpaperStyle takes as style 0 without tiling: one centred copy.
    char style[16] = {};
    char tile[16] = {};
    DWORD styleSize = sizeof style - 1;
    DWORD tileSize = sizeof tile - 1;
    RegGetValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop", "WallpaperStyle", RRF_RT_REG_SZ, nullptr,
                 style, &styleSize);
    RegGetValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop", "TileWallpaper", RRF_RT_REG_SZ, nullptr, tile,
                 &tileSize);
    HDC picture = CreateCompatibleDC(target);
    HGDIOBJ original = SelectObject(picture, wallpaper);
    SetStretchBltMode(target, HALFTONE);
    // Windows asks for the brush origin to be set again after HALFTONE is chosen, or brushes may
    // be misaligned.
    SetBrushOrgEx(target, 0, 0, nullptr);
    const Drawing drawing = {target, {screen.left, screen.top}, picture, size.bmWidth, size.bmHeight,
                             wallpaperStyle(style, tile)};
    if (drawing.style == WallpaperStyle::span) {
        drawCopies(drawing, screen);
    } else {
        // Returns after the last monitor, so the address of the local `drawing` stays valid
        // throughout. With no device context given, the areas arrive in screen coordinates, as
        // drawCopies expects.
        EnumDisplayMonitors(nullptr, nullptr, drawOnMonitor, reinterpret_cast<LPARAM>(&drawing));
    }
    // A bitmap cannot be deleted while it is selected into a device context.
    SelectObject(picture, original);
    DeleteDC(picture);
    DeleteObject(wallpaper);
}

LRESULT CALLBACK handleWallpaper(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 1;  // the picture covers everything
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            // The memory device context that `run` stored before showing the window.
            HDC drawn = reinterpret_cast<HDC>(GetWindowLongPtrA(window, GWLP_USERDATA));
            RECT client = {};
            GetClientRect(window, &client);
            BitBlt(dc, 0, 0, client.right, client.bottom, drawn, 0, 0, SRCCOPY);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            // Ends the GetMessage loop in `run`, which then frees the picture.
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

bool onSecureSaverDesktop() {
    if (namedSecure(GetThreadDesktop(GetCurrentThreadId()))) return true;
    // The thread's desktop may bear another name, so the one that receives input is asked too. The
    // handle opened here must be closed, unlike the one from GetThreadDesktop.
    HDESK input = OpenInputDesktop(0, FALSE, DESKTOP_READOBJECTS);
    const bool secure = namedSecure(input);
    if (input) CloseDesktop(input);
    return secure;
}

bool WallpaperWindow::show() {
    // A second call makes no second thread and repeats the first result, until `close` resets the
    // members.
    if (thread) return window != nullptr;
    shown = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // The thread works on this very object, so it must stay alive until `close` has waited for the
    // thread.
    thread = shown ? CreateThread(nullptr, 0, run, this, 0, nullptr) : nullptr;
    if (!thread) return false;
    WaitForSingleObject(shown, INFINITE);
    return window != nullptr;
}

DWORD WINAPI WallpaperWindow::run(void* self) {
    auto& me = *static_cast<WallpaperWindow*>(self);
    const RECT screen = virtualScreen();
    // Drawn once, then only copied at each repaint.
    HDC screenDc = GetDC(nullptr);
    HDC drawn = CreateCompatibleDC(screenDc);
    HBITMAP picture = CreateCompatibleBitmap(screenDc, screen.right - screen.left, screen.bottom - screen.top);
    ReleaseDC(nullptr, screenDc);
    HGDIOBJ original = SelectObject(drawn, picture);
    drawWallpaper(drawn, screen);

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = handleWallpaper;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = wallpaperClassName;
    RegisterClassA(&windowClass);
    // On top of everything but the saver's own window, which comes later.
    me.window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, wallpaperClassName, "",
                                WS_POPUP, screen.left, screen.top, screen.right - screen.left,
                                screen.bottom - screen.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (me.window) {
        // Must come before the window is shown: UpdateWindow sends WM_PAINT at once, and the
        // handler copies from this device context.
        SetWindowLongPtrA(me.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(drawn));
        ShowWindow(me.window, SW_SHOWNOACTIVATE);
        UpdateWindow(me.window);
    }
    // Set whether or not there is a window, or `show` would wait forever after a failure.
    SetEvent(me.shown);
    if (me.window) {
        MSG message;
        while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    }
    // The window is gone once the loop ends, so the class can be unregistered and nothing paints
    // from `drawn` any more.
    UnregisterClassA(wallpaperClassName, GetModuleHandleA(nullptr));
    SelectObject(drawn, original);
    DeleteObject(picture);
    DeleteDC(drawn);
    return 0;
}

void WallpaperWindow::close() {
    if (!thread) return;
    // Posted, since a window can be destroyed only by the thread that made it. Without a window
    // the thread ends by itself, and the wait below is enough.
    if (window) PostMessageA(window, WM_CLOSE, 0, 0);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    CloseHandle(shown);
    thread = nullptr;
    shown = nullptr;
    window = nullptr;
}
