// What the host does differently on each system, and nothing else: the
// shared host calls these, and one room implements all of them, host/x11/
// on Linux and host/win32/ on Windows. The window and its context have a
// contract of their own, gl_window.h.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/host_options.h"
#include "host/module_loader.h"
#include "platform/desktop_handoff.h"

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

// Where a run shows its fire, decided before the module is loaded.
struct ScreenPlan {
    unsigned long givenWindow = 0;      // draw into this window, which is not ours
    std::vector<DesktopArea> monitors;  // two or more: one host process for each
    bool onArea = false;                // full screen exactly over this area
    DesktopArea area = {};
};
// 0 when the plan is made, with the desktop area in the environment where
// the run needs one; otherwise the exit status, with a message.
int planScreenRun(const HostOptions& options, ScreenPlan& plan, std::string& message);

// Runs the module in a window that another program owns, until a stop, the
// run's time or the window's end.
int runInGivenWindow(const ModuleExports& module, const HostOptions& options, unsigned long window);
// Starts this program again once per monitor, with the same arguments and
// that monitor as its desktop area, and waits for them all.
int runOnEveryMonitor(char** argv, const std::vector<DesktopArea>& monitors);

// Puts the built-in desktop picture on the screen as its background; false,
// with a message, when it cannot.
bool paintDesktop(std::string& message);

// Names options.desktopImage, when given, in place of any picture the
// environment already names, and decodes the one named. False, after a
// one-line message, when it cannot be used: the run then goes on over a
// white background.
bool prepareDesktopPicture(const HostOptions& options);
// Names this run's own settings (never stored) to the module before it loads.
void nameRunSettings(const std::vector<HostSetting>& settings);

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
