// The screen saver as the Windows tests start it, and its full-screen
// window as another process finds it: a visible top-level window of the
// host's class that the saver's process owns. PYRELUME_SAVER in the
// environment names another copy to run, such as the installed one.
#pragma once
#include <cstdlib>
#include <string>

#include "platform/win32_api.h"
#include "tests/support/eventually.h"
#include "tests/support/win32_process.h"

constexpr const char* saverWindowClass = "PyrelumeHostWindow";

inline std::string saverPath() {
    const char* given = std::getenv("PYRELUME_SAVER");
    return given && *given ? given : PYRELUME_SAVER_PATH;
}

inline bool startSaver(ChildProcess& saver, const std::string& arguments) {
    return saver.start("\"" + saverPath() + "\"" + (arguments.empty() ? "" : " " + arguments));
}

// Sent messages from the saver's windows reach ours only while we take them.
inline void takeMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// Our windows may be what the saver's sent messages wait for (activation,
// the preview's parent, the dialog's owner): every wait takes them. The
// seconds are as natively; an emulated build's programs get more.
template <typename Condition>
bool untilTrue(Condition condition, double seconds = 60.0) {
    return eventually([&] {
        takeMessages();
        return condition();
    }, seconds * PYRELUME_WINE_SLOWNESS);
}

struct SaverSearch {
    DWORD process;
    HWND found;
};

// A window procedure's calling convention, which a lambda lacks on 32-bit
// Windows.
inline BOOL CALLBACK findSaverWindow(HWND window, LPARAM data) {
    auto* wanted = reinterpret_cast<SaverSearch*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (process != wanted->process || std::string(name) != saverWindowClass || !IsWindowVisible(window)) {
        return TRUE;
    }
    wanted->found = window;
    return FALSE;
}

// The saver's visible top-level window, if it has one.
inline HWND saverWindowOf(const ChildProcess& saver) {
    SaverSearch search = {saver.id(), nullptr};
    EnumWindows(findSaverWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline HWND waitForSaverWindow(const ChildProcess& saver) {
    HWND window = nullptr;
    untilTrue([&] {
        return (window = saverWindowOf(saver)) != nullptr || !saver.running();
    }, 60);
    return window;
}
