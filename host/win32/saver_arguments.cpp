/*
 * Turns the words after the program's name into one SaverArguments value, without calling the
 * system. The second character of the first word picks the action; a window handle is then looked
 * for and held against what that action allows. The first rule broken ends the parse with the
 * unusable action and a problem text, so a caller has to test the action before it uses the
 * window.
 */
#include "host/win32/saver_arguments.h"

#include <cctype>
#include <limits>

namespace {

SaverArguments unusable(const std::string& problem) {
    return {SaverAction::unusable, 0, problem};
}

// A handle in decimal: digits only, and no larger than a handle can be.
bool readHandle(const std::string& text, uintptr_t& handle) {
    if (text.empty()) return false;
    uintptr_t value = 0;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        const uintptr_t digit = static_cast<uintptr_t>(c - '0');
        // Tested before multiplying, because unsigned arithmetic would wrap without a sign. Where
        // the largest handle is 4294967295, 429496729 may take a 5, as (4294967295 - 5) / 10 is
        // 429496729, but not a 6, which gives 429496728.
        if (value > (std::numeric_limits<uintptr_t>::max() - digit) / 10) return false;
        value = value * 10 + digit;
    }
    handle = value;
    return true;
}

}  // namespace

SaverArguments parseSaverArguments(int count, const char* const* arguments) {
    if (count == 0) return {};
    const std::string first = arguments[0];
    if (first.size() < 2 || (first[0] != '/' && first[0] != '-')) {
        return unusable("not a switch: " + first);
    }
    SaverArguments parsed;
    switch (std::tolower(static_cast<unsigned char>(first[1]))) {
        case 's': parsed.action = SaverAction::fullScreen; break;
        case 'p': parsed.action = SaverAction::preview; break;
        case 'c': parsed.action = SaverAction::configure; break;
        case 'a': parsed.action = SaverAction::changePassword; break;
        default: return unusable("unknown switch " + first);
    }
    // The handle follows a colon in the same word, or comes as the next word.
    std::string handle;
    int used = 1;
    if (first.size() > 2) {
        if (first[2] != ':') return unusable("unknown switch " + first);
        handle = first.substr(3);
        if (handle.empty()) return unusable("no window handle after " + first);
    } else if (count > 1) {
        handle = arguments[1];
        used = 2;
    }
    // `used` counts the words taken so far: "/p:12 34" has taken one, so "34" is refused here.
    if (used < count) return unusable(std::string("unexpected ") + arguments[used]);
    if (handle.empty()) {
        if (parsed.action == SaverAction::preview) return unusable(first + " needs a window handle");
        return parsed;
    }
    if (parsed.action == SaverAction::fullScreen) return unusable(first + " takes no window handle");
    if (!readHandle(handle, parsed.window)) return unusable("not a window handle: " + handle);
    // A preview without a window would be the full-screen saver, taken
    // without its single-run rule.
    if (parsed.action == SaverAction::preview && parsed.window == 0) {
        return unusable(first + " needs a window, not " + handle);
    }
    return parsed;
}
