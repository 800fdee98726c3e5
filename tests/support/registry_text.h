// The six stored settings as text ("Colours=9 LimitFPS=0", in the order the
// dialog stores them), written and read through the registry calls, so a
// case's registry reads as one line on both systems.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win32_api.h"
#include "tests/support/dialog_cases.h"

constexpr const char* settingsKeyPath = "Software\\Quillmoth\\Pyrelume";

// Stores each "Name=value" of `text` as a REG_DWORD. False when a value
// could not be stored or the text is malformed.
inline bool storeRegistryText(const char* text) {
    if (!*text) return true;
    HKEY key = nullptr;
    char emptyClass[1] = {0};
    if (RegCreateKeyExA(HKEY_CURRENT_USER, settingsKeyPath, 0, emptyClass, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    bool stored = true;
    const char* cursor = text;
    while (*cursor && stored) {
        const char* equals = std::strchr(cursor, '=');
        if (!equals) {
            stored = false;
            break;
        }
        const std::string name(cursor, equals);
        char* end = nullptr;
        const long long number = std::strtoll(equals + 1, &end, 10);
        const DWORD value = static_cast<DWORD>(static_cast<int32_t>(number));
        stored = end != equals + 1 &&
                 RegSetValueExA(key, name.c_str(), 0, REG_DWORD,
                                reinterpret_cast<const BYTE*>(&value), sizeof value) == ERROR_SUCCESS;
        cursor = end;
        while (*cursor == ' ') ++cursor;
    }
    RegCloseKey(key);
    return stored;
}

// The stored settings among the six, as text; "" when none is stored.
inline std::string readRegistryText() {
    std::string text;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, settingsKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return text;
    }
    for (const char* name : storedSettingNames) {
        DWORD type = 0;
        DWORD value = 0;
        DWORD size = sizeof value;
        if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS) {
            continue;
        }
        char item[64];
        std::snprintf(item, sizeof item, "%s%s=%d", text.empty() ? "" : " ", name,
                      static_cast<int>(static_cast<int32_t>(value)));
        text += item;
    }
    RegCloseKey(key);
    return text;
}
