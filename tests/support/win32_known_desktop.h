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
#include "tests/support/win32_screen_shot.h"

// What a part of the screen shows against the known blocks laid from the
// corner of `picture` (both in screen coordinates), leaving out the pixels
// by the blocks' edges, which a drawn picture's filtering blends.
struct BlocksView {
    size_t pixels = 0;
    size_t offPicture = 0;  // not the blocks' colour at their place
    size_t live = 0;        // KnownDesktopWindow::changedColour
};
BlocksView viewBlocks(const RECT& part, const RECT& picture);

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

    // Shows changedColour over everything in the area for a moment. A
    // window that has not drawn since keeps showing it, so what shows there
    // afterwards is either a window's own drawing or that colour, never a
    // picture that was left on the screen.
    static void flash(const RECT& area);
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
