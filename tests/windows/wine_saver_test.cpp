// pyrelume.scr as Windows starts it, run by wine: every switch and spelling
// for its effect; the preview inside a window this test makes; and the
// settings dialog whose OK the next full-screen run obeys.
// PYRELUME_SAVER in the environment names another copy to run, such as the
// installed one.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/known_desktop.h"
#include "tests/support/registry_text.h"
#include "tests/support/win32_dialog_driver.h"
#include "tests/support/win32_known_desktop.h"
#include "tests/support/win32_process.h"
#include "tests/support/win32_saver_window.h"
#include "tests/windows/wine_saver_fixture.h"

namespace {

using winesaver::FireHues;
using winesaver::Saver;
using winesaver::flamePixels;
using winesaver::huesOnceBurning;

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
