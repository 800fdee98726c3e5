// The known desktop picture on a Windows screen: a window of its own over
// the whole screen (or a given part of it, such as every monitor), painted
// and kept painted by a thread of its own, as a desktop is by another
// program while the module's thread waits. It can change afterwards to one
// plain colour, as a live desktop does, which a picture grabbed before
// then never shows.
#pragma once
#include <atomic>
#include <thread>

#include "platform/win32_api.h"
#include "tests/support/known_desktop.h"

class KnownDesktopWindow {
public:
    KnownDesktopWindow() = default;
    ~KnownDesktopWindow() { hide(); }
    KnownDesktopWindow(const KnownDesktopWindow&) = delete;
    KnownDesktopWindow& operator=(const KnownDesktopWindow&) = delete;

    // Shows the picture and returns once it is on the screen; false when
    // the window cannot be made.
    bool show();
    // The blocks over the area, counted from its top-left corner.
    bool showBlocks(const RECT& area);
    void hide();
    // From now on the window shows changedColour all over.
    void change();
    static constexpr knowndesktop::Rgb changedColour = {230, 20, 230};
    // GetTickCount() when a paint of the picture last ended.
    DWORD lastPainted() const;

    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

private:
    bool show(const RECT& area, bool blocks);
    void run(HANDLE shown);

    std::thread painter;
    HWND window = nullptr;
};
