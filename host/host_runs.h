// The runs that every host shares: in a window of its own (full screen or
// not) with real frame times, or off screen with a fixed frame time,
// writing every frame to a PNG file. The runs that need an X screen (a
// given window, one process per monitor) are in host_system.h.
#pragma once
#include <functional>
#include <string>

#include "host/gl_window.h"
#include "host/host_options.h"
#include "host/module_loader.h"
#include "platform/desktop_handoff.h"

// Makes the headless run's folder and checks that files can be written in
// it; false, with a message, when not.
bool prepareOutputFolder(const std::string& folder, std::string& message);

// area: full screen exactly over this part of the root; null: full screen on
// the primary monitor, or a window of the options' size.
int runWindowed(const ModuleExports& module, const HostOptions& options, const DesktopArea* area);
// Runs the module in an open window until it closes, a stop signal comes or
// `seconds` pass (0: no limit): the setup, `show` once the module is ready,
// then a frame at a time with `handle` as the module's window. The setup
// has the handle too when `handleInSetup`: the module then learns where the
// window lies, and grabs the part of the screen it will cover. Ends the
// module's run and closes the window.
int runInHostWindow(const ModuleExports& module, HostWindow& host, HostWindowHandle handle,
                    bool handleInSetup, double seconds, const std::function<void(HostWindow&)>& show);
int runHeadless(const ModuleExports& module, const HostOptions& options);
