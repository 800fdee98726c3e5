/*
 * Builds a folder path from the top down; when durable, each new folder and its parent are flushed
 * before the next level is made.
 */
#include "platform/posix/file_system.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string parentOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool isFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool syncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0;
    // close stands first so the descriptor is released even after a failed fsync.
    return close(fd) == 0 && synced;
}

bool makeFolders(const std::string& folder, mode_t mode, bool durable) {
    if (folder.empty()) return false;
    for (size_t slash = 0; slash != std::string::npos;) {
        // Starting past index 0 skips a leading '/': "/a/b" yields "/a", then, at npos, the whole
        // "/a/b".
        slash = folder.find('/', slash + 1);
        const std::string part = folder.substr(0, slash);
        if (part.empty() || part.back() == '/') continue;  // "//" or a trailing '/'
        if (mkdir(part.c_str(), mode) == 0) {
            if (durable && !(syncFolder(part) && syncFolder(parentOf(part)))) return false;
        } else if (errno != EEXIST) {
            return false;
        }
        // EEXIST also arises for a plain file, which must fail here.
        if (!isFolder(part)) return false;
    }
    return true;
}
