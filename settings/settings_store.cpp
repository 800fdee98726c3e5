// The six settings in the current user's registry, under
// HKEY_CURRENT_USER\Software\Quillmoth\<registry path name>.
#include <cstdio>

#include "module/module_state.h"
#include "platform/win32_api.h"
#include "settings/module_settings.h"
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

// Speed and delay are divisors in the fire, so a stored 0 reads as default.
int32_t ReadNonZeroSettingValue(const char* name, int32_t fallback) {
    const int32_t value = ReadSettingValue(name, fallback);
    return value == 0 ? fallback : value;
}

void WriteSettingValue(const char* name, int32_t value) {
    const DWORD data = static_cast<DWORD>(value);
    RegSetValueExA(settingsKey, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                   sizeof data);
}

}  // namespace

void ReadSettings() {
    if (!OpenSettingsKey(registryPath)) {
        settings.fireRes = settingDefaults::fireRes;
        settings.colours = settingDefaults::colours;
        settings.burnSpeed = settingDefaults::burnSpeed;
        settings.burnStyle = settingDefaults::burnStyle;
        settings.burnDelay = settingDefaults::burnDelay;
        settings.limitFps = settingDefaults::limitFps;
        return;
    }
    settings.fireRes = ReadSettingValue(settingNames::fireRes, settingDefaults::fireRes);
    settings.colours = ReadSettingValue(settingNames::colours, settingDefaults::colours);
    settings.burnSpeed = ReadNonZeroSettingValue(settingNames::burnSpeed, settingDefaults::burnSpeed);
    settings.burnStyle = ReadSettingValue(settingNames::burnStyle, settingDefaults::burnStyle);
    settings.burnDelay = ReadNonZeroSettingValue(settingNames::burnDelay, settingDefaults::burnDelay);
    settings.limitFps = ReadSettingValue(settingNames::limitFps, settingDefaults::limitFps) != 0 ? 1 : 0;
    CloseSettingsKey();
}

void WriteSettings() {
    if (!CreateSettingsKey(registryPath)) return;
    WriteSettingValue(settingNames::fireRes, settings.fireRes);
    WriteSettingValue(settingNames::colours, settings.colours);
    WriteSettingValue(settingNames::burnSpeed, settings.burnSpeed);
    WriteSettingValue(settingNames::burnStyle, settings.burnStyle);
    WriteSettingValue(settingNames::burnDelay, settings.burnDelay);
    WriteSettingValue(settingNames::limitFps, settings.limitFps != 0 ? 1 : 0);
    CloseSettingsKey();
}
