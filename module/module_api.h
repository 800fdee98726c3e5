// The exports the host engine calls, under their plain undecorated names in
// the platform's default C calling convention (the caller pops arguments).
#pragma once
#include <cstdint>

#include "platform/win32_api.h"

#ifdef _WIN32
#define MODULE_EXPORT extern "C" __declspec(dllexport)
#else
#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

MODULE_EXPORT void GetModuleName(char* buffer);
MODULE_EXPORT void GetRegistryPath(char* buffer);
MODULE_EXPORT float GetModuleVersion();
MODULE_EXPORT int32_t GetModuleType();
MODULE_EXPORT int32_t GetModuleFlags();
MODULE_EXPORT void SetEngineInfo(uint8_t value1, int32_t value2, int32_t value3,
                                 int32_t viewportWidth, int32_t viewportHeight, int32_t value6,
                                 int32_t engineFlags, HWND hostWindow, int32_t value9);
MODULE_EXPORT void SetModuleFont(const int32_t* fontValues);
MODULE_EXPORT bool SetupStuff();
MODULE_EXPORT bool UpdateStuff(double seconds);
MODULE_EXPORT void DrawStuff();
MODULE_EXPORT bool HandleInteractiveStuff();
MODULE_EXPORT void EndStuff();
MODULE_EXPORT int32_t DisplayDialog(HWND parent, HINSTANCE instance, int32_t flags);
