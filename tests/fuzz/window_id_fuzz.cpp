// Fuzzes the window-id parser against a plain reading by strtoul.
#include <cerrno>
#include <cstdlib>
#include <string>

#include "host/host_options.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    unsigned long id = 7;
    const bool parsed = parseWindowId(text.c_str(), id);

    // Decimal digits, or 0x and hex digits; never a sign or a space, which
    // strtoul would let through.
    const std::string seen(text.c_str());
    const bool hex = seen.size() > 2 && seen[0] == '0' && (seen[1] == 'x' || seen[1] == 'X');
    const std::string digits = hex ? seen.substr(2) : seen;
    const char* allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
    bool expected = !digits.empty() && digits.find_first_not_of(allowed) == std::string::npos;
    unsigned long value = 0;
    if (expected) {
        errno = 0;
        value = std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10);
        expected = errno != ERANGE && value >= 1 && value <= 0x1fffffff;
    }
    mustHold(parsed == expected, "an id is accepted exactly when it is 1 to 0x1fffffff");
    mustHold(id == (parsed ? value : 7ul), "the id read is the number written, else untouched");
    return 0;
}
