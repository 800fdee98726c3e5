// Settings given for one run only (--run-setting, as a daemon's settings
// panel passes them), named to the module's platform layer in the
// environment before the module loads; the stored settings stay untouched.
#include "host/host_system.h"

#include <cstdlib>
#include <string>

#include "platform/desktop_handoff.h"

void nameRunSettings(const std::vector<HostSetting>& settings) {
    if (settings.empty()) return;
    std::string list;
    for (const HostSetting& setting : settings) {
        if (!list.empty()) list += ',';
        list += setting.name + "=" + std::to_string(setting.value);
    }
    setenv(runSettingsVariable, list.c_str(), 1);
}
