// Where the host finds its display module when none is named: beside
// itself, as in the build tree, or where an installed tree keeps it.
#include "host/host_system.h"

#include <filesystem>
#include <system_error>

bool findDefaultModule(std::string& path, std::string& message) {
    namespace fs = std::filesystem;
    std::error_code failure;
    const fs::path program = fs::read_symlink("/proc/self/exe", failure);
    const fs::path folder = failure ? fs::path(".") : program.parent_path();
    // The installed place is given relative to the installed program, so
    // the tree works wherever it is unpacked.
    const fs::path places[] = {folder, (folder / PYRELUME_INSTALLED_MODULE_DIR).lexically_normal()};
    for (const fs::path& place : places) {
        if (fs::exists(place / PYRELUME_MODULE_FILE, failure)) {
            path = (place / PYRELUME_MODULE_FILE).string();
            return true;
        }
    }
    message = std::string("no ") + PYRELUME_MODULE_FILE + " in " + places[0].string() + " or " +
              places[1].string() + " (name one with --module PATH)";
    return false;
}
