// Fuzzes the Windows screen saver's switch parser (pyrelume.scr's command
// line), built natively: each input is up to four arguments split at NUL
// bytes. A command line is usable exactly when no problem is named, a full
// screen run has no window, and what was understood, written back the way
// Windows writes it, is understood the same again.
#include <string>
#include <vector>

#include "host/win32/saver_arguments.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// The switch Windows writes for an action; null for none.
const char* switchOf(SaverAction action) {
    switch (action) {
        case SaverAction::configure: return "/c";
        case SaverAction::fullScreen: return "/s";
        case SaverAction::preview: return "/p";
        case SaverAction::changePassword: return "/a";
        case SaverAction::unusable: return nullptr;
    }
    return nullptr;
}

SaverArguments parse(const std::vector<std::string>& words) {
    std::vector<const char*> pointers;
    for (const std::string& word : words) pointers.push_back(word.c_str());
    return parseSaverArguments(static_cast<int>(pointers.size()), pointers.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words;
    std::string word;
    for (size_t i = 0; i < size && words.size() < 4; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    if (size > 0 && words.size() < 4) words.push_back(word);
    const SaverArguments parsed = parse(words);

    mustHold(parsed.problem.empty() == (parsed.action != SaverAction::unusable),
             "a problem is named exactly when the command line is unusable");
    if (parsed.action == SaverAction::unusable) {
        mustHold(parsed.window == 0, "an unusable command line names no window");
        return 0;
    }
    mustHold(parsed.action != SaverAction::fullScreen || parsed.window == 0, "a full screen run has no window");

    std::vector<std::string> again = {switchOf(parsed.action)};
    // A preview always has its handle, whatever it is; the others only one
    // that was given.
    if (parsed.window != 0 || parsed.action == SaverAction::preview) again.push_back(std::to_string(parsed.window));
    const SaverArguments reparsed = parse(again);
    mustHold(reparsed.action == parsed.action && reparsed.window == parsed.window,
             "what was understood, written back, is understood the same");
    return 0;
}
