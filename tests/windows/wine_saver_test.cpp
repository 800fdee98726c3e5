// pyrelume.scr as Windows starts it, run by wine: every switch and spelling
// for its effect; full screen over a known desktop, ended by input and not
// by a pointer that barely moves; the preview inside a window this test
// makes; and the settings dialog whose OK the next full-screen run obeys.
// PYRELUME_SAVER in the environment names another copy to run, such as the
// installed one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/win32/saver_window.h"
#include "tests/support/eventually.h"
#include "tests/support/known_desktop.h"
#include "tests/support/registry_text.h"
#include "tests/support/win32_dialog_driver.h"
#include "tests/support/win32_known_desktop.h"
#include "tests/support/win32_process.h"
#include "tests/support/win32_saver_window.h"
#include "tests/support/win32_screen_shot.h"

namespace {

void deleteSettingsKey() { RegDeleteKeyA(HKEY_CURRENT_USER, settingsKeyPath); }

// Waits, taking our windows' messages meanwhile, until the saver ends; its
// status, or -1 when it goes on.
long finishTakingMessages(ChildProcess& saver) {
    untilTrue([&] {
        return !saver.running();
    }, 30);
    return saver.finish(0);
}

// The settings dialog of another process that our window owns.
HWND waitForOwnedDialog() {
    HWND dialog = nullptr;
    untilTrue([&] {
        return (dialog = waitForOtherSettingsDialog(0.05)) != nullptr;
    });
    return dialog;
}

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

HWND previewChildOf(HWND parent) {
    HWND child = FindWindowExA(parent, nullptr, saverWindowClass, nullptr);
    return child && IsWindowVisible(child) ? child : nullptr;
}

// A plain window of the test's own, which the preview goes into; it counts
// every time something moves or sizes it.
struct TestWindow {
    HWND window = nullptr;
    int moves = 0;

    TestWindow() {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = handle;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "PyrelumeTestParent";
        RegisterClassA(&windowClass);
        window = CreateWindowExA(0, windowClass.lpszClassName, "preview parent",
                                 WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 400, 300, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), this);
        takeMessages();
    }
    ~TestWindow() {
        if (IsWindow(window)) DestroyWindow(window);
        takeMessages();
    }
    std::string handleText() const {
        return std::to_string(reinterpret_cast<uintptr_t>(window));
    }

    static LRESULT CALLBACK handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(
                reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
        }
        auto* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (message == WM_WINDOWPOSCHANGED && self && IsWindowVisible(window)) {
            const auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
            if ((position->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) {
                ++self->moves;
            }
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }
};

RECT wholeScreen() { return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

// A few pixels either side of the known picture's band edges, which the
// texture's filtering blends, are left out of every count.
bool nearBandEdge(const Shot& shot, int x, int y) {
    const int margin = 4;
    return std::abs(y - shot.height / 4) < margin || std::abs(y - shot.height * 3 / 4) < margin ||
           std::abs(x - shot.width / 2) < margin;
}

bool showsDesktop(const Shot& shot, int x, int y) {
    return looksLike(shot.at(x, y), knowndesktop::colourAt(x, y, shot.width, shot.height));
}

// Pixels of a whole-screen shot that do not show the known picture where it lies.
size_t changedPixels(const Shot& shot) {
    size_t count = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) count += !nearBandEdge(shot, x, y) && !showsDesktop(shot, x, y);
    }
    return count;
}

// Which palette burns: bright pixels that are not the desktop's, counted
// as green or as red to orange. Both palettes' hottest cores are a pale
// yellow, and scorched desktop is dark; those count as neither.
struct FireHues {
    size_t green = 0;
    size_t red = 0;
};

FireHues countFireHues(const Shot& shot) {
    FireHues hues;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const uint8_t* p = shot.at(x, y);
            if (std::max(p[0], p[1]) < 200 || nearBandEdge(shot, x, y) || showsDesktop(shot, x, y)) {
                continue;
            }
            hues.green += p[1] > p[0] + 40;
            hues.red += p[0] > p[1] + 40;
        }
    }
    return hues;
}

// Enough changed pixels to be a flame, not a stray one; and few enough,
// before the fire starts, that the picture lies where the desktop showed it.
constexpr size_t flamePixels = 2000;
size_t linedUpLimit(const Shot& shot) { return shot.rgb.size() / 3 / 100; }

// The screen's fire hues once the expected one has burned over a good
// part of a flame, or as they last were when it did not within a minute.
// A front that starts near an edge may burn too little of the screen; the
// next comes 5 to 24 s later, so the wait covers several fronts, whatever
// the seed the module took from the clock.
FireHues huesOnceBurning(size_t FireHues::*expected) {
    FireHues hues;
    untilTrue([&] {
        hues = countFireHues(takeShot(wholeScreen()));
        return hues.*expected > flamePixels / 2;
    }, 60);
    return hues;
}

enum class Effect { fullScreen, preview, dialog, endsAtOnce, refused };

struct ArgumentCase {
    // "HWND" stands for the test's window, "NOTWINDOW" for a handle that
    // names no window, both in decimal.
    const char* arguments;
    Effect effect;
};

// clang-format off
const ArgumentCase argumentCases[] = {
    {"/s", Effect::fullScreen},          {"-S", Effect::fullScreen},
    {"/S", Effect::fullScreen},
    {"/p HWND", Effect::preview},        {"-P HWND", Effect::preview},
    {"/p:HWND", Effect::preview},
    {"/c", Effect::dialog},              {"-C:HWND", Effect::dialog},
    {"/c HWND", Effect::dialog},         {"", Effect::dialog},
    {"/a HWND", Effect::endsAtOnce},     {"-A:HWND", Effect::endsAtOnce},
    {"/x", Effect::refused},             {"s", Effect::refused},
    {"/sx", Effect::refused},            {"/s HWND", Effect::refused},
    {"/p", Effect::refused},             {"/p abc", Effect::refused},
    {"/p -5", Effect::refused},          {"/p 123456789", Effect::refused},
    {"/c:", Effect::refused},            {"/p HWND extra", Effect::refused},
    {"/a 12x", Effect::refused},
    {"/p 0", Effect::refused},           {"/p:0", Effect::refused},
    {"/P 0000", Effect::refused},        {"-p:00", Effect::refused},
    {"/p NOTWINDOW", Effect::refused},
};
// clang-format on

// The handle of a window that is gone: a number that names no window.
uintptr_t notAWindow() {
    HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 1, 1, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    DestroyWindow(window);
    return reinterpret_cast<uintptr_t>(window);
}

std::string withHandle(std::string arguments, const std::string& handle) {
    const size_t at = arguments.find("HWND");
    if (at != std::string::npos) arguments.replace(at, 4, handle);
    const size_t stale = arguments.find("NOTWINDOW");
    if (stale != std::string::npos) arguments.replace(stale, 9, std::to_string(notAWindow()));
    return arguments;
}

class Saver : public ::testing::Test {
protected:
    void SetUp() override { deleteSettingsKey(); }
    void TearDown() override { deleteSettingsKey(); }
};

TEST_F(Saver, EverySwitchAndSpellingForItsEffect) {
    for (const ArgumentCase& c : argumentCases) {
        SCOPED_TRACE(std::string("arguments \"") + c.arguments + "\"");
        TestWindow parent;
        ChildProcess saver;
        ASSERT_TRUE(startSaver(saver, withHandle(c.arguments, parent.handleText())));
        switch (c.effect) {
            case Effect::fullScreen: {
                HWND window = waitForSaverWindow(saver);
                ASSERT_NE(window, nullptr) << "no full-screen window";
                RECT rect = {};
                GetWindowRect(window, &rect);
                EXPECT_EQ(rect.right - rect.left, GetSystemMetrics(SM_CXVIRTUALSCREEN));
                EXPECT_EQ(rect.bottom - rect.top, GetSystemMetrics(SM_CYVIRTUALSCREEN));
                PostMessageA(window, WM_KEYDOWN, 'A', 0);
                EXPECT_EQ(saver.finish(30000), 0);
                break;
            }
            case Effect::preview: {
                HWND child = nullptr;
                untilTrue([&] {
                    return (child = previewChildOf(parent.window)) != nullptr || !saver.running();
                });
                ASSERT_NE(child, nullptr) << "no child in the given window";
                DestroyWindow(parent.window);
                EXPECT_EQ(finishTakingMessages(saver), 0);
                break;
            }
            case Effect::dialog: {
                HWND dialog = waitForOwnedDialog();
                ASSERT_NE(dialog, nullptr) << "no dialog";
                if (std::string(c.arguments).find("HWND") != std::string::npos) {
                    EXPECT_EQ(GetWindow(dialog, GW_OWNER), parent.window) << "owned by the given window";
                }
                PostMessageA(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
                EXPECT_EQ(finishTakingMessages(saver), 0);
                break;
            }
            case Effect::endsAtOnce:
                EXPECT_EQ(saver.finish(30000), 0);
                break;
            case Effect::refused:
                EXPECT_EQ(saver.finish(30000), 2);
                break;
        }
        EXPECT_EQ(readRegistryText(), "") << "no run stores settings";
    }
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

TEST_F(Saver, PreviewFillsTheGivenWindowNeverMovesItAndEndsWithIt) {
    TestWindow parent;
    ChildProcess saver;
    ASSERT_TRUE(startSaver(saver, "/p " + parent.handleText()));
    HWND child = nullptr;
    ASSERT_TRUE(untilTrue([&] {
        return (child = previewChildOf(parent.window)) != nullptr || !saver.running();
    }));
    ASSERT_NE(child, nullptr);
    RECT parentClient = {};
    RECT childClient = {};
    GetClientRect(parent.window, &parentClient);
    GetClientRect(child, &childClient);
    EXPECT_EQ(childClient.right, parentClient.right);
    EXPECT_EQ(childClient.bottom, parentClient.bottom);

    // Wine shows nothing that OpenGL draws in a child of another process's
    // window, so what the preview draws is not read back here; the
    // full-screen tests read the same frames.
    EXPECT_EQ(parent.moves, 0) << "the preview moved the window it was given";

    DestroyWindow(parent.window);
    EXPECT_EQ(finishTakingMessages(saver), 0);
}

TEST_F(Saver, ConfigureStoresAndTheNextFullScreenRunUsesIt) {
    TestWindow owner;
    ChildProcess configure;
    ASSERT_TRUE(startSaver(configure, "/c:" + owner.handleText()));
    HWND dialog = waitForOwnedDialog();
    ASSERT_NE(dialog, nullptr);
    changeOtherSettingsDialogAndOk(dialog);
    EXPECT_EQ(finishTakingMessages(configure), 0);
    EXPECT_EQ(readRegistryText(), settingsChangedFromOutside);

    // Green fire now.
    KnownDesktopWindow desktop;
    ASSERT_TRUE(desktop.show());
    ChildProcess saver;
    ASSERT_TRUE(startSaver(saver, "/s"));
    HWND window = waitForSaverWindow(saver);
    ASSERT_NE(window, nullptr);
    const FireHues hues = huesOnceBurning(&FireHues::green);
    EXPECT_GT(hues.green, flamePixels / 2);
    EXPECT_GT(hues.green, hues.red * 5) << "the stored Green palette burns";
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(saver.finish(30000), 0);
    desktop.hide();
}

}  // namespace
