// The host's --configure end to end: the real host opens the module's
// settings dialog on the test's X server, a key or the close box reaches it
// as the X server delivers them, and OK leaves in the registry what the
// dialog showed, for the next run to read.
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would clash with its names.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstring>
#include <signal.h>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/host_process.h"
#include "fixtures/host_windows.h"
#include "tests/support/registry_text.h"
#include "tests/support/temporary_config.h"

namespace {

// The dialog's top-level window once it is on the screen, or 0.
Window shownDialog(Display* display) {
    Window root = DefaultRootWindow(display);
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    // A window can vanish between the listing and the questions about it:
    // the host's own as it exits, GTK's short-lived ones.
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(ignoreXError);
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) count = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* title = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(display, children[i], &title) && title &&
            std::strcmp(title, "Pyrelume Settings") == 0 &&
            XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable) {
            found = children[i];
        }
        if (title) XFree(title);
    }
    if (children) XFree(children);
    XSync(display, False);
    XSetErrorHandler(previous);
    return found;
}

Window waitForDialog(Display* display) {
    for (int attempt = 0; attempt < 600; ++attempt) {
        if (Window dialog = shownDialog(display)) return dialog;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

bool waitUntilGone(Display* display) {
    for (int attempt = 0; attempt < 600; ++attempt) {
        if (!shownDialog(display)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Ends the host that shows a dialog which would not close, by the process
// id it gave its window, so the test fails instead of hanging.
void endHost(Display* display, Window dialog) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, dialog, XInternAtom(display, "_NET_WM_PID", False), 0, 1,
                           False, XA_CARDINAL, &type, &format, &count, &remaining,
                           &data) == Success &&
        data && count == 1 && format == 32) {
        kill(static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)), SIGKILL);
    }
    if (data) XFree(data);
}

void pressKey(Display* display, Window dialog, KeySym key) {
    XSetInputFocus(display, dialog, RevertToParent, CurrentTime);
    XSync(display, False);
    const KeyCode code = XKeysymToKeycode(display, key);
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    XSync(display, False);
}

// What a window manager sends when the title bar's close box is clicked.
void clickCloseBox(Display* display, Window dialog) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = dialog;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, dialog, False, NoEventMask, &event);
    XSync(display, False);
}

enum class Closing { enter, escape, closeBox };

struct ConfigureCase {
    const char* name;
    std::vector<std::string> settings;  // --setting values the host stores first
    Closing closing;
    const char* storedAfter;
};

const ConfigureCase configureCases[] = {
    {"Enter is OK: the dialog stores all six as it showed them",
     {"BurnSpeed=44", "Colours=2"},
     Closing::enter,
     "FireRes=1 Colours=2 BurnSpeed=44 BurnStyle=0 BurnDelay=20 LimitFPS=1"},
    {"Escape stores nothing", {"BurnSpeed=44"}, Closing::escape, "BurnSpeed=44"},
    {"the close box stores nothing", {"BurnDelay=9"}, Closing::closeBox, "BurnDelay=9"},
};

TEST(HostConfigure, DialogOpensAndOkStoresTheSettings) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(display, &event, &error, &major, &minor));

    for (const ConfigureCase& configureCase : configureCases) {
        SCOPED_TRACE(configureCase.name);
        const TemporaryConfig config;
        ASSERT_TRUE(config.ready());
        std::vector<std::string> arguments = {PYRELUME_HOST_PATH, "--module",
                                              PYRELUME_MODULE_PATH, "--configure"};
        for (const std::string& setting : configureCase.settings) {
            arguments.push_back("--setting");
            arguments.push_back(setting);
        }
        ProcessResult host;
        std::thread running([&] { host = runProcess(arguments); });

        const Window dialog = waitForDialog(display);
        EXPECT_NE(dialog, 0u) << "the dialog never showed";
        if (dialog) {
            switch (configureCase.closing) {
            case Closing::enter: pressKey(display, dialog, XK_Return); break;
            case Closing::escape: pressKey(display, dialog, XK_Escape); break;
            case Closing::closeBox: clickCloseBox(display, dialog); break;
            }
            if (!waitUntilGone(display)) {
                ADD_FAILURE() << "the dialog stayed open";
                endHost(display, dialog);
            }
        }
        running.join();
        EXPECT_EQ(host.status, 0) << host.output;
        EXPECT_EQ(readRegistryText(), configureCase.storedAfter);
        EXPECT_EQ(shownDialog(display), 0u) << "the dialog is gone when the host ends";
    }
    XCloseDisplay(display);
}

}  // namespace
