// Fuzzes the reader of the saver daemon's resource files (~/.xscreensaver):
// each input is a file's bytes, read from memory and from a file. The
// value found is one line's, trimmed; the last line that sets it counts;
// and the file reader agrees with the text reader within its bounds.
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "host/posix/resource_file.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

const std::string name = "grabDesktopImages";
std::string folder;
std::string file;

void removeFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

bool blank(char ch) { return ch == ' ' || ch == '\t'; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder = privateFuzzFolder();
    file = folder + "/.xscreensaver";
    std::atexit(removeFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string value = "untouched";
    const bool found = resourceValueIn(text.data(), text.size(), name, value);
    if (found) {
        mustHold(value.find('\n') == std::string::npos && value.size() < maxResourceLineBytes,
                 "a value lies within one line of at most the line bound");
        mustHold(value.empty() || (!blank(value.front()) && !blank(value.back()) && value.back() != '\r'),
                 "a value is trimmed");
    } else {
        mustHold(value == "untouched", "no value found leaves the value as it was");
    }

    // A line after all of it that sets the name wins.
    const std::string later = text + "\n*" + name + ":\t last \t\n";
    std::string last;
    mustHold(resourceValueIn(later.data(), later.size(), name, last) && last == "last", "the last setting counts");

    // Read from a file, the same, or nothing past the file's bound.
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    mustHold(fd >= 0 && write(fd, data, size) == static_cast<ssize_t>(size) && close(fd) == 0,
             "the file is written");
    std::string fromFile = "untouched";
    const bool foundInFile = resourceValue(file, name, fromFile);
    mustHold(foundInFile == found && (!found || fromFile == value), "the file reads as its text");
    return 0;
}
