// The six user settings, declared once: the name each is stored under, its
// field, its default and what a stored value may be. The store reads and
// writes them in this order; the dialog's bars, the host's --setting and
// the saver description take them from here.
#pragma once
#include <cstdint>
#include <cstring>

#include "settings/dialog_template.h"
#include "settings/module_settings.h"

enum class SettingRule {
    asStored,  // any 32-bit number
    nonZero,   // a divisor in the fire: a stored 0 reads as the default
    flag,      // 0 or 1: anything nonzero reads, and is written, as 1
};

struct SettingEntry {
    const char* name;                 // the registry value name, as stored
    int32_t ModuleSettings::*number;  // the field; null for the flag
    uint8_t ModuleSettings::*flag;    // the flag's field; null for a number
    int32_t fallback;
    SettingRule rule;
    int barId;          // the dialog's scroll bar for it; 0: none
    ScrollRange range;  // the bar's ends
};

constexpr SettingEntry settingTable[] = {
    {"FireRes", &ModuleSettings::fireRes, nullptr, 1, SettingRule::asStored, 0, {}},
    {"Colours", &ModuleSettings::colours, nullptr, 0, SettingRule::asStored, 0, {}},
    {"BurnSpeed", &ModuleSettings::burnSpeed, nullptr, 20, SettingRule::nonZero, burnSpeedBarId, {5, 70}},
    {"BurnStyle", &ModuleSettings::burnStyle, nullptr, 0, SettingRule::asStored, 0, {}},
    {"BurnDelay", &ModuleSettings::burnDelay, nullptr, 20, SettingRule::nonZero, burnDelayBarId, {2, 50}},
    {"LimitFPS", nullptr, &ModuleSettings::limitFps, 1, SettingRule::flag, 0, {}},
};

// The entry stored under `name` (spelled exactly so), or null.
inline const SettingEntry* findSetting(const char* name) {
    for (const SettingEntry& entry : settingTable) {
        if (std::strcmp(entry.name, name) == 0) return &entry;
    }
    return nullptr;
}

// The entry whose scroll bar has this control id, or null.
inline const SettingEntry* findSettingForBar(int barId) {
    for (const SettingEntry& entry : settingTable) {
        if (barId != 0 && entry.barId == barId) return &entry;
    }
    return nullptr;
}

// What a stored number reads as.
inline int32_t settingFromStored(const SettingEntry& entry, int32_t stored) {
    if (entry.rule == SettingRule::nonZero && stored == 0) return entry.fallback;
    if (entry.rule == SettingRule::flag) return stored != 0 ? 1 : 0;
    return stored;
}

inline int32_t settingValue(const ModuleSettings& record, const SettingEntry& entry) {
    return entry.number ? record.*entry.number : (record.*entry.flag != 0 ? 1 : 0);
}

inline void setSettingValue(ModuleSettings& record, const SettingEntry& entry, int32_t value) {
    if (entry.number) {
        record.*entry.number = value;
    } else {
        record.*entry.flag = value != 0 ? 1 : 0;
    }
}
