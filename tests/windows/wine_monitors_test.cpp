// pyrelume.scr full screen over several monitors of different sizes (the
// Xorg dummy fixture's three), with the primary one where
// PYRELUME_PRIMARY_AT says: "right" of a monitor, so that the virtual
// screen starts at a negative x, or "left", so that it starts at the
// primary's corner. Over known blocks that span the virtual screen and
// turns one plain colour once the saver has grabbed it: every monitor first
// shows its own part of the picture, lined up, and later fire; none ever
// shows the live desktop; the saver's window covers the virtual screen
// throughout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/win32/virtual_screen.h"
#include "tests/support/known_desktop.h"
#include "tests/support/win32_known_desktop.h"
#include "tests/support/win32_process.h"
#include "tests/support/win32_saver_window.h"
#include "tests/support/win32_screen_shot.h"

namespace {

BOOL CALLBACK addMonitor(HMONITOR, HDC, LPRECT rect, LPARAM data) {
    reinterpret_cast<std::vector<RECT>*>(data)->push_back(*rect);
    return TRUE;
}

std::vector<RECT> monitors() {
    std::vector<RECT> found;
    EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&found));
    return found;
}

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string describe(const RECT& rect) {
    return std::to_string(rect.right - rect.left) + "x" + std::to_string(rect.bottom - rect.top) + " at " +
           std::to_string(rect.left) + "," + std::to_string(rect.top);
}

constexpr double slowness = PYRELUME_WINE_SLOWNESS;

TEST(SeveralMonitors, EachShowsItsOwnPartLinedUpThenFireAndNeverTheLiveDesktop) {
    const char* primaryAt = std::getenv("PYRELUME_PRIMARY_AT");
    ASSERT_NE(primaryAt, nullptr) << "PYRELUME_PRIMARY_AT names the layout";
    const bool primaryRight = std::string(primaryAt) == "right";
    // Wine takes up a new primary monitor from the X server in a moment.
    ASSERT_TRUE(eventually([&] {
        return monitors().size() == 3 && (virtualScreen().left < 0) == primaryRight;
    }, 30 * slowness))
        << monitors().size() << " monitors, the virtual screen " << describe(virtualScreen());
    const RECT screen = virtualScreen();
    const std::vector<RECT> shown = monitors();

    KnownDesktopWindow desktop;
    ASSERT_TRUE(desktop.showBlocks(screen));
    ChildProcess saver;
    ASSERT_TRUE(startSaver(saver, "/s"));
    const HWND window = waitForSaverWindow(saver);
    ASSERT_NE(window, nullptr) << "no full-screen window";
    // The saver's window shows only once the desktop is grabbed: from now
    // on the picture is the saver's, and the live desktop another one.
    desktop.change();
    KnownDesktopWindow::flash(screen);

    // A monitor counts as drawn once the saver's frames have replaced the
    // flash there.
    std::vector<bool> drawn(shown.size(), false);
    std::vector<bool> linedUp(shown.size(), false);
    std::vector<bool> burning(shown.size(), false);
    std::vector<std::string> faults;
    untilTrue([&] {
        RECT rect = {};
        GetWindowRect(window, &rect);
        if (!sameRect(rect, screen)) faults.push_back("the saver's window is " + describe(rect));
        bool all = true;
        for (size_t i = 0; i < shown.size(); ++i) {
            const BlocksView seen = viewBlocks(shown[i], screen);
            if (seen.live <= seen.pixels / 100) drawn[i] = true;
            if (drawn[i] && seen.live > seen.pixels / 100) {
                faults.push_back("the monitor " + describe(shown[i]) + " shows the live desktop in " +
                                 std::to_string(seen.live) + " pixels");
            }
            // Lined up before a flame shows; burning once flames cover a
            // part of it, whatever its size.
            if (drawn[i] && !burning[i] && seen.offPicture < seen.pixels / 100) linedUp[i] = true;
            if (linedUp[i] && seen.offPicture > seen.pixels / 200) burning[i] = true;
            all = all && burning[i];
        }
        return all || !faults.empty() || !saver.running();
    }, 180);
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_TRUE(drawn[i]) << "the monitor " << describe(shown[i]) << " kept the live desktop's colour";
        EXPECT_TRUE(linedUp[i]) << "the monitor " << describe(shown[i]) << " never showed its part lined up";
        EXPECT_TRUE(burning[i]) << "the monitor " << describe(shown[i]) << " never showed fire";
    }
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(saver.finish(30000), 0);
}

}  // namespace
