// What the host does differently on each system, and nothing else: the
// shared host calls these, and each system's rooms implement all of them,
// host/posix/ with host/x11/ on Linux, host/win32/ on Windows. The window
// and its context have a contract of their own, gl_window.h.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/host_options.h"
#include "host/module_loader.h"
#include "platform/desktop_handoff.h"

struct RgbPicture;

// Stop signals. SIGTERM and SIGINT (and SIGHUP on Linux) end a run cleanly:
// the handler only raises a flag, which the frame loop reads once a frame.
// Where a frame, a picture's decoding or the module's setup can be slow (the
// X host), a watcher ends the process itself should the run not end in time.
// Called first; on Linux it also undoes what a parent may have left us
// (closed standard descriptors, SIGCHLD ignored, stop signals blocked).
void catchStopSignals();
bool stopRequested();
// Starts the watcher: from now on a stop signal, and the destruction of the
// given window (when not 0), end the process should the run not end by
// itself within a moment.
void watchForStop(unsigned long givenWindow);
// The frames begin: the end of the run's time (seconds, when above 0) ends
// it as well.
void watchRunFrames(double seconds);
// The run has ended, or is about to write files that must be whole: the
// watcher ends nothing from now on.
void stopWatching();
// Gives the stop signals back their default action: they end the program.
void releaseStopSignals();
// Around work that must be done whole or not at all (storing the settings):
// no signal ends the process, by its handler, its default or the watcher,
// until the work has ended.
void beginWholeWork();
void endWholeWork();

// Where a run shows its fire and where its desktop comes from, decided
// before the module is loaded.
struct ScreenPlan {
    unsigned long givenWindow = 0;      // draw into this window, which is not ours
    std::vector<DesktopArea> monitors;  // two or more: one host process for each
    bool onArea = false;                // full screen exactly over this area
    bool hasArea = false;               // the desktop is this part of the screen
    DesktopArea area = {};
    std::string picture;                // a picture file in place of the desktop
    // The host took the desktop's picture itself (a Wayland output's): it
    // is the desktop, or, when null, there is none and the fire burns white.
    bool tookPicture = false;
    const RgbPicture* taken = nullptr;  // kept until the process ends
};
// Whether another of the host's programs runs this (the Wayland host, for
// --wayland, or when WAYLAND_DISPLAY is set and DISPLAY is not): then this
// process becomes that program, with the same arguments, and the call
// returns only when it could not, true with a message. False: this
// program runs it.
bool otherHostRuns(const HostOptions& options, char** argv, std::string& message);

// 0 when the plan is made; otherwise the exit status, with a message.
int planScreenRun(const HostOptions& options, ScreenPlan& plan, std::string& message);

// Tells the module's platform layer where the run's desktop comes from and
// the run's own settings, before the module loads. False, after a one-line
// message, when the picture asked for cannot be used: the run then goes on
// over a white background.
bool handOverRun(const HostOptions& options, const ScreenPlan& plan);

// Runs the module in the plan's given window, which another program owns,
// until a stop, the run's time or the window's end.
int runInGivenWindow(const ModuleExports& module, const HostOptions& options, const ScreenPlan& plan);
// Starts this program again once per monitor, with the same arguments and
// that monitor as its desktop area, and waits for them all.
int runOnEveryMonitor(char** argv, const std::vector<DesktopArea>& monitors);

// Puts the built-in desktop picture on the screen as its background; false,
// with a message, when it cannot.
bool paintDesktop(std::string& message);

// Adds Pyrelume to the programs of the user's saver daemon and says how to
// pick it; the exit status.
int addToSaverDaemon();

// Where the module lies when none is named; false, with a message naming
// the places looked in, when it is in none of them.
bool findDefaultModule(std::string& path, std::string& message);
// A loaded library and its entry points; null, with a message, on failure.
void* openLibrary(const std::string& path, std::string& message);
void* findSymbol(void* library, const char* name);
void closeLibrary(void* library);
// Where DisplayDialog finds the dialog's template: the loaded library on
// Windows; none on Linux, where the module's own table stands in for its
// resources.
HINSTANCE libraryInstance(void* library);

// Whether a file can be made in the folder, which exists.
bool canWriteInto(const std::string& folder);
// Writes an 8-bit RGB picture, height rows of width * 3 bytes, the top row
// first, as a PNG file.
bool writePng(const std::string& path, int width, int height, const uint8_t* rows);
// Encodes the PNG frames of one folder (frame_0000.png onwards, numbered
// with `digits` digits) into a video. False, with a message, when it cannot.
bool encodeVideo(const std::string& folder, int digits, double framesPerSecond,
                 const std::string& videoPath, std::string& message);
