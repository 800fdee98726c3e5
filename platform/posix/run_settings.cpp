/*
 * Searches the desktop handoff's list of run settings afresh on each call, keeping no state
 * between calls.
 */
#include "platform/posix/run_settings.h"

#include "platform/desktop_handoff.h"

bool anyRunSettings() { return !desktopHandoff().runSettings.empty(); }

bool runSettingValue(const std::string& name, unsigned long& value) {
    if (name.empty()) return false;
    bool found = false;
    for (const RunSetting& setting : desktopHandoff().runSettings) {
        if (setting.name != name) continue;
        // Passing through unsigned int keeps 32 bits: -1 gives 4294967295 even where unsigned long
        // has 64.
        value = static_cast<unsigned long>(static_cast<unsigned int>(setting.value));
        found = true;
    }
    return found;
}
