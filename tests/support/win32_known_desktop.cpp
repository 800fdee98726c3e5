/*
 * Keeps a known picture on the screen from a painter thread and compares screen shots with it.
 * Showing starts the thread, which creates the window, paints it, signals an event and then runs
 * the message loop until hiding posts WM_CLOSE and joins it. The caller's thread and the window
 * procedure share the picture's state through file-level atomics, so only one such window can be
 * up at a time. A separate short-lived window, made on the caller's own thread, covers an area
 * with the changed colour.
 */
#include "tests/support/win32_known_desktop.h"

#include <atomic>

#include "tests/support/known_desktop.h"

namespace {

const char* const className = "PyrelumeKnownDesktop";

// When the picture was last painted whole, and whether it has changed:
// one known desktop at a time.
std::atomic<DWORD> lastPaintTick{0};
// Set on the caller's thread and read by the painter's while it handles WM_PAINT, hence atomic.
std::atomic<bool> changed{false};
std::atomic<bool> blocks{false};

void fill(HDC dc, const knowndesktop::Rgb& colour, const RECT& rect) {
    HBRUSH brush = CreateSolidBrush(RGB(colour[0], colour[1], colour[2]));
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

LRESULT CALLBACK paintBands(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 1;  // the bands cover everything
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            RECT client;
            GetClientRect(window, &client);
            // Turns position and size into the corners FillRect wants, whose right and bottom
            // edges are exclusive: x 10 with w 5 fills columns 10 to 14.
            const auto fillOne = [&](const knowndesktop::Rgb& colour, int x, int y, int w, int h) {
                fill(dc, colour, {x, y, x + w, y + h});
            };
            // The changed colour wins over either picture, so later repaints cannot bring the old
            // one back.
            if (changed) {
                fill(dc, KnownDesktopWindow::changedColour, client);
            } else if (blocks) {
                knowndesktop::paintBlocks(client.right, client.bottom, fillOne);
            } else {
                knowndesktop::paintBands(client.right, client.bottom, fillOne);
            }
            EndPaint(window, &paint);
            lastPaintTick = GetTickCount();
            return 0;
        }
        case WM_CLOSE:
            // Only the thread that created a window may destroy it. WM_DESTROY then posts the quit
            // message that ends the loop in run().
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Paints while erasing and leaves WM_PAINT to the default procedure, which validates the window.
LRESULT CALLBACK paintChanged(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_ERASEBKGND) return DefWindowProcA(window, message, wParam, lParam);
    RECT client = {};
    GetClientRect(window, &client);
    fill(reinterpret_cast<HDC>(wParam), KnownDesktopWindow::changedColour, client);
    return 1;
}

void takeMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

}  // namespace

BlocksView viewBlocks(const RECT& part, const RECT& picture) {
    const Shot shot = takeShot(part);
    BlocksView seen;
    for (int y = 0; y < shot.height; ++y) {
        // Goes from shot to screen to picture coordinates: with part.top 100 and picture.top 40,
        // row 5 of the shot is row 65 of the picture.
        const int atY = y + part.top - picture.top;
        for (int x = 0; x < shot.width; ++x) {
            const int atX = x + part.left - picture.left;
            if (knowndesktop::nearBlockEdge(atX, atY, 4)) continue;
            ++seen.pixels;
            // Both counts are taken independently, so one pixel may add to each.
            seen.offPicture += !looksLike(shot.at(x, y), knowndesktop::blockColourAt(atX, atY));
            seen.live += looksLike(shot.at(x, y), KnownDesktopWindow::changedColour);
        }
    }
    return seen;
}

void KnownDesktopWindow::flash(const RECT& area) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = paintChanged;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "PyrelumeFlash";
    // On a second flash this fails because the class already exists, and the earlier registration
    // serves.
    RegisterClassA(&windowClass);
    HWND flash = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
                                 windowClass.lpszClassName, "", WS_POPUP, area.left, area.top,
                                 area.right - area.left, area.bottom - area.top, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ShowWindow(flash, SW_SHOWNOACTIVATE);
    // Paints at once instead of waiting for the queue, so the colour is drawn before the window is
    // destroyed.
    UpdateWindow(flash);
    takeMessages();
    DestroyWindow(flash);
    takeMessages();
}

bool KnownDesktopWindow::show() {
    return show({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, false);
}

bool KnownDesktopWindow::showBlocks(const RECT& area) { return show(area, true); }

bool KnownDesktopWindow::show(const RECT& area, bool withBlocks) {
    // A window already up stays as it is, even if another area or picture is asked for.
    if (window) return true;
    // Both flags are set before the thread starts, so the first paint already sees them.
    changed = false;
    blocks = withBlocks;
    left = area.left;
    top = area.top;
    width = area.right - area.left;
    height = area.bottom - area.top;
    HANDLE shown = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    painter = std::thread(&KnownDesktopWindow::run, this, shown);
    WaitForSingleObject(shown, INFINITE);
    CloseHandle(shown);
    // The thread has given up by now; joining it lets a later call assign a new one, since
    // assigning over a joinable std::thread ends the program.
    if (!window) painter.join();
    return window != nullptr;
}

// The window is created here because its messages go to the thread that made it.
void KnownDesktopWindow::run(HANDLE shown) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = paintBands;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = className;
    RegisterClassA(&windowClass);
    // Below every window made later, out of the task bar.
    window = CreateWindowExA(WS_EX_TOOLWINDOW, className, "known desktop", WS_POPUP | WS_VISIBLE, left,
                             top, width, height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (window) UpdateWindow(window);
    // Signalled on failure too, or show() would wait forever.
    SetEvent(shown);
    if (!window) return;
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    window = nullptr;
}

DWORD KnownDesktopWindow::lastPainted() const { return lastPaintTick; }

void KnownDesktopWindow::change() {
    // Set before the repaint is requested, so that paint already uses the new colour.
    changed = true;
    if (!window) return;
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

void KnownDesktopWindow::hide() {
    // Makes a repeated call harmless, including the destructor's after an explicit hide.
    if (!painter.joinable()) return;
    if (window) PostMessageA(window, WM_CLOSE, 0, 0);
    painter.join();
}
