// Registry stand-in: each key is a folder under
// $XDG_CONFIG_HOME/registry/<root>/, each value a file "<name>.value" holding
// a 4-byte little-endian type followed by the data. A write goes to a
// temporary file that is flushed and renamed over the old one, so a crash or
// a full disk never leaves a half-written value. Names are checked so that
// none can leave the store's folder.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/file_system.h"
#include "platform/posix/run_settings.h"
#include "platform/posix/win32_stand_in.h"

struct HKEY__ {
    std::string folder;
    bool writable;
};

namespace {

constexpr DWORD maxValueBytes = 1u << 20;

std::string storeRoot() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/registry";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/registry";
    return std::string();
}

// A key or value name part: not empty, not "." or "..", no slash or control
// character, so it always names one entry inside its parent folder.
bool safeNamePart(const std::string& part) {
    if (part.empty() || part == "." || part == ".." || part.size() > 255) return false;
    for (unsigned char ch : part) {
        if (ch == '/' || ch < 0x20 || ch == 0x7f) return false;
    }
    return true;
}

bool folderForKey(HKEY parent, const char* subKey, std::string& folder) {
    if (parent == HKEY_CURRENT_USER) {
        const std::string root = storeRoot();
        if (root.empty()) return false;
        folder = root + "/HKEY_CURRENT_USER";
    } else if (parent) {
        folder = parent->folder;
    } else {
        return false;
    }
    if (!subKey) return true;
    std::string path(subKey);
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        if (!(part.empty() && end == path.size() && start != 0)) {  // allow one trailing '\'
            if (!safeNamePart(part)) return false;
            folder += "/" + part;
        }
        start = end + 1;
    }
    return true;
}

LONG newHandle(const std::string& folder, bool writable, PHKEY result) {
    HKEY key = new (std::nothrow) HKEY__{folder, writable};
    if (!key) return ERROR_OUTOFMEMORY;
    *result = key;
    return ERROR_SUCCESS;
}

bool valuePath(HKEY key, LPCSTR valueName, std::string& path) {
    if (!key || key == HKEY_CURRENT_USER) return false;
    const std::string name = valueName ? valueName : "";
    if (!safeNamePart(name)) return false;
    path = key->folder + "/" + name + ".value";
    return true;
}

bool writeAll(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Reads until `size` bytes or the end of the file.
size_t readUpTo(int fd, void* data, size_t size) {
    char* bytes = static_cast<char*>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t got = read(fd, bytes + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    return done;
}

void storeLittleEndian(DWORD value, unsigned char (&bytes)[4]) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    std::string folder;
    if (!folderForKey(key, subKey, folder)) return ERROR_FILE_NOT_FOUND;
    const bool writable = (access & KEY_SET_VALUE) != 0;
    // A run's own settings are read even before any are stored.
    if (!isFolder(folder) && (writable || !anyRunSettings())) return ERROR_FILE_NOT_FOUND;
    return newHandle(folder, writable, result);
}

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access,
                     LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition) {
    if (!result) return ERROR_INVALID_PARAMETER;
    std::string folder;
    if (!folderForKey(key, subKey, folder)) return ERROR_INVALID_PARAMETER;
    const bool existed = isFolder(folder);
    if (!existed && !makeFolders(folder, 0700, true)) return ERROR_ACCESS_DENIED;
    if (disposition) *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    return newHandle(folder, (access & KEY_SET_VALUE) != 0, result);
}

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data,
                      LPDWORD dataSize) {
    std::string path;
    if (!valuePath(key, valueName, path)) return ERROR_FILE_NOT_FOUND;
    unsigned long runValue = 0;
    if (!key->writable && runSettingValue(valueName, runValue)) {
        const DWORD number = static_cast<DWORD>(runValue);
        if (type) *type = REG_DWORD;
        if (!dataSize) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
        const DWORD capacity = *dataSize;
        *dataSize = sizeof number;
        if (!data) return ERROR_SUCCESS;
        if (capacity < sizeof number) return ERROR_MORE_DATA;
        std::memcpy(data, &number, sizeof number);
        return ERROR_SUCCESS;
    }
    // Only a regular file is a value.
    const int fd = openRegularFile(path);
    if (fd < 0) return ERROR_FILE_NOT_FOUND;
    unsigned char header[4];
    unsigned char buffer[4096];
    const size_t stored = readUpTo(fd, header, sizeof header);
    if (stored != sizeof header) {
        close(fd);
        return ERROR_FILE_NOT_FOUND;
    }
    size_t dataBytes = readUpTo(fd, buffer, sizeof buffer);
    unsigned char extra;
    const bool longer = readUpTo(fd, &extra, 1) == 1;
    close(fd);
    if (longer) dataBytes = sizeof buffer + 1;  // more than any caller here asks for
    if (type) *type = header[0] | header[1] << 8 | header[2] << 16 | static_cast<DWORD>(header[3]) << 24;
    if (!dataSize) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    const DWORD capacity = *dataSize;
    *dataSize = static_cast<DWORD>(dataBytes);
    if (!data) return ERROR_SUCCESS;
    if (dataBytes > capacity) return ERROR_MORE_DATA;
    std::memcpy(data, buffer, dataBytes);
    return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data,
                    DWORD dataSize) {
    std::string path;
    if (!valuePath(key, valueName, path)) return ERROR_INVALID_PARAMETER;
    if (!key->writable) return ERROR_ACCESS_DENIED;
    if (dataSize > maxValueBytes || (dataSize > 0 && !data)) return ERROR_INVALID_PARAMETER;
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(&temporary[0]);
    if (fd < 0) return ERROR_ACCESS_DENIED;
    unsigned char header[4];
    storeLittleEndian(type, header);
    const bool written = writeAll(fd, header, sizeof header) && writeAll(fd, data, dataSize) &&
                         fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return ERROR_WRITE_FAULT;
    }
    // The rename lives in the folder: until the folder is flushed a power
    // loss can bring back the old value after we said it was written.
    if (!syncFolder(key->folder)) return ERROR_WRITE_FAULT;
    return ERROR_SUCCESS;
}

LONG RegDeleteValueA(HKEY key, LPCSTR valueName) {
    std::string path;
    if (!valuePath(key, valueName, path)) return ERROR_FILE_NOT_FOUND;
    if (!key->writable) return ERROR_ACCESS_DENIED;
    if (unlink(path.c_str()) != 0) return errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED;
    return syncFolder(key->folder) ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

LONG RegCloseKey(HKEY key) {
    if (!key || key == HKEY_CURRENT_USER) return ERROR_INVALID_HANDLE;
    delete key;
    return ERROR_SUCCESS;
}
