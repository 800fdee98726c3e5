// Fuzzes the reader of one run's settings (the list that --run-setting
// passes to the module's platform layer in the environment): each input is
// the list's text. A value found is a 32-bit number, as the list wrote it;
// a name given again later counts; and a malformed list gives nothing.
#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/posix/run_settings.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

const char* const names[] = {"FireRes", "BurnStyle", "Colours", "BurnSpeed", "BurnDelay", "LimitFPS", ""};

// Where the last entry for the name begins its number; npos for none.
size_t lastNumber(const std::string& list, const std::string& name) {
    const std::string entry = name + "=";
    size_t last = std::string::npos;
    for (size_t at = list.find(entry); at != std::string::npos; at = list.find(entry, at + 1)) {
        if (at == 0 || list[at - 1] == ',') last = at + entry.size();
    }
    return last;
}

bool lookUp(const std::string& list, const std::string& name, unsigned long& value) {
    setenv(runSettingsVariable, list.c_str(), 1);
    return runSettingValue(name, value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The environment holds no NUL: what follows one is not in the list.
    const std::string list(reinterpret_cast<const char*>(data), size);
    const std::string text = list.c_str();
    for (const char* name : names) {
        unsigned long value = 0;
        const bool found = lookUp(text, name, value);
        mustHold(!found || value <= 0xffffffffUL, "a value found is 32 bits");
        mustHold(!found || *name, "an empty name is never found");
        if (!found) continue;
        const size_t at = lastNumber(text, name);
        mustHold(at != std::string::npos, "a value found was written for the name");
        errno = 0;
        const long long written = std::strtoll(text.c_str() + at, nullptr, 10);
        mustHold(errno != ERANGE && static_cast<unsigned long>(static_cast<unsigned int>(written)) == value,
                 "the value is the number written last for the name");
    }
    // Given again at the end, a name takes its new value, when the list
    // before was readable (a list may end with a comma, never hold two).
    unsigned long before = 0;
    const bool readable = lookUp(text, "BurnDelay", before) || text.empty();
    unsigned long after = 0;
    const std::string longer = text + (text.empty() || text.back() == ',' ? "" : ",") + "BurnDelay=-7";
    if (readable) {
        mustHold(lookUp(longer, "BurnDelay", after) && after == 0xfffffff9UL, "a name given later counts");
    }
    return 0;
}
