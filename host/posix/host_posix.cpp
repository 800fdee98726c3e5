// The host's system calls on Linux that have no file of their own: the
// module as a shared library, and a probe of the output folder.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

#include "host/host_system.h"

void* openLibrary(const std::string& path, std::string& message) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) message = dlerror();
    return library;
}

void* findSymbol(void* library, const char* name) { return dlsym(library, name); }

void closeLibrary(void* library) { dlclose(library); }

HINSTANCE libraryInstance(void*) { return nullptr; }

bool canWriteInto(const std::string& folder) {
    std::string probe = folder + "/.pyrelume-probe-XXXXXX";
    const int fd = mkstemp(&probe[0]);
    const bool writable = fd >= 0 && write(fd, "", 1) == 1;
    if (fd >= 0) {
        close(fd);
        unlink(probe.c_str());
    }
    return writable;
}
