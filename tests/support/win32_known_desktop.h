// The known desktop picture on a Windows screen: a window of its own over
// the whole screen, painted and kept painted by a thread of its own, as a
// desktop is by another program while the module's thread waits.
#pragma once
#include <thread>

#include "platform/win32_api.h"

class KnownDesktopWindow {
public:
    KnownDesktopWindow() = default;
    ~KnownDesktopWindow() { hide(); }
    KnownDesktopWindow(const KnownDesktopWindow&) = delete;
    KnownDesktopWindow& operator=(const KnownDesktopWindow&) = delete;

    // Shows the picture and returns once it is on the screen; false when
    // the window cannot be made.
    bool show();
    void hide();
    // GetTickCount() when a paint of the picture last ended.
    DWORD lastPainted() const;

    int width = 0;
    int height = 0;

private:
    void run(HANDLE shown);

    std::thread painter;
    HWND window = nullptr;
};
