// pyrelume.scr full screen on the secure saver's desktop, the one named
// "Screen-saver" (this program runs on it, as `wine explorer
// /desktop=Screen-saver,WxH` starts it): the screen shows one plain colour
// there, nothing of the user's, and the user's wallpaper is the known
// blocks. The saver's first frames show the blocks, lined up, then fire;
// the plain colour never shows once it draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/win32/png_stored.h"
#include "host/win32/virtual_screen.h"
#include "tests/support/known_desktop.h"
#include "tests/support/win32_known_desktop.h"
#include "tests/support/win32_process.h"
#include "tests/support/win32_saver_window.h"

namespace {

const char* const desktopKey = "Control Panel\\Desktop";

std::string desktopName() {
    char name[64] = {};
    DWORD needed = 0;
    GetUserObjectInformationA(GetThreadDesktop(GetCurrentThreadId()), UOI_NAME, name, sizeof name - 1, &needed);
    return name;
}

void setDesktopValue(const char* name, const std::string& value) {
    RegSetKeyValueA(HKEY_CURRENT_USER, desktopKey, name, REG_SZ, value.c_str(),
                    static_cast<DWORD>(value.size() + 1));
}

// The user's wallpaper for one test: the blocks as a picture file of the
// screen's size, filling it. Only the registry names it, as it names the
// wallpaper of a user whose desktop is not the one that shows.
class Wallpaper {
public:
    explicit Wallpaper(const RECT& screen) {
        const int width = screen.right - screen.left;
        const int height = screen.bottom - screen.top;
        std::vector<uint8_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const knowndesktop::Rgb colour = knowndesktop::blockColourAt(x, y);
                for (int c = 0; c < 3; ++c) {
                    rows[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3 + c] =
                        static_cast<uint8_t>(colour[c]);
                }
            }
        }
        char folder[MAX_PATH] = {};
        GetTempPathA(sizeof folder, folder);
        path = std::string(folder) + "pyrelume-wallpaper.png";
        written = writeStoredPng(path, width, height, rows.data());
        setDesktopValue("Wallpaper", path);
        setDesktopValue("WallpaperStyle", "10");
        setDesktopValue("TileWallpaper", "0");
    }
    ~Wallpaper() {
        setDesktopValue("Wallpaper", "");
        DeleteFileA(path.c_str());
    }
    std::string path;
    bool written = false;
};

TEST(SecureSaver, ShowsTheWallpaperLinedUpThenFire) {
    ASSERT_EQ(desktopName(), "Screen-saver") << "run on the desktop named Screen-saver";
    const RECT screen = virtualScreen();
    const Wallpaper wallpaper(screen);
    ASSERT_TRUE(wallpaper.written) << wallpaper.path;
    // What a grab of this desktop would read: nothing of the user's.
    KnownDesktopWindow secure;
    ASSERT_TRUE(secure.show());
    secure.change();

    ChildProcess saver;
    ASSERT_TRUE(startSaver(saver, "/s"));
    const HWND window = waitForSaverWindow(saver);
    ASSERT_NE(window, nullptr) << "no full-screen window";
    KnownDesktopWindow::flash(screen);

    bool drawn = false;
    bool linedUp = false;
    bool burning = false;
    size_t plainPixels = 0;
    untilTrue([&] {
        const BlocksView seen = viewBlocks(screen, screen);
        if (seen.live <= seen.pixels / 100) drawn = true;
        if (drawn && seen.live > seen.pixels / 100) plainPixels = seen.live;
        if (drawn && !burning && seen.offPicture < seen.pixels / 100) linedUp = true;
        if (linedUp && seen.offPicture > seen.pixels / 200) burning = true;
        return burning || plainPixels > 0 || !saver.running();
    }, 60);
    EXPECT_TRUE(drawn) << "the saver never drew";
    EXPECT_EQ(plainPixels, 0u) << "the secure desktop's own picture showed";
    EXPECT_TRUE(linedUp) << "the wallpaper never showed lined up";
    EXPECT_TRUE(burning) << "no fire";
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(saver.finish(30000), 0);
}

}  // namespace
