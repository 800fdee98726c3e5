// The Windows module as the host engine meets it, run by wine: loaded with
// LoadLibrary and driven through the exports it finds by name, its settings
// in the real registry, its host window moved by Win32, the desktop grabbed
// through GDI and drawn through WGL; and the Windows host program itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/gl_window.h"
#include "host/host_options.h"
#include "host/module_driver.h"
#include "host/module_loader.h"
#include "platform/gl_api.h"
#include "tests/support/known_desktop.h"
#include "tests/support/module_identity.h"
#include "tests/support/png_picture.h"
#include "tests/support/registry_text.h"
#include "tests/support/win32_known_desktop.h"
#include "tests/support/win32_process.h"

namespace {

bool settingsKeyExists() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, settingsKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

void deleteSettingsKey() { RegDeleteKeyA(HKEY_CURRENT_USER, settingsKeyPath); }

RECT windowRect(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

// A frame read back from the host window's back buffer, bottom row first.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

Frame readFrame(const HostWindow& host) {
    Frame frame{host.width, host.height, {}};
    frame.rgba.resize(static_cast<size_t>(frame.width) * frame.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba.data());
    return frame;
}

bool sameColours(const Frame& a, const Frame& b) {
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        if (std::memcmp(&a.rgba[i], &b.rgba[i], 3) != 0) return false;
    }
    return true;
}

// Pixels that no longer show the known picture: fire, or the desktop burnt
// under it. A few pixels either side of the bands' edges, which the
// texture's filtering blends, are left out.
size_t changedPixels(const Frame& frame) {
    const int margin = 4;
    const int quarter = frame.height / 4;
    size_t count = 0;
    for (int y = 0; y < frame.height; ++y) {
        const int fromTop = frame.height - 1 - y;
        if (std::abs(fromTop - quarter) < margin || std::abs(fromTop - 3 * quarter) < margin) continue;
        for (int x = 0; x < frame.width; ++x) {
            const bool middle = fromTop > quarter && fromTop < 3 * quarter;
            if (middle && std::abs(x - frame.width / 2) < margin) continue;
            const knowndesktop::Rgb want = knowndesktop::expectedAt(
                (x + 0.5) / frame.width, (y + 0.5) / frame.height);
            const uint8_t* p = &frame.rgba[(static_cast<size_t>(y) * frame.width + x) * 4];
            bool differs = false;
            for (int c = 0; c < 3; ++c) differs = differs || std::abs(p[c] - want[c]) > 40;
            count += differs;
        }
    }
    return count;
}

// Enough changed pixels to be a flame, not a stray one.
constexpr size_t flamePixels = 2000;

// One run of the module per load, as the host engine makes it, on a screen
// that shows the known picture; the host window covers the whole screen.
class ModuleRun : public ::testing::Test {
protected:
    void SetUp() override {
        deleteSettingsKey();
        ASSERT_TRUE(desktop.show());
        ASSERT_TRUE(module.load(PYRELUME_MODULE_PATH)) << module.error();
        ASSERT_TRUE(startWindowSystem());
        ASSERT_TRUE(openHostWindow(0, 0, host));
        showHostWindow(host, true);
        pollHostWindow(host);
        glViewport(0, 0, host.width, host.height);
    }
    void TearDown() override {
        closeHostWindow(host);
        stopWindowSystem();
        module.unload();
        desktop.hide();
        deleteSettingsKey();
    }

    const ModuleExports& exports() const { return module.exports(); }
    HWND window() const { return nativeWindowHandle(host); }

    // One frame as a host draws it, read back before the swap.
    Frame drawFrame(double seconds) {
        pollHostWindow(host);
        glClear(GL_COLOR_BUFFER_BIT);
        runModuleFrame(exports(), seconds);
        Frame frame = readFrame(host);
        swapHostBuffers(host);
        return frame;
    }

    // After some fire, frames of a millisecond's few: with the 60-steps
    // limit most of them show no step and repeat the frame before.
    static constexpr int shortFrames = 12;
    int repeatedFrames() {
        for (int i = 0; i < 60; ++i) drawFrame(0.05);
        int repeated = 0;
        Frame previous = drawFrame(0.004);
        for (int i = 0; i < shortFrames; ++i) {
            Frame next = drawFrame(0.004);
            repeated += sameColours(previous, next);
            previous = std::move(next);
        }
        return repeated;
    }

    KnownDesktopWindow desktop;
    LoadedModule module;
    HostWindow host;
};

TEST_F(ModuleRun, IdentityThroughTheExportsFoundByName) { expectModuleIdentity(exports()); }

TEST_F(ModuleRun, MovesAsideGrabsTheDesktopBurnsAndComesBack) {
    const RECT placed = windowRect(window());
    ASSERT_EQ(placed.left, 0);
    ASSERT_EQ(placed.right, desktop.width);
    exports().SetEngineInfo(1, 32, 0, host.width, host.height, 0, 0, window(), 0);

    // Stage 0 reads the settings (none stored: the key stays absent) and
    // moves the window so that its top-left corner lands on its old
    // bottom-right one: wholly off the screen.
    const DWORD movedAt = GetTickCount();
    EXPECT_FALSE(exports().SetupStuff());
    const DWORD grabbedFrom = GetTickCount();
    EXPECT_FALSE(settingsKeyExists()) << "reading the settings creates no key";
    RECT aside = windowRect(window());
    EXPECT_EQ(aside.left, placed.right);
    EXPECT_EQ(aside.top, placed.bottom);
    EXPECT_EQ(aside.right - aside.left, placed.right - placed.left);
    EXPECT_EQ(aside.bottom - aside.top, placed.bottom - placed.top);
    pollHostWindow(host);

    // Stage 1 grabs the desktop: the known picture, and not our window.
    EXPECT_FALSE(exports().SetupStuff());
    EXPECT_FALSE(exports().SetupStuff());
    EXPECT_TRUE(exports().SetupStuff());
    EXPECT_TRUE(exports().SetupStuff()) << "later calls stay ready";

    // Nothing burns yet: the first frame is the captured picture.
    const Frame first = drawFrame(0.05);
    knowndesktop::expectPicture(first.rgba.data(), first.width, first.height, "first frame", false);
    // A picture still being repainted when the grab began is slowness, not
    // a fault of the capture: say which it was.
    EXPECT_EQ(changedPixels(first), 0u)
        << "the desktop was last repainted " << static_cast<long>(desktop.lastPainted() - movedAt)
        << " ms after the move aside; the grab began after " << grabbedFrom - movedAt << " ms";
    drawFrame(0.05);
    EXPECT_EQ(windowRect(window()).left, aside.left) << "still aside after the second draw";
    drawFrame(0.05);
    const RECT back = windowRect(window());
    EXPECT_EQ(back.left, 0) << "back at the third draw";
    EXPECT_EQ(back.top, 0);
    EXPECT_EQ(back.right, placed.right);

    // The step limit is on by default: short frames mostly repeat.
    EXPECT_GE(repeatedFrames(), 7);

    // A front has caught: fire over part of the picture, not all of it.
    // The first front can start off the screen and die out unseen, and the
    // next comes 5 to 24 s later (the default delay): then look again, 3 s
    // of fire later each time.
    Frame burning = drawFrame(0.05);
    for (int tries = 0; changedPixels(burning) <= flamePixels && tries < 9; ++tries) {
        for (int i = 0; i < 60; ++i) drawFrame(0.05);
        burning = drawFrame(0.05);
    }
    EXPECT_GT(changedPixels(burning), flamePixels);
    EXPECT_LT(changedPixels(burning), burning.rgba.size() / 4 / 2);

    exports().EndStuff();
    EXPECT_FALSE(settingsKeyExists());
}

TEST_F(ModuleRun, SettingsTheHostStoresReachTheSetup) {
    // Stored through the real registry, as the host does before a run.
    ASSERT_TRUE(storeModuleSettings(exports(), {{"LimitFPS", 0}, {"BurnDelay", 2}}));
    DWORD stored = 7;
    DWORD size = sizeof stored;
    DWORD type = 0;
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, settingsKeyPath, 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(key, "LimitFPS", nullptr, &type, reinterpret_cast<BYTE*>(&stored), &size),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(stored, 0u);

    ASSERT_TRUE(startModule(exports(), host.width, host.height, window()));
    // Without the limit every frame steps, and a burning fire changes. The
    // first burner can die out before the next comes, 5 s or more later,
    // and a cold field repeats every frame however it is paced: then look
    // again, 3 s of fire later each time.
    int repeated = repeatedFrames();
    for (int tries = 0; repeated == shortFrames && tries < 3; ++tries) repeated = repeatedFrames();
    EXPECT_EQ(repeated, 0);
    exports().EndStuff();
}

std::string framePath(const std::string& folder, int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "\\frame_%04d.png", frame);
    return folder + name;
}

// The Windows host program, headless, over the known picture. The module
// seeds its fire from the clock, and for some seeds the first front starts
// off the screen and shows nothing in the run's two seconds: then the host
// runs again, with another seed.
TEST(HostProgram, WritesFramesOfTheDesktopBurning) {
    deleteSettingsKey();
    KnownDesktopWindow desktop;
    ASSERT_TRUE(desktop.show());
    char temporary[MAX_PATH];
    ASSERT_GT(GetTempPathA(sizeof temporary, temporary), 0u);
    const std::string folder = std::string(temporary) + "pyrelume-host-frames";
    const int frames = 40;
    // PNG rows run top down: turn them into the bottom-up RGBA of a frame.
    auto bottomUp = [](const Picture& picture) {
        Frame frame{picture.width, picture.height, {}};
        frame.rgba.resize(static_cast<size_t>(picture.width) * picture.height * 4, 255);
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const uint8_t* in = &picture.rgb[(static_cast<size_t>(picture.height - 1 - y) * picture.width + x) * 3];
                std::memcpy(&frame.rgba[(static_cast<size_t>(y) * picture.width + x) * 4], in, 3);
            }
        }
        return frame;
    };
    Frame lastFrame;
    for (int run = 0; run < 3 && changedPixels(lastFrame) <= flamePixels; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        ChildProcess host;
        ASSERT_TRUE(host.start(std::string("\"") + PYRELUME_HOST_PATH + "\" --module \"" +
                               PYRELUME_MODULE_PATH + "\" --headless --frames " +
                               std::to_string(frames) + " --frame-time 0.05 --out \"" + folder +
                               "\" --setting BurnDelay=2 --setting BurnSpeed=70"));
        // The setup waits a second, and wine may take some more to move a
        // window that covers the screen.
        ASSERT_EQ(host.finish(120000), 0) << "-1: the host did not end";

        Picture first;
        Picture last;
        ASSERT_TRUE(readPng(framePath(folder, 0), first));
        ASSERT_TRUE(readPng(framePath(folder, frames - 1), last));
        ASSERT_EQ(first.width, desktop.width);
        ASSERT_EQ(first.height, desktop.height);
        const Frame firstFrame = bottomUp(first);
        knowndesktop::expectPicture(firstFrame.rgba.data(), firstFrame.width, firstFrame.height,
                                    "the host's first frame", false);
        EXPECT_EQ(changedPixels(firstFrame), 0u);
        lastFrame = bottomUp(last);
    }
    desktop.hide();
    deleteSettingsKey();
    EXPECT_GT(changedPixels(lastFrame), flamePixels);
    for (int frame = 0; frame < frames; ++frame) DeleteFileA(framePath(folder, frame).c_str());
    RemoveDirectoryA(folder.c_str());
}

}  // namespace
