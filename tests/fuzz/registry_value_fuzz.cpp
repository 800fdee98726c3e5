// Fuzzes the registry stand-in's reader of stored values: each input is a
// value file's bytes, read back at several buffer sizes and checked against
// the file's layout, a 4-byte little-endian type and then the data.
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/posix/win32_stand_in.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

HKEY key = nullptr;
std::string valueFile;
std::string configFolder;

void removeStore() {
    if (key) RegCloseKey(key);
    std::error_code ignored;
    std::filesystem::remove_all(configFolder, ignored);
}

// What a read with room for capacity bytes must report.
void checkRead(const uint8_t* bytes, size_t size, DWORD capacity) {
    uint8_t buffer[4097];
    DWORD type = 0xdeadbeef;
    DWORD dataSize = capacity;
    const LONG result = RegQueryValueExA(key, "Value", nullptr, &type, buffer, &dataSize);
    if (size < 4) {
        mustHold(result == ERROR_FILE_NOT_FOUND, "a file shorter than its type holds no value");
        return;
    }
    const DWORD storedType = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | DWORD{bytes[3]} << 24;
    mustHold(type == storedType, "the type is the first four bytes");
    const size_t data = size - 4;
    if (data > capacity) {
        mustHold(result == ERROR_MORE_DATA && dataSize > capacity,
                 "too little room is reported, with a larger size");
        return;
    }
    mustHold(result == ERROR_SUCCESS && dataSize == data, "a value that fits is read whole");
    mustHold(std::memcmp(buffer, bytes + 4, data) == 0, "the data read are the data stored");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    configFolder = privateFuzzFolder();
    setenv("XDG_CONFIG_HOME", configFolder.c_str(), 1);
    mustHold(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Fuzz", 0, nullptr, 0, KEY_READ,
                             nullptr, &key, nullptr) == ERROR_SUCCESS,
             "the key can be made");
    valueFile = configFolder + "/registry/HKEY_CURRENT_USER/Software/Fuzz/Value.value";
    std::atexit(removeStore);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int fd = open(valueFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    mustHold(fd >= 0 && write(fd, data, size) == static_cast<ssize_t>(size) && close(fd) == 0,
             "the value file is written");
    DWORD type = 0;
    DWORD dataSize = 0;
    const LONG sizeOnly = RegQueryValueExA(key, "Value", nullptr, &type, nullptr, &dataSize);
    mustHold(sizeOnly == (size < 4 ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS),
             "a size asked alone is given for any value");
    // Past the most it takes in, the reader says only "more than that".
    mustHold(size < 4 || dataSize == (size - 4 > 4096 ? 4097 : size - 4),
             "the size given is the data's");
    // No room, a number's room, and the most the reader takes in.
    for (DWORD capacity : {DWORD{0}, DWORD{4}, DWORD{4096}}) checkRead(data, size, capacity);
    return 0;
}
