/*
 * Opens a module library and fills a table with its entry points, one typed slot per listed name.
 * A load ends either with a full table or with no library and an empty one.
 */
#include "host/module_loader.h"

#include "host/host_system.h"

namespace {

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
    // The list expands to a chain of && calls, so the first missing export ends the search and is
    // the one named in message.
    const bool complete = true PYRELUME_EXPORT_NAMES(PYRELUME_RESOLVE_EXPORT);
#undef PYRELUME_RESOLVE_EXPORT
    // Unloading leaves message alone, so error() still gives the reason.
    if (!complete) unload();
    return complete;
}

HINSTANCE LoadedModule::instance() const { return libraryInstance(handle); }

void LoadedModule::unload() {
    if (handle) closeLibrary(handle);
    handle = nullptr;
    table = {};
}
