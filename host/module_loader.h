// Loads a display module and resolves its exports by their plain names.
#pragma once
#include <cstdint>
#include <string>

#ifdef _WIN32
#include <windows.h>
typedef HWND HostWindowHandle;
#else
typedef struct HWND__* HostWindowHandle;
#endif

struct ModuleExports {
    void (*GetModuleName)(char*);
    void (*GetRegistryPath)(char*);
    float (*GetModuleVersion)();
    int32_t (*GetModuleType)();
    int32_t (*GetModuleFlags)();
    void (*SetEngineInfo)(uint8_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                          HostWindowHandle, int32_t);
    void (*SetModuleFont)(const int32_t*);
    bool (*SetupStuff)();
    bool (*UpdateStuff)(double);
    void (*DrawStuff)();
    bool (*HandleInteractiveStuff)();
    void (*EndStuff)();
};

class LoadedModule {
public:
    LoadedModule() = default;
    ~LoadedModule() { unload(); }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    // False, with a message in error(), when the file or an export is missing.
    bool load(const std::string& path);
    void unload();
    const ModuleExports& exports() const { return table; }
    const std::string& error() const { return message; }

private:
    void* handle = nullptr;
    ModuleExports table = {};
    std::string message;
};
