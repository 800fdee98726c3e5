// The host's window and OpenGL context: GLFW on Linux (x11/glfw_window.cpp),
// Win32 and WGL on Windows (win32/wgl_window.cpp). The module draws with OpenGL
// 1.1, so the context is a compatibility one.
#pragma once
#include "host/module_loader.h"
#include "platform/desktop_handoff.h"

struct HostWindowParts;  // the window system's own handles

struct HostWindow {
    HostWindowParts* parts = nullptr;
    int width = 0;   // framebuffer size
    int height = 0;
};

// Starts the window system; false when no display answers, with errno the
// system's reason when there was one (too many files, no memory).
bool startWindowSystem();
void stopWindowSystem();

// The display went away (the X server ended or the connection broke). The
// host must then end without another call into the window system.
bool windowSystemLost();
// Says so and ends the process with exitFailure.
[[noreturn]] void endForLostDisplay();

// The primary screen's size, or false without one.
bool screenSize(int& width, int& height);

// Opens the window hidden, with its context current; a size of 0 takes the
// screen's. A headless run keeps it hidden and reads its back buffer.
bool openHostWindow(int width, int height, HostWindow& out);

// Puts the window on the screen, full screen or as it was made. The frame
// loop notices the new framebuffer size, if any.
void showHostWindow(HostWindow& window, bool fullscreen);

// Puts the window on the screen exactly over a part of the root: full screen
// on the monitor that is that part, else a window without decorations there.
void showHostWindowOn(HostWindow& window, const DesktopArea& area);
void closeHostWindow(HostWindow& window);

// Handles the window's pending events; false once the user asked to close
// it (Escape, or the window's close box).
bool pollHostWindow(HostWindow& window);
// The framebuffer's size now.
void hostFramebufferSize(const HostWindow& window, int& width, int& height);
void swapHostBuffers(HostWindow& window);

// What the module receives as its host window: the X window id (Linux) or
// the window handle (Windows).
HostWindowHandle nativeWindowHandle(const HostWindow& window);
