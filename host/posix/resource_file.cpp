/*
 * Looks up one setting in X resource text by scanning line by line, and finds the home folder.
 * resourceValue loads a file of bounded size and passes its bytes to resourceValueIn, which tries
 * lineValue on each line.
 */
#include "host/posix/resource_file.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/posix/file_system.h"

namespace {

bool blank(char ch) { return ch == ' ' || ch == '\t'; }

// The value of one line when it sets the name.
bool lineValue(const char* line, size_t length, const std::string& name, std::string& value) {
    size_t at = 0;
    while (at < length && blank(line[at])) ++at;
    if (at < length && line[at] == '*') ++at;
    // At least one byte must remain past the name, so the colon test stays inside the line: for
    // "lock", a bare "lock" fails on length and "lockTimeout: 5" on the colon.
    if (length - at <= name.size() || std::memcmp(line + at, name.data(), name.size()) != 0 ||
        line[at + name.size()] != ':') {
        return false;
    }
    size_t first = at + name.size() + 1;
    while (first < length && blank(line[first])) ++first;
    size_t end = length;
    while (end > first && (blank(line[end - 1]) || line[end - 1] == '\r')) --end;
    value.assign(line + first, end - first);
    return true;
}

}  // namespace

bool resourceValueIn(const char* text, size_t size, const std::string& name, std::string& value) {
    bool found = false;
    for (size_t start = 0; start < size;) {
        const void* newline = std::memchr(text + start, '\n', size - start);
        const size_t end = newline ? static_cast<size_t>(static_cast<const char*>(newline) - text) : size;
        // A later match overwrites value and a failed one leaves it untouched, so the scan must
        // run to the end.
        if (end - start <= maxResourceLineBytes && lineValue(text + start, end - start, name, value)) {
            found = true;
        }
        // Without a final newline, end equals size, and this step ends the loop.
        start = end + 1;
    }
    return found;
}

bool resourceValue(const std::string& path, const std::string& name, std::string& value) {
    std::string text;
    return readSmallFile(path, maxResourceFileBytes, text) && resourceValueIn(text.data(), text.size(), name, value);
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}
