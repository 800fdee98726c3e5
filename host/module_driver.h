// Drives a loaded display module through a run, in the order the module
// relies on: identity, engine info and font, staged setup, then one update
// and one draw per frame, and the teardown.
#pragma once
#include <string>
#include <vector>

#include "host/host_options.h"
#include "host/module_loader.h"

// Asks the identity calls and returns "name version" for the log.
std::string describeModule(const ModuleExports& module);

// Stores settings under the module's registry key before its setup reads them.
bool storeModuleSettings(const ModuleExports& module, const std::vector<HostSetting>& settings);

// Tells the module the viewport and its window, then runs the staged setup
// until it reports ready. False, after a message and the module's teardown,
// when it never does.
bool startModule(const ModuleExports& module, int width, int height, HostWindowHandle window);

// A later viewport size, e.g. after the window was resized.
void resizeModule(const ModuleExports& module, int width, int height, HostWindowHandle window);

void runModuleFrame(const ModuleExports& module, double seconds);
