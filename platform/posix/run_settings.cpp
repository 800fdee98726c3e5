/*
 * Looks one name up in a comma-separated list of name=number entries from the environment,
 * scanning it in place. An entry without an equals sign refuses the list even after a match.
 */
#include "platform/posix/run_settings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

bool runSettingValue(const std::string& name, unsigned long& value) {
    const char* list = std::getenv(runSettingsVariable);
    if (!list || name.empty()) return false;
    // The last one given for a name counts, as with repeated options.
    bool found = false;
    for (const char* entry = list; *entry;) {
        const char* end = std::strchr(entry, ',');
        if (!end) end = entry + std::strlen(entry);
        const char* equals = static_cast<const char*>(std::memchr(entry, '=', static_cast<size_t>(end - entry)));
        if (!equals) return false;
        if (static_cast<size_t>(equals - entry) == name.size() &&
            std::strncmp(entry, name.c_str(), name.size()) == 0) {
            errno = 0;
            char* after = nullptr;
            const long long parsed = std::strtoll(equals + 1, &after, 10);
            // Parsing must stop exactly at the comma or the end: 5x and an empty number both fail.
            if (after != end || after == equals + 1 || errno == ERANGE || parsed < -2147483648LL ||
                parsed > 2147483647LL) {
                return false;
            }
            // Going through 32 bits keeps a negative from filling a 64-bit unsigned long: -1
            // becomes 4294967295.
            value = static_cast<unsigned long>(static_cast<unsigned int>(parsed));
            found = true;
        }
        entry = *end ? end + 1 : end;
    }
    return found;
}
