// Where the user's help page is: the fixed path on Windows; on other systems
// the page installed with the module, found from the module's own file, or
// else the copy in the source tree the module was built from.
#include "settings/help_page.h"

#ifdef _WIN32

#include "settings/dialog_template.h"

const char* helpPagePath() { return windowsHelpPagePath; }

#else

#include <dlfcn.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

namespace {

// Taken at the first call, kept for the life of the module.
char foundPath[PATH_MAX];

bool installedBesideModule(char (&path)[PATH_MAX]) {
    Dl_info info = {};
    if (!dladdr(reinterpret_cast<void*>(&helpPagePath), &info) || !info.dli_fname) return false;
    const char* slash = strrchr(info.dli_fname, '/');
    if (!slash) return false;
    const int folderLength = static_cast<int>(slash - info.dli_fname);
    const int length = snprintf(path, sizeof path, "%.*s/%s", folderLength, info.dli_fname,
                                PYRELUME_HELP_PAGE_FROM_MODULE);
    return length > 0 && length < static_cast<int>(sizeof path) && access(path, R_OK) == 0;
}

}  // namespace

const char* helpPagePath() {
    if (foundPath[0] == '\0' && !installedBesideModule(foundPath)) {
        snprintf(foundPath, sizeof foundPath, "%s", PYRELUME_HELP_PAGE_IN_SOURCE);
    }
    return foundPath;
}

#endif
