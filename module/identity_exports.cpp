// Identity calls and the values the host hands in; none of them depends on
// the run's state.
#include <cstring>

#include "module/module_api.h"
#include "module/module_state.h"

// No size is passed in, so the caller's buffer must hold the text and its closing null: 21 bytes
// for the starting name.
MODULE_EXPORT void GetModuleName(char* buffer) {
    if (buffer) std::memcpy(buffer, moduleName, std::strlen(moduleName) + 1);
}

MODULE_EXPORT void GetRegistryPath(char* buffer) {
    if (buffer) std::memcpy(buffer, registryPath, std::strlen(registryPath) + 1);
}

MODULE_EXPORT float GetModuleVersion() { return 1.0f; }
MODULE_EXPORT int32_t GetModuleType() { return 0; }
MODULE_EXPORT int32_t GetModuleFlags() { return 1; }

// Replaces the whole record, including the flags DisplayDialog noted; drawLayers reads the
// viewport size at each draw, so a new size counts from the next one.
MODULE_EXPORT void SetEngineInfo(uint8_t value1, int32_t value2, int32_t value3,
                                 int32_t viewportWidth, int32_t viewportHeight, int32_t value6,
                                 int32_t engineFlags, HWND hostWindow, int32_t value9) {
    engineInfo = EngineInfo{value1,         value2,      value3,     viewportWidth, viewportHeight,
                            value6,         engineFlags, hostWindow, value9};
}

// Reads all 96 values, 384 bytes, so a shorter array must not be passed; null keeps the earlier
// values.
MODULE_EXPORT void SetModuleFont(const int32_t* font) {
    if (font) std::memcpy(fontValues, font, sizeof fontValues);
}

MODULE_EXPORT bool HandleInteractiveStuff() { return false; }
