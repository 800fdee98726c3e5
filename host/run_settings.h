// Settings given for one run only (--run-setting, as a daemon's settings
// panel passes them), named to the module's platform layer in the
// environment before the module loads; the stored settings stay untouched.
#pragma once
#include <vector>

#include "host/host_options.h"

void NameRunSettings(const std::vector<HostSetting>& settings);
