// The two ways the host runs a module: on screen with real frame times, or
// off screen with a fixed frame time, writing every frame to a PNG file.
#pragma once
#include "host/host_options.h"
#include "host/module_loader.h"

// Process exit codes.
int RunWindowed(const ModuleExports& module, const HostOptions& options);
int RunHeadless(const ModuleExports& module, const HostOptions& options);
