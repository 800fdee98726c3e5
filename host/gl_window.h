// The host's window and OpenGL context: GLFW on Linux (gl_window.cpp), Win32
// and WGL on Windows (gl_window_win32.cpp). The module draws with OpenGL
// 1.1, so the context is a compatibility one.
#pragma once
#include "host/module_loader.h"
#include "platform/posix/desktop_area.h"

struct HostWindowParts;  // the window system's own handles

struct HostWindow {
    HostWindowParts* parts = nullptr;
    int width = 0;   // framebuffer size
    int height = 0;
};

// Starts the window system; false when no display answers.
bool StartWindowSystem();
void StopWindowSystem();

// The display went away (the X server ended or the connection broke). The
// host must then end without another call into the window system.
bool WindowSystemLost();
// Says so and ends the process with status 1.
[[noreturn]] void EndForLostDisplay();
#ifndef _WIN32
// Makes WindowSystemLost() also tell of a connection of the host's own,
// outside GLFW (Xlib's Display).
void WatchForLostDisplay(struct _XDisplay* display);
#endif

// The primary screen's size, or false without one.
bool ScreenSize(int& width, int& height);

// Opens the window hidden, with its context current; a size of 0 takes the
// screen's. A headless run keeps it hidden and reads its back buffer.
bool OpenHostWindow(int width, int height, HostWindow& out);

// Puts the window on the screen, full screen or as it was made. The frame
// loop notices the new framebuffer size, if any.
void ShowHostWindow(HostWindow& window, bool fullscreen);

// Puts the window on the screen exactly over a part of the root: full screen
// on the monitor that is that part, else a window without decorations there.
void ShowHostWindowOn(HostWindow& window, const DesktopArea& area);
void CloseHostWindow(HostWindow& window);

// Handles the window's pending events; false once the user asked to close
// it (Escape, or the window's close box).
bool PollHostWindow(HostWindow& window);
// The framebuffer's size now.
void HostFramebufferSize(const HostWindow& window, int& width, int& height);
void SwapHostBuffers(HostWindow& window);

// Seconds from a fixed moment, for frame times.
double HostClockSeconds();

// What the module receives as its host window: the X window id (Linux) or
// the window handle (Windows).
HostWindowHandle NativeWindowHandle(const HostWindow& window);
