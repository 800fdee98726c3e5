#include "host/module_path.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr const char* moduleFile = "pyrelume.so";

}  // namespace

bool FindDefaultModule(std::string& path, std::string& message) {
    namespace fs = std::filesystem;
    std::error_code failure;
    const fs::path program = fs::read_symlink("/proc/self/exe", failure);
    const fs::path folder = failure ? fs::path(".") : program.parent_path();
    // The installed place is given relative to the installed program, so
    // the tree works wherever it is unpacked.
    const fs::path places[] = {folder, (folder / PYRELUME_INSTALLED_MODULE_DIR).lexically_normal()};
    for (const fs::path& place : places) {
        if (fs::exists(place / moduleFile, failure)) {
            path = (place / moduleFile).string();
            return true;
        }
    }
    message = std::string("no ") + moduleFile + " in " + places[0].string() + " or " +
              places[1].string() + " (name one with --module PATH)";
    return false;
}
