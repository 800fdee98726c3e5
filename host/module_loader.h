// Loads a display module and resolves its exports by their plain names.
#pragma once
#include <string>

#include "module/export_names.h"
#include "module/module_api.h"

typedef HWND HostWindowHandle;

// One entry point per listed name, typed as the module declares it.
struct ModuleExports {
#define PYRELUME_EXPORT_SLOT(name) decltype(&::name) name;
    PYRELUME_EXPORT_NAMES(PYRELUME_EXPORT_SLOT)
#undef PYRELUME_EXPORT_SLOT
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
    // Where DisplayDialog finds the dialog's template: the loaded library on
    // Windows; none elsewhere, where the module's own table stands in for
    // its resources.
    HINSTANCE instance() const;

private:
    void* handle = nullptr;
    ModuleExports table = {};
    std::string message;
};
