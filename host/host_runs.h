// The two ways the host runs a module: on screen with real frame times, or
// off screen with a fixed frame time, writing every frame to a PNG file.
#pragma once
#include <string>

#include "host/host_options.h"
#include "host/module_loader.h"

// Makes the headless run's folder and checks that files can be written in
// it; false, with a message, when not.
bool PrepareOutputFolder(const std::string& folder, std::string& message);

// Process exit codes.
int RunWindowed(const ModuleExports& module, const HostOptions& options);
int RunHeadless(const ModuleExports& module, const HostOptions& options);
