// Fuzzes one run's settings on their way from the command line to the
// module's reads: each input is a list of --run-setting values separated by
// commas, parsed as the host's options, handed to the platform layer and
// looked up as the registry stand-in does. A value found is a 32-bit
// number, as the list wrote it; a name given again later counts; and a
// list the options refuse gives nothing.
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/host_options.h"
#include "platform/desktop_handoff.h"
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

// The host's arguments for the list; a comma at its end ends nothing more.
std::vector<std::string> argumentsFor(const std::string& list) {
    std::vector<std::string> arguments = {"pyrelume-host"};
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        arguments.push_back("--run-setting");
        arguments.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

bool lookUp(const std::string& list, const std::string& name, unsigned long& value) {
    std::vector<std::string> arguments = argumentsFor(list);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(&argument[0]);
    argv.push_back(nullptr);
    HostOptions options;
    std::string message;
    DesktopHandoff handoff;
    if (parseHostOptions(static_cast<int>(arguments.size()), argv.data(), options, message)) {
        for (const HostSetting& setting : options.runSettings) handoff.runSettings.push_back({setting.name, setting.value});
    }
    handOverDesktop(handoff);
    return runSettingValue(name, value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An argument holds no NUL: what follows one is not in the list.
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
