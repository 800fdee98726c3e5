// The secure saver. When Windows runs the saver on a desktop of its own
// (the one named "Screen-saver", for "On resume, display logon screen"),
// the screen shows nothing of the user's, and a grab would read black. The
// saver then shows the user's wallpaper, drawn as Windows draws it on each
// monitor, or else the desktop colour, in a window of its own under the
// saver's, so that the module grabs it from the screen as it grabs a desktop.
// The wallpaper shows no window, so nothing private shows on a locked screen.
#pragma once
#include "platform/win32_api.h"

// Whether this program runs on the secure saver's desktop.
bool onSecureSaverDesktop();

// The wallpaper's window over the virtual screen, painted by a thread of
// its own, so that it repaints while the module waits for the screen to.
class WallpaperWindow {
public:
    WallpaperWindow() = default;
    ~WallpaperWindow() { close(); }
    WallpaperWindow(const WallpaperWindow&) = delete;
    WallpaperWindow& operator=(const WallpaperWindow&) = delete;

    // Returns once the wallpaper is on the screen; false when no window
    // could be made (the saver then goes on over what the screen shows).
    bool show();
    void close();

private:
    static DWORD WINAPI run(void* self);

    HANDLE thread = nullptr;
    HANDLE shown = nullptr;
    HWND window = nullptr;
};
