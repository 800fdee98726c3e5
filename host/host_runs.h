// The ways the host runs a module: in a window of its own (full screen or
// not) with real frame times; in a window that another program gives it;
// once per monitor, in a process of its own for each; or off screen with a
// fixed frame time, writing every frame to a PNG file.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "host/gl_window.h"
#include "host/host_options.h"
#include "host/module_loader.h"
#include "platform/posix/desktop_area.h"

// Makes the headless run's folder and checks that files can be written in
// it; false, with a message, when not.
bool PrepareOutputFolder(const std::string& folder, std::string& message);

// Process exit codes.

// area: full screen exactly over this part of the root; null: full screen on
// the primary monitor, or a window of the options' size.
int RunWindowed(const ModuleExports& module, const HostOptions& options, const DesktopArea* area);
// Runs the module in an open window until it closes, a stop signal comes or
// `seconds` pass (0: no limit): the setup with `handle` as the module's
// window, `show` once the module is ready, then a frame at a time. Ends the
// module's run and closes the window.
int RunInHostWindow(const ModuleExports& module, HostWindow& host, HostWindowHandle handle,
                    double seconds, const std::function<void(HostWindow&)>& show);
int RunInGivenWindow(const ModuleExports& module, const HostOptions& options, unsigned long window);
int RunHeadless(const ModuleExports& module, const HostOptions& options);

// Starts this program again once per monitor, with the same arguments and
// that monitor as its desktop area, and waits for them all.
int RunOnEveryMonitor(char** argv, const std::vector<DesktopArea>& monitors);
