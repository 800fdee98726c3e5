// Command-line options of the stand-in host, declared once in a table
// (host_options.cpp) that parsing, --help and the manual page check follow.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "platform/desktop_handoff.h"

struct HostSetting {
    std::string name;  // registry value name, e.g. "BurnDelay"
    int value;
};

struct HostOptions {
    std::string modulePath;     // empty: pyrelume.so next to the program, else the installed one
    bool fullscreen = true;     // windowed runs: full screen unless a size is given
    bool hasMonitor = false;    // full screen over this part of the screen only
    DesktopArea monitor = {};
    int width = 0;              // 0: the screen's size
    int height = 0;
    double seconds = 0.0;       // windowed runs end after this long; 0: on Escape or close
    bool headless = false;
    int frames = 300;
    double frameTime = 1.0 / 60.0;
    std::string outDir = "out/frames";
    std::string videoPath;      // empty: no video
    std::vector<HostSetting> settings;
    std::string desktopImage;   // empty: the screen is the desktop
    bool paintDesktop = false;  // paint the built-in desktop onto the root window and exit
    unsigned long windowId = 0; // draw into this X window, which another program owns; 0: none
    bool root = false;          // -root: the daemon's window (XSCREENSAVER_WINDOW), else the root
    std::vector<HostSetting> runSettings;  // this run's settings, never stored
    bool wayland = false;       // run on the Wayland compositor, one fire per output
    std::string output;         // Wayland: full screen over this output only; empty: every output
    bool configure = false;     // open the module's settings dialog and exit
    bool addToXScreenSaver = false;  // add Pyrelume to ~/.xscreensaver's programs and exit
    bool help = false;
};

// How the host starts itself once for each monitor, and on Wayland once
// for each output.
constexpr const char* monitorOption = "--monitor";
constexpr const char* outputOption = "--output";

// False, with a message, when an option is unknown or its value unusable.
bool parseHostOptions(int argc, char** argv, HostOptions& options, std::string& message);

// The --help text, made from the table of options that parsing follows.
const char* hostUsage();

// Every spelling of every option, one a line, for the manual page's check.
void listHostOptions(std::FILE* out);

// Text from outside (an argument, a variable, a path) as a message shows it:
// control characters, which a terminal would obey, and backslashes escaped.
std::string showEscaped(const std::string& text);

// An X window id, in decimal or as 0x and hex digits, as the option and
// XSCREENSAVER_WINDOW give it.
bool parseWindowId(const char* text, unsigned long& id);
