/*
 * Wraps POSIX calls for making folders, reading small files and starting a file that is to replace
 * another. Failures come back as false or -1. makeFolders builds on isFolder and syncFolder, and
 * readSmallFile reads only what openRegularFile lets through.
 */
#include "platform/posix/file_system.h"

#include <cerrno>
#include <cstdlib>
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
    // close stands first so that the descriptor is given back even when fsync failed.
    return close(fd) == 0 && synced;
}

bool makeFolders(const std::string& folder, mode_t mode, bool durable) {
    if (folder.empty()) return false;
    for (size_t slash = 0; slash != std::string::npos;) {
        // Searching from index 1 leaves out the root. "/a//b" tries "/a", skips "/a/" and ends
        // with the whole path.
        slash = folder.find('/', slash + 1);
        const std::string part = folder.substr(0, slash);
        if (part.empty() || part.back() == '/') continue;  // "//" or a trailing '/'
        if (mkdir(part.c_str(), mode) == 0) {
            if (durable && !(syncFolder(part) && syncFolder(parentOf(part)))) return false;
        } else if (errno != EEXIST) {
            return false;
        }
        // EEXIST may also mean that a plain file has the name.
        if (!isFolder(part)) return false;
    }
    return true;
}

int openRegularFile(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    // O_NONBLOCK keeps open from waiting on a FIFO that took the file's place after stat.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    // Swapped for something else since the look: check what was opened.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

bool readSmallFile(const std::string& path, size_t maxBytes, std::string& text) {
    const int fd = openRegularFile(path);
    if (fd < 0) return false;
    text.clear();
    char buffer[4096];
    bool whole = false;
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // Only reaching the end counts as whole. With maxBytes 10, a file of 10 bytes passes
            // and one of 11 fails; after a failure text may hold a part.
            whole = got == 0;
            break;
        }
        // Growing while it is read counts: only what was read is held.
        if (text.size() + static_cast<size_t>(got) > maxBytes) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    return whole;
}

int makeTemporaryBeside(const std::string& path, size_t suffixLength, std::string& temporary) {
    // "dir/a.txt" with suffixLength 4 gives "dir/.a-XXXXXX.txt", and mkstemps replaces the X's in
    // place.
    const size_t slash = path.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string name = path.substr(nameStart);
    if (suffixLength > name.size()) suffixLength = name.size();
    // Hidden, so that nothing that lists the folder takes it for the file.
    temporary = path.substr(0, nameStart) + "." + name.substr(0, name.size() - suffixLength) + "-XXXXXX" +
                name.substr(name.size() - suffixLength);
    const int fd = mkstemps(&temporary[0], static_cast<int>(suffixLength));
    if (fd < 0) return -1;
    // umask can be read only by setting it, so the second call puts the mask back. mkstemps
    // creates the file as 0600; a mask of 022 turns that into 0644.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    return fd;
}
