// On Windows the module lies beside the program that loads it: the host in
// the build tree, the screen saver where the installer put both.
#include <string>

#include "host/host_system.h"
#include "platform/win32_api.h"

bool findDefaultModule(std::string& path, std::string& message) {
    char program[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
    std::string folder(program, length < sizeof program ? length : 0);
    const size_t separator = folder.find_last_of("\\/");
    folder.erase(separator == std::string::npos ? 0 : separator + 1);
    path = folder + PYRELUME_MODULE_FILE;
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    message = "no " + path + " (name one with --module PATH)";
    return false;
}
