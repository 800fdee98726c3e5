#include "host/module_driver.h"

#include <cstdint>
#include <cstdio>

#include "module/font_cells.h"
#include "platform/win32_api.h"
#include "settings/settings_key.h"

namespace {

// The module takes at most a handful of stages; one that never reports
// ready is broken, not slow.
constexpr int maxSetupCalls = 64;

// A value as it was stored. One longer than the buffer, which the module
// reads as its default anyway, is taken away on the way back.
struct StoredValue {
    bool existed;
    DWORD type;
    BYTE bytes[64];
    DWORD size;
};

void announceEngine(const ModuleExports& module, int width, int height, HostWindowHandle window) {
    // The values besides the viewport and the window are ours to choose;
    // the module stores them without reading them.
    module.SetEngineInfo(1, 32, 0, width, height, 0, 0, window, 0);
}

}  // namespace

std::string describeModule(const ModuleExports& module) {
    char name[256] = {};
    char registryName[256] = {};
    module.GetModuleName(name);
    module.GetRegistryPath(registryName);
    char line[600];
    std::snprintf(line, sizeof line, "%s %.1f (type %d, flags %d, settings \"%s\")", name,
                  static_cast<double>(module.GetModuleVersion()), module.GetModuleType(),
                  module.GetModuleFlags(), registryName);
    return line;
}

bool storeModuleSettings(const ModuleExports& module, const std::vector<HostSetting>& settings) {
    if (settings.empty()) return true;
    char registryName[256] = {};
    module.GetRegistryPath(registryName);
    char path[300];
    std::snprintf(path, sizeof path, settingsKeyFormat, registryName);
    HKEY key = nullptr;
    char emptyClass[1] = {0};
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, emptyClass, REG_OPTION_NON_VOLATILE,
                        KEY_READ | KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    // All or none: the values as they were, to put back when a write fails.
    std::vector<StoredValue> before(settings.size());
    for (size_t i = 0; i < settings.size(); ++i) {
        StoredValue& old = before[i];
        old.size = sizeof old.bytes;
        old.existed = RegQueryValueExA(key, settings[i].name.c_str(), nullptr, &old.type, old.bytes,
                                       &old.size) == ERROR_SUCCESS;
    }
    size_t written = 0;
    for (; written < settings.size(); ++written) {
        const DWORD value = static_cast<DWORD>(settings[written].value);
        if (RegSetValueExA(key, settings[written].name.c_str(), 0, REG_DWORD,
                           reinterpret_cast<const BYTE*>(&value), sizeof value) != ERROR_SUCCESS) {
            break;
        }
    }
    const bool stored = written == settings.size();
    // Back to front, so that a name given twice ends with its first old value.
    while (!stored && written > 0) {
        --written;
        const StoredValue& old = before[written];
        const char* name = settings[written].name.c_str();
        if (old.existed) {
            RegSetValueExA(key, name, 0, old.type, old.bytes, old.size);
        } else {
            RegDeleteValueA(key, name);
        }
    }
    RegCloseKey(key);
    return stored;
}

bool startModule(const ModuleExports& module, int width, int height, HostWindowHandle window) {
    announceEngine(module, width, height, window);
    int32_t font[fontValueCount];
    for (int32_t& cell : font) cell = 32;
    module.SetModuleFont(font);
    for (int call = 0; call < maxSetupCalls; ++call) {
        if (module.SetupStuff()) return true;
    }
    std::fprintf(stderr, "pyrelume-host: the module never finished its setup\n");
    module.EndStuff();
    return false;
}

void resizeModule(const ModuleExports& module, int width, int height, HostWindowHandle window) {
    announceEngine(module, width, height, window);
}

void runModuleFrame(const ModuleExports& module, double seconds) {
    module.UpdateStuff(seconds);
    module.DrawStuff();
}
