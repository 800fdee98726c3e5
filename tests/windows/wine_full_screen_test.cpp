// pyrelume.scr full screen under wine, over a known desktop: the grabbed
// picture lined up, then fire; one run at a time; ended by a key or a
// button and not by a pointer that barely moves.
#include <gtest/gtest.h>

#include <string>

#include "host/win32/saver_window.h"
#include "tests/support/win32_known_desktop.h"
#include "tests/support/win32_process.h"
#include "tests/support/win32_saver_window.h"
#include "tests/support/win32_screen_shot.h"
#include "tests/windows/wine_saver_fixture.h"

namespace {

using winesaver::FireHues;
using winesaver::Saver;
using winesaver::changedPixels;
using winesaver::flamePixels;
using winesaver::huesOnceBurning;
using winesaver::linedUpLimit;
using winesaver::wholeScreen;

// A pointer move as the saver's window receives it, to a point of the
// screen `dx`, `dy` away from where the pointer rests.
void movePointerOver(HWND window, int dx, int dy) {
    POINT at = {};
    GetCursorPos(&at);
    at.x += dx;
    at.y += dy;
    ScreenToClient(window, &at);
    PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
}

// One full-screen run over the known desktop: input ends it.
class FullScreenRun : public Saver {
protected:
    void SetUp() override {
        Saver::SetUp();
        ASSERT_TRUE(desktop.show());
        ASSERT_TRUE(startSaver(saver, "/s"));
        window = waitForSaverWindow(saver);
        ASSERT_NE(window, nullptr);
        // Keys go to the foreground window, which the saver makes itself.
        ASSERT_TRUE(untilTrue([&] { return GetForegroundWindow() == window; }, 10));
    }
    void TearDown() override {
        // Ended as Windows ends a saver, so that the next test's run is not
        // taken for a second one.
        if (window) PostMessageA(window, WM_CLOSE, 0, 0);
        saver.finish(30000);
        desktop.hide();
        Saver::TearDown();
    }

    // Whether the saver still runs after the input has had time to arrive.
    bool runsAfterAWhile() {
        return !untilTrue([&] { return !saver.running(); }, 2.0);
    }

    KnownDesktopWindow desktop;
    ChildProcess saver;
    HWND window = nullptr;
};

TEST_F(FullScreenRun, ShowsTheDesktopLinedUpThenFire) {
    // Its first frames are the grabbed picture, where the desktop showed it.
    Shot first;
    EXPECT_TRUE(untilTrue([&] {
        first = takeShot(wholeScreen());
        return changedPixels(first) < linedUpLimit(first);
    }, 20))
        << changedPixels(first) << " pixels differ from the desktop";
    Shot later;
    EXPECT_TRUE(untilTrue([&] { return changedPixels(later = takeShot(wholeScreen())) > flamePixels; }, 30))
        << "no fire";
    const FireHues hues = huesOnceBurning(&FireHues::red);
    EXPECT_GT(hues.red, flamePixels / 2);
    EXPECT_GT(hues.red, hues.green * 5) << "the normal palette burns red";

    // A second full-screen start while this one runs starts nothing.
    ChildProcess second;
    ASSERT_TRUE(startSaver(second, "/s"));
    EXPECT_EQ(second.finish(30000), 0);
    EXPECT_TRUE(saver.running());
}

TEST_F(FullScreenRun, APointerMoveWithinTheSlackGoesOnBeyondItEnds) {
    movePointerOver(window, saverPointerSlack, -saverPointerSlack);
    EXPECT_TRUE(runsAfterAWhile());
    movePointerOver(window, -saverPointerSlack, 0);
    EXPECT_TRUE(runsAfterAWhile());
    movePointerOver(window, 0, saverPointerSlack + 1);
    EXPECT_EQ(saver.finish(30000), 0);
}

// A key or a mouse button pressed and let go, through the system's input.
struct EndingInput {
    const char* name;
    DWORD type;  // INPUT_KEYBOARD or INPUT_MOUSE
    WORD key;
    DWORD press;
    DWORD letGo;
};

const EndingInput endingInputs[] = {
    {"Key", INPUT_KEYBOARD, VK_SHIFT, 0, KEYEVENTF_KEYUP},
    {"LeftButton", INPUT_MOUSE, 0, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP},
    {"RightButton", INPUT_MOUSE, 0, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP},
    {"MiddleButton", INPUT_MOUSE, 0, MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP},
};

class EndingInputRun : public FullScreenRun, public ::testing::WithParamInterface<EndingInput> {};

TEST_P(EndingInputRun, EndsTheRun) {
    const EndingInput& ending = GetParam();
    INPUT both[2] = {};
    for (int i = 0; i < 2; ++i) {
        both[i].type = ending.type;
        const DWORD flags = i == 0 ? ending.press : ending.letGo;
        if (ending.type == INPUT_KEYBOARD) {
            both[i].ki.wVk = ending.key;
            both[i].ki.dwFlags = flags;
        } else {
            both[i].mi.dwFlags = flags;
        }
    }
    SendInput(2, both, sizeof both[0]);
    EXPECT_EQ(saver.finish(30000), 0);
}

INSTANTIATE_TEST_SUITE_P(KeysAndButtons, EndingInputRun, ::testing::ValuesIn(endingInputs),
                         [](const ::testing::TestParamInfo<EndingInput>& input) {
                             return std::string(input.param.name);
                         });

}  // namespace
