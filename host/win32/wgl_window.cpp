// The host's window on Windows: a plain Win32 window with a WGL context,
// double-buffered, made hidden so that a headless run can draw into its
// back buffer and read it back. The screen saver's windows are made here
// too, with the same context and frame calls.
#include "host/gl_window.h"

#include <cstdio>
#include <cstdlib>

#include "host/exit_status.h"
#include "host/win32/saver_window.h"
#include "host/win32/virtual_screen.h"
#include "platform/gl_api.h"

struct HostWindowParts {
    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
    bool closing = false;
    // A full-screen saver: any key, any button or a mouse move beyond the
    // slack from where the pointer was when it showed ends it.
    bool endsOnInput = false;
    POINT pointerStart = {};
    // A preview: the window it fills, and ends with.
    HWND parent = nullptr;
};

namespace {

const char* const windowClassName = "PyrelumeHostWindow";
constexpr DWORD windowedStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD fullscreenStyle = WS_POPUP;

// True when the message is input that ends a full-screen saver.
bool endsSaver(const HostWindowParts& parts, HWND window, UINT message, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_XBUTTONDOWN:
            return true;
        case WM_MOUSEMOVE: {
            // Client coordinates, which may be negative on a monitor left of
            // or above the primary one.
            POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            ClientToScreen(window, &at);
            return std::abs(at.x - parts.pointerStart.x) > saverPointerSlack ||
                   std::abs(at.y - parts.pointerStart.y) > saverPointerSlack;
        }
        default:
            return false;
    }
}

LRESULT CALLBACK handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* parts = reinterpret_cast<HostWindowParts*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (parts && parts->endsOnInput) {
        if (message == WM_SETCURSOR) {
            SetCursor(nullptr);
            return TRUE;
        }
        if (endsSaver(*parts, window, message, lParam)) {
            parts->closing = true;
            return 0;
        }
    }
    switch (message) {
        case WM_DESTROY:
            // A preview's parent took it along.
            if (parts) parts->closing = true;
            return 0;
        case WM_CLOSE:
            // The frame loop ends the run and closes the window itself.
            if (parts) parts->closing = true;
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE && parts) parts->closing = true;
            return 0;
        case WM_ERASEBKGND:
            return 1;  // OpenGL covers every pixel
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

void reportWin32Error(const char* what) {
    std::fprintf(stderr, "pyrelume-host: %s failed (error %lu)\n", what, GetLastError());
}

bool makeContext(HostWindowParts& parts) {
    PIXELFORMATDESCRIPTOR wanted = {};
    wanted.nSize = sizeof wanted;
    wanted.nVersion = 1;
    wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    wanted.iPixelType = PFD_TYPE_RGBA;
    wanted.cColorBits = 32;
    wanted.cAlphaBits = 8;
    wanted.cDepthBits = 24;
    wanted.iLayerType = PFD_MAIN_PLANE;
    const int format = ChoosePixelFormat(parts.dc, &wanted);
    if (format == 0 || !SetPixelFormat(parts.dc, format, &wanted)) {
        reportWin32Error("choosing a pixel format");
        return false;
    }
    parts.context = wglCreateContext(parts.dc);
    if (!parts.context || !wglMakeCurrent(parts.dc, parts.context)) {
        reportWin32Error("making the OpenGL context");
        return false;
    }
    return true;
}

// A saver never spins a core: wait for the screen's refresh when the driver
// lets us.
void syncToRefresh() {
    using SwapInterval = BOOL(WINAPI*)(int);
    const auto setInterval =
        reinterpret_cast<SwapInterval>(reinterpret_cast<void*>(wglGetProcAddress("wglSwapIntervalEXT")));
    if (setInterval) setInterval(1);
}

}  // namespace

bool startWindowSystem() {
    WNDCLASSA windowClass = {};
    windowClass.style = CS_OWNDC;  // the context keeps one device context
    windowClass.lpfnWndProc = handleMessage;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = windowClassName;
    if (!RegisterClassA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        reportWin32Error("registering the window class");
        return false;
    }
    return true;
}

void stopWindowSystem() { UnregisterClassA(windowClassName, GetModuleHandleA(nullptr)); }

bool windowSystemLost() { return false; }

void endForLostDisplay() {
    std::fprintf(stderr, "pyrelume-host: lost the display\n");
    std::fflush(nullptr);
    std::_Exit(exitFailure);
}

bool screenSize(int& width, int& height) {
    width = GetSystemMetrics(SM_CXSCREEN);
    height = GetSystemMetrics(SM_CYSCREEN);
    return width > 0 && height > 0;
}

namespace {

// A hidden window of the host's class with its context current; `parts`
// says how it behaves and is owned by `out` from here on.
bool openWindow(HostWindowParts* parts, DWORD extendedStyle, DWORD style, const RECT& rect,
                HostWindow& out) {
    parts->window = CreateWindowExA(extendedStyle, windowClassName, "Pyrelume", style, rect.left,
                                    rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                    parts->parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!parts->window) {
        reportWin32Error("creating the window");
        delete parts;
        return false;
    }
    SetWindowLongPtrA(parts->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(parts));
    parts->dc = GetDC(parts->window);
    out.parts = parts;
    if (!parts->dc || !makeContext(*parts)) {
        closeHostWindow(out);
        return false;
    }
    hostFramebufferSize(out, out.width, out.height);
    return true;
}

}  // namespace

bool openHostWindow(int width, int height, HostWindow& out) {
    if (width <= 0 || height <= 0) {
        if (!screenSize(width, height)) return false;
    }
    // Frameless until shown, so that the drawing area of a headless run is
    // exactly the size asked for, even the whole screen's.
    return openWindow(new HostWindowParts(), 0, fullscreenStyle, {0, 0, width, height}, out);
}

bool openSaverWindow(HWND parent, HostWindow& out) {
    auto* parts = new HostWindowParts();
    if (!parent) {
        parts->endsOnInput = true;
        return openWindow(parts, WS_EX_TOPMOST | WS_EX_TOOLWINDOW, fullscreenStyle,
                          virtualScreen(), out);
    }
    parts->parent = parent;
    RECT client = {};
    GetClientRect(parent, &client);
    return openWindow(parts, 0, WS_CHILD | WS_CLIPSIBLINGS, client, out);
}

void showSaverWindow(HostWindow& window) {
    HostWindowParts& parts = *window.parts;
    if (parts.parent) {
        ShowWindow(parts.window, SW_SHOWNA);
    } else {
        // Where the pointer rests before any move the showing may cause.
        GetCursorPos(&parts.pointerStart);
        const RECT screen = virtualScreen();
        SetWindowPos(parts.window, HWND_TOPMOST, screen.left, screen.top, screen.right - screen.left,
                     screen.bottom - screen.top, SWP_SHOWWINDOW);
        SetForegroundWindow(parts.window);
        SetFocus(parts.window);
    }
    UpdateWindow(parts.window);
    syncToRefresh();
}

void showHostWindow(HostWindow& window, bool fullscreen) {
    HWND handle = window.parts->window;
    if (fullscreen) {
        int width = 0;
        int height = 0;
        screenSize(width, height);
        SetWindowLongPtrA(handle, GWL_STYLE, fullscreenStyle | WS_VISIBLE);
        SetWindowPos(handle, HWND_TOP, 0, 0, width, height, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    } else {
        // A frame around the drawing area, which keeps its size.
        RECT frame = {0, 0, window.width, window.height};
        AdjustWindowRect(&frame, windowedStyle, FALSE);
        SetWindowLongPtrA(handle, GWL_STYLE, windowedStyle | WS_VISIBLE);
        SetWindowPos(handle, HWND_TOP, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    }
    UpdateWindow(handle);
    syncToRefresh();
}

void showHostWindowOn(HostWindow& window, const DesktopArea& area) {
    HWND handle = window.parts->window;
    SetWindowLongPtrA(handle, GWL_STYLE, fullscreenStyle | WS_VISIBLE);
    SetWindowPos(handle, HWND_TOP, area.x, area.y, area.width, area.height,
                 SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    UpdateWindow(handle);
    syncToRefresh();
}

void closeHostWindow(HostWindow& window) {
    HostWindowParts* parts = window.parts;
    if (!parts) return;
    if (parts->context) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(parts->context);
    }
    if (parts->dc) ReleaseDC(parts->window, parts->dc);
    DestroyWindow(parts->window);
    delete parts;
    window.parts = nullptr;
}

bool pollHostWindow(HostWindow& window) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) window.parts->closing = true;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    HostWindowParts& parts = *window.parts;
    if (parts.parent && !parts.closing) {
        // The parent may live in another process, which can end without
        // taking our child along first; and the preview follows its size.
        RECT client = {};
        if (!IsWindow(parts.parent) || !GetClientRect(parts.parent, &client)) {
            parts.closing = true;
        } else if (client.right != window.width || client.bottom != window.height) {
            MoveWindow(parts.window, 0, 0, client.right, client.bottom, FALSE);
        }
    }
    return !parts.closing;
}

void hostFramebufferSize(const HostWindow& window, int& width, int& height) {
    RECT client = {};
    GetClientRect(window.parts->window, &client);
    width = client.right - client.left;
    height = client.bottom - client.top;
}

void swapHostBuffers(HostWindow& window) { SwapBuffers(window.parts->dc); }

HostWindowHandle nativeWindowHandle(const HostWindow& window) { return window.parts->window; }
