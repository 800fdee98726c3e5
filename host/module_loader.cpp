#include "host/module_loader.h"

#ifndef _WIN32
#include <dlfcn.h>
#endif

namespace {

void* openLibrary(const std::string& path, std::string& message) {
#ifdef _WIN32
    HMODULE library = LoadLibraryA(path.c_str());
    if (!library) message = "cannot load " + path;
    return reinterpret_cast<void*>(library);
#else
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) message = dlerror();
    return library;
#endif
}

void* findSymbol(void* library, const char* name) {
#ifdef _WIN32
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
#else
    return dlsym(library, name);
#endif
}

void closeLibrary(void* library) {
#ifdef _WIN32
    FreeLibrary(static_cast<HMODULE>(library));
#else
    dlclose(library);
#endif
}

template <typename Function>
bool resolve(void* library, const char* name, Function& slot, std::string& message) {
    void* symbol = findSymbol(library, name);
    if (!symbol) {
        message = std::string("missing export ") + name;
        return false;
    }
    slot = reinterpret_cast<Function>(symbol);
    return true;
}

}  // namespace

bool LoadedModule::load(const std::string& path) {
    unload();
    handle = openLibrary(path, message);
    if (!handle) return false;
    const bool complete =
        resolve(handle, "GetModuleName", table.GetModuleName, message) &&
        resolve(handle, "GetRegistryPath", table.GetRegistryPath, message) &&
        resolve(handle, "GetModuleVersion", table.GetModuleVersion, message) &&
        resolve(handle, "GetModuleType", table.GetModuleType, message) &&
        resolve(handle, "GetModuleFlags", table.GetModuleFlags, message) &&
        resolve(handle, "SetEngineInfo", table.SetEngineInfo, message) &&
        resolve(handle, "SetModuleFont", table.SetModuleFont, message) &&
        resolve(handle, "SetupStuff", table.SetupStuff, message) &&
        resolve(handle, "UpdateStuff", table.UpdateStuff, message) &&
        resolve(handle, "DrawStuff", table.DrawStuff, message) &&
        resolve(handle, "HandleInteractiveStuff", table.HandleInteractiveStuff, message) &&
        resolve(handle, "EndStuff", table.EndStuff, message);
    if (!complete) unload();
    return complete;
}

void LoadedModule::unload() {
    if (handle) closeLibrary(handle);
    handle = nullptr;
    table = {};
}
