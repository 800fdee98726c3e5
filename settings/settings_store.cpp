// The settings in the current user's registry, under
// HKEY_CURRENT_USER\Software\Quillmoth\<registry path name>.
#include <cstdio>

#include "module/module_state.h"
#include "platform/win32_api.h"
#include "settings/module_settings.h"
#include "settings/setting_table.h"
#include "settings/settings_key.h"

ModuleSettings settings = {};

namespace {

HKEY settingsKey = nullptr;
DWORD settingsKeyDisposition = 0;
char emptyClass[1] = {0};

void formatKeyPath(const char* name, char (&path)[260]) {
    std::snprintf(path, sizeof path, settingsKeyFormat, name);
}

bool OpenSettingsKey(const char* name) {
    char path[260];
    formatKeyPath(name, path);
    return RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &settingsKey) == ERROR_SUCCESS;
}

bool CreateSettingsKey(const char* name) {
    char path[260];
    formatKeyPath(name, path);
    return RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, emptyClass, REG_OPTION_NON_VOLATILE,
                           KEY_WRITE, nullptr, &settingsKey,
                           &settingsKeyDisposition) == ERROR_SUCCESS;
}

void CloseSettingsKey() {
    RegCloseKey(settingsKey);
    settingsKey = nullptr;
}

// A value that is missing, longer or shorter than four bytes reads as its
// default: a short one would fill the number only in part.
int32_t ReadSettingValue(const char* name, int32_t fallback) {
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    const LONG result = RegQueryValueExA(settingsKey, name, nullptr, &type,
                                         reinterpret_cast<BYTE*>(&value), &size);
    if (result != ERROR_SUCCESS || size != sizeof value) return fallback;
    return static_cast<int32_t>(value);
}

void WriteSettingValue(const char* name, int32_t value) {
    const DWORD data = static_cast<DWORD>(value);
    RegSetValueExA(settingsKey, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                   sizeof data);
}

}  // namespace

// A key that cannot be opened leaves every setting at its default.
void ReadSettings() {
    const bool opened = OpenSettingsKey(registryPath);
    for (const SettingEntry& entry : settingTable) {
        const int32_t stored = opened ? ReadSettingValue(entry.name, entry.fallback) : entry.fallback;
        setSettingValue(settings, entry, settingFromStored(entry, stored));
    }
    if (opened) CloseSettingsKey();
}

void WriteSettings() {
    if (!CreateSettingsKey(registryPath)) return;
    for (const SettingEntry& entry : settingTable) {
        WriteSettingValue(entry.name, settingValue(settings, entry));
    }
    CloseSettingsKey();
}
