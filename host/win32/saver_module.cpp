#include "host/win32/saver_module.h"

#include "host/host_system.h"
#include "platform/win32_api.h"
#include "resources/product.h"
#include "settings/dialog_template.h"

namespace {

bool fileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The installer's record, in this program's own view of the machine's keys
// (a 32-bit saver and its 32-bit installer share theirs).
std::string recordedModule() {
    char path[MAX_PATH] = {};
    DWORD size = sizeof path;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, installRecordKey().c_str(), installRecordValue, RRF_RT_REG_SZ,
                     nullptr, path, &size) != ERROR_SUCCESS) {
        return "";
    }
    return path;
}

// The module beside the help page, whose path the module holds.
std::string fixedFolderModule() {
    const std::string help = windowsHelpPagePath;
    return help.substr(0, help.find_last_of('\\') + 1) + PYRELUME_MODULE_FILE;
}

}  // namespace

bool findSaverModule(std::string& path, std::string& message) {
    const std::string recorded = recordedModule();
    for (const std::string& candidate : {recorded, fixedFolderModule()}) {
        if (!candidate.empty() && fileExists(candidate)) {
            path = candidate;
            return true;
        }
    }
    if (findDefaultModule(path, message)) return true;
    message = "no module at the installer's record (" + (recorded.empty() ? "none" : recorded) + "), at " +
              fixedFolderModule() + " or beside the saver: " + message;
    return false;
}
