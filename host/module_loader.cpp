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
#define PYRELUME_RESOLVE_EXPORT(name) &&resolve(handle, #name, table.name, message)
    const bool complete = true PYRELUME_EXPORT_NAMES(PYRELUME_RESOLVE_EXPORT);
#undef PYRELUME_RESOLVE_EXPORT
    if (!complete) unload();
    return complete;
}

HINSTANCE LoadedModule::instance() const {
#ifdef _WIN32
    return static_cast<HINSTANCE>(handle);
#else
    return nullptr;
#endif
}

void LoadedModule::unload() {
    if (handle) closeLibrary(handle);
    handle = nullptr;
    table = {};
}
