// The user settings, declared once: the name each is stored under, its
// field, its default, what a stored value may be, whether the fire keeps a
// copy, and the dialog control that edits it with that control's texts.
// The store reads and writes them in this order; the dialog, the host's
// --setting, the fire's copy and the saver description take them from here,
// and the dialog template takes its texts for them from here.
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

enum class SettingControl {
    list,      // a drop-down list: an item's index is the value
    bar,       // a horizontal scroll bar over the setting's range
    checkBox,  // an automatic check box, ticked for 1
};

struct SettingEntry {
    const char* name;                 // the registry value name, as stored
    int32_t ModuleSettings::*number;  // the field; null for the flag
    uint8_t ModuleSettings::*flag;    // the flag's field; null for a number
    int32_t fallback;
    SettingRule rule;
    bool keptByFire;  // the fire takes its own copy at init; the module reads the others
    SettingControl control;
    int controlId;
    const char* label;         // the list's or bar's label, or the check box's caption
    const char* const* items;  // a list's items in order; null otherwise
    int itemCount;
    ScrollRange range;  // a bar's ends; {} otherwise
    const char* lowLabel;   // the texts at a bar's left (low) and right (high) ends
    const char* highLabel;
};

namespace settingtext {
inline constexpr const char* fireResItems[] = {"Low", "Medium (Default)", "High"};
inline constexpr const char* coloursItems[] = {"Normal", "Blue", "Green", "Purple/Pink"};
inline constexpr const char* burnStyleItems[] = {"Background Melt", "Simple Burn", "Layered Burn",
                                                 "Burn On, Burn Off", "Random"};

template <typename T, int n>
constexpr int countOf(T (&)[n]) {
    return n;
}
}  // namespace settingtext

inline constexpr SettingEntry settingTable[] = {
    {"FireRes", &ModuleSettings::fireRes, nullptr, 1, SettingRule::asStored, true,
     SettingControl::list, fireResListId, "Fire Resolution:", settingtext::fireResItems,
     settingtext::countOf(settingtext::fireResItems), {}, nullptr, nullptr},
    {"Colours", &ModuleSettings::colours, nullptr, 0, SettingRule::asStored, true,
     SettingControl::list, coloursListId, "Fire Colour:", settingtext::coloursItems,
     settingtext::countOf(settingtext::coloursItems), {}, nullptr, nullptr},
    {"BurnSpeed", &ModuleSettings::burnSpeed, nullptr, 20, SettingRule::nonZero, true,
     SettingControl::bar, burnSpeedBarId, "Burn Speed", nullptr, 0, {5, 70}, "Slow", "Fast"},
    {"BurnStyle", &ModuleSettings::burnStyle, nullptr, 0, SettingRule::asStored, true,
     SettingControl::list, burnStyleListId, "Burn Style:", settingtext::burnStyleItems,
     settingtext::countOf(settingtext::burnStyleItems), {}, nullptr, nullptr},
    {"BurnDelay", &ModuleSettings::burnDelay, nullptr, 20, SettingRule::nonZero, true,
     SettingControl::bar, burnDelayBarId, "Delay Between New Flames", nullptr, 0, {2, 50},
     "I'm a pyromaniac!", "I can't find a match!"},
    {"LimitFPS", nullptr, &ModuleSettings::limitFps, 1, SettingRule::flag, false,
     SettingControl::checkBox, limitFpsCheckId, "Limit to 60 Frames Per Second", nullptr, 0, {},
     nullptr, nullptr},
};

inline constexpr int settingCount = settingtext::countOf(settingTable);

namespace settingcheck {

// Stands for any field's value: a record takes as many of these in braces
// as it has fields.
struct AnyField {
    template <typename T>
    constexpr operator T() const {
        return T{};
    }
};

template <typename Record, typename... Fields>
constexpr auto bracesTake(int) -> decltype(void(Record{Fields{}...}), true) {
    return true;
}
template <typename Record, typename... Fields>
constexpr bool bracesTake(...) {
    return false;
}

template <typename Record, typename... Fields>
constexpr int fieldCount() {
    if constexpr (bracesTake<Record, Fields..., AnyField>(0)) {
        return fieldCount<Record, Fields..., AnyField>();
    } else {
        return static_cast<int>(sizeof...(Fields));
    }
}

constexpr bool sameField(const SettingEntry& a, const SettingEntry& b) {
    return a.number ? a.number == b.number : a.flag == b.flag;
}

// One field, the rule its width allows, and a default the control can show.
constexpr bool rowHolds(const SettingEntry& entry) {
    if ((entry.number == nullptr) == (entry.flag == nullptr)) return false;
    if ((entry.rule == SettingRule::flag) != (entry.flag != nullptr)) return false;
    switch (entry.control) {
    case SettingControl::list:
        return entry.number && entry.itemCount > 0 && entry.fallback >= 0 && entry.fallback < entry.itemCount;
    case SettingControl::bar:
        return entry.number && entry.lowLabel[0] != '\0' && entry.highLabel[0] != '\0' &&
               entry.range.minimum < entry.range.maximum &&
               entry.fallback >= entry.range.minimum && entry.fallback <= entry.range.maximum;
    case SettingControl::checkBox: return entry.flag != nullptr;
    }
    return false;
}

// Every row sound, and no field, name or control in two rows.
constexpr bool rowsApart() {
    for (int i = 0; i < settingCount; ++i) {
        if (!rowHolds(settingTable[i]) || settingTable[i].label[0] == '\0') return false;
        for (int j = i + 1; j < settingCount; ++j) {
            const SettingEntry& a = settingTable[i];
            const SettingEntry& b = settingTable[j];
            if (sameField(a, b) || a.controlId == b.controlId) return false;
            int k = 0;
            while (a.name[k] != '\0' && a.name[k] == b.name[k]) ++k;
            if (a.name[k] == b.name[k]) return false;
        }
    }
    return true;
}

}  // namespace settingcheck

static_assert(settingcheck::fieldCount<ModuleSettings>() == settingCount,
              "every field of ModuleSettings has its row in settingTable");
static_assert(settingcheck::rowsApart(), "each row of settingTable has a field, name and control of its own");

// The entry stored under `name` (spelled exactly so), or null.
inline const SettingEntry* findSetting(const char* name) {
    for (const SettingEntry& entry : settingTable) {
        if (std::strcmp(entry.name, name) == 0) return &entry;
    }
    return nullptr;
}

// The entry edited by the dialog control with this id, or null.
constexpr const SettingEntry* findSettingForControl(int controlId) {
    for (const SettingEntry& entry : settingTable) {
        if (entry.controlId == controlId) return &entry;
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
