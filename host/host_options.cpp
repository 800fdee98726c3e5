#include "host/host_options.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "settings/setting_table.h"

namespace {

constexpr int largestWindowSide = 16384;
// Far more than anyone renders; past it the frame numbers and the disk run out.
constexpr int mostFrames = 1000000;

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

// A whole decimal number in [low, high]: an optional minus sign, then digits
// only. No spaces, no plus sign, nothing after, no wrap-around.
bool parseWhole(const char* text, long long low, long long high, long long& value) {
    const char* digits = text[0] == '-' ? text + 1 : text;
    if (!isDigit(digits[0])) return false;
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text, &end, 10);
    if (errno == ERANGE || *end != '\0' || parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

bool parseInt(const char* text, int low, int high, int& value) {
    long long parsed = 0;
    if (!parseWhole(text, low, high, parsed)) return false;
    value = static_cast<int>(parsed);
    return true;
}

// Seconds: a finite number above zero.
bool parseSeconds(const char* text, double& value) {
    if (!(isDigit(text[0]) || text[0] == '.')) return false;
    char* end = nullptr;
    const double parsed = std::strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(parsed) || parsed <= 0.0) return false;
    value = parsed;
    return true;
}

// WIDTHxHEIGHT, each side a plain number from 1 to the largest window side.
bool parseSize(const char* text, int& width, int& height) {
    const char* cross = std::strchr(text, 'x');
    if (!cross) return false;
    const std::string first(text, cross);
    int w = 0;
    int h = 0;
    if (first.empty() || first[0] == '-' || cross[1] == '-') return false;
    if (!parseInt(first.c_str(), 1, largestWindowSide, w)) return false;
    if (!parseInt(cross + 1, 1, largestWindowSide, h)) return false;
    width = w;
    height = h;
    return true;
}

// Only the names the module reads, spelled as it stores them: a value under
// any other name would be written and never read.
bool parseSetting(const char* text, HostSetting& setting) {
    const char* equals = std::strchr(text, '=');
    if (!equals) return false;
    setting.name.assign(text, equals);
    return findSetting(setting.name.c_str()) && parseInt(equals + 1, INT32_MIN, INT32_MAX, setting.value);
}

// The size of a preview when none is given, as saver settings panels show it.
constexpr int previewWidth = 320;
constexpr int previewHeight = 240;

// What a bad value should have been.
constexpr char sizeValue[] = "a size WIDTHxHEIGHT, each from 1 to 16384";
constexpr char pathValue[] = "a path";
constexpr char secondsValue[] = "a number of seconds above 0";

// "NAME=VALUE: FireRes, ... or LimitFPS and a 32-bit whole number", the
// names in the order of ModuleSettings' fields.
const char* settingExpected() {
    static const std::string text = [] {
        const ModuleSettings layout = {};
        const auto at = [&layout](const SettingEntry* entry) {
            return entry->number ? static_cast<const void*>(&(layout.*entry->number))
                                 : static_cast<const void*>(&(layout.*entry->flag));
        };
        std::vector<const SettingEntry*> entries;
        for (const SettingEntry& entry : settingTable) entries.push_back(&entry);
        std::sort(entries.begin(), entries.end(), [&at](const SettingEntry* a, const SettingEntry* b) {
            return std::less<const void*>()(at(a), at(b));
        });
        std::string names;
        for (size_t i = 0; i < entries.size(); ++i) {
            names += std::string(i == 0 ? "" : i + 1 == entries.size() ? " or " : ", ") + entries[i]->name;
        }
        return "NAME=VALUE: " + names + " and a 32-bit whole number";
    }();
    return text.c_str();
}

bool turnOn(bool& flag) {
    flag = true;
    return true;
}

bool setPath(std::string& target, const char* value) {
    if (!*value) return false;
    target = value;
    return true;
}

bool addSetting(std::vector<HostSetting>& settings, const char* value) {
    HostSetting setting;
    if (!parseSetting(value, setting)) return false;
    settings.push_back(setting);
    return true;
}

enum class Takes {
    nothing,
    value,          // the next argument, which must be there
    optionalValue,  // the next argument unless there is none or it is an option
};

// One option: its spellings, how --help shows it, and what it does with its
// value (null when it takes none or none was given). False: the value is
// unusable, and `expected` says what it should have been.
struct HostOption {
    const char* name;
    const char* alias;  // the spelling saver daemons use, or null
    const char* valueName;  // as --help names the value; null: it takes none
    const char* help;   // lines after the first go under the first
    Takes takes;
    const char* (*expected)();
    bool (*apply)(HostOptions& options, const char* value);
};

// In the order --help lists them.
const HostOption hostOptions[] = {
    {"--module", nullptr, "PATH",
     "display module to load (default: " PYRELUME_MODULE_FILE " beside the host,\nelse the installed one)",
     Takes::value, [] { return pathValue; },
     [](HostOptions& o, const char* v) { return setPath(o.modulePath, v); }},
    {"--window", nullptr, "WxH", "run in a window of this size (default: full screen)", Takes::value,
     [] { return sizeValue; },
     [](HostOptions& o, const char* v) {
         o.fullscreen = false;
         return parseSize(v, o.width, o.height);
     }},
    {"--fullscreen", nullptr, nullptr, "run full screen: one fire per monitor", Takes::nothing, nullptr,
     [](HostOptions& o, const char*) { return turnOn(o.fullscreen); }},
    {monitorOption, nullptr, "WxH+X+Y",
     "run full screen over this part of the screen only (the host runs\nitself so once for each monitor)",
     Takes::value, [] { return "X geometry WxH+X+Y, inside the screen"; },
     [](HostOptions& o, const char* v) {
         o.fullscreen = true;
         o.hasMonitor = parseDesktopArea(v, o.monitor);
         return o.hasMonitor;
     }},
    {"--wayland", nullptr, nullptr,
     "run on the Wayland compositor: one fire per output (chosen by itself\nwhen WAYLAND_DISPLAY is set and DISPLAY is not)",
     Takes::nothing, nullptr, [](HostOptions& o, const char*) { return turnOn(o.wayland); }},
    {outputOption, nullptr, "NAME",
     "Wayland: run full screen over this output only (the host runs itself\nso once for each output)",
     Takes::value, [] { return "an output's name, as the compositor gives it"; },
     [](HostOptions& o, const char* v) {
         o.wayland = true;
         return setPath(o.output, v);
     }},
    {"--preview", nullptr, "[WxH]", "run in a small window (default 320x240)", Takes::optionalValue,
     [] { return sizeValue; },
     [](HostOptions& o, const char* v) {
         o.fullscreen = false;
         o.width = previewWidth;
         o.height = previewHeight;
         return !v || parseSize(v, o.width, o.height);
     }},
    {"--window-id", "-window-id", "ID", "draw into this X window (default: XSCREENSAVER_WINDOW, if set)",
     Takes::value, [] { return "an X window id, decimal or 0x and hex digits"; },
     [](HostOptions& o, const char* v) { return parseWindowId(v, o.windowId); }},
    // How saver daemons and lockers start every hack.
    {"--root", "-root", nullptr, "draw into XSCREENSAVER_WINDOW if set, else the root window", Takes::nothing,
     nullptr, [](HostOptions& o, const char*) { return turnOn(o.root); }},
    {"--seconds", nullptr, "S", "end after S seconds (default: Escape or closing the window)",
     Takes::value, [] { return secondsValue; },
     [](HostOptions& o, const char* v) { return parseSeconds(v, o.seconds); }},
    {"--headless", nullptr, nullptr, "render off screen and write each frame as a PNG", Takes::nothing,
     nullptr, [](HostOptions& o, const char*) { return turnOn(o.headless); }},
    {"--frames", nullptr, "N", "headless: frames to render, 1 to 1000000 (default 300)", Takes::value,
     [] { return "a whole number from 1 to 1000000"; },
     [](HostOptions& o, const char* v) { return parseInt(v, 1, mostFrames, o.frames); }},
    {"--frame-time", nullptr, "S", "headless: seconds each frame reports (default 1/60)",
     Takes::value, [] { return secondsValue; },
     [](HostOptions& o, const char* v) { return parseSeconds(v, o.frameTime); }},
    {"--out", nullptr, "DIR", "headless: folder for frame_NNNN.png (default out/frames)", Takes::value,
     [] { return pathValue; }, [](HostOptions& o, const char* v) { return setPath(o.outDir, v); }},
    {"--video", nullptr, "FILE", "headless: also encode the frames with ffmpeg", Takes::value,
     [] { return pathValue; }, [](HostOptions& o, const char* v) { return setPath(o.videoPath, v); }},
    {"--setting", nullptr, "NAME=VALUE", "store a module setting before the run (repeatable)",
     Takes::value, settingExpected, [](HostOptions& o, const char* v) { return addSetting(o.settings, v); }},
    {"--run-setting", nullptr, "NAME=VALUE", "use a module setting for this run only (repeatable)",
     Takes::value, settingExpected, [](HostOptions& o, const char* v) { return addSetting(o.runSettings, v); }},
    {"--desktop-image", nullptr, "FILE", "burn this PNG or JPEG picture instead of the desktop",
     Takes::value, [] { return pathValue; },
     [](HostOptions& o, const char* v) { return setPath(o.desktopImage, v); }},
    {"--paint-desktop", nullptr, nullptr, "paint the built-in desktop picture on the screen and exit",
     Takes::nothing, nullptr, [](HostOptions& o, const char*) { return turnOn(o.paintDesktop); }},
    {"--configure", nullptr, nullptr, "open the module's settings dialog and exit", Takes::nothing, nullptr,
     [](HostOptions& o, const char*) { return turnOn(o.configure); }},
    {"--add-to-xscreensaver", nullptr, nullptr, "add Pyrelume to the programs in ~/.xscreensaver and exit",
     Takes::nothing, nullptr, [](HostOptions& o, const char*) { return turnOn(o.addToXScreenSaver); }},
    {"--help", "-h", nullptr, "show this text", Takes::nothing, nullptr,
     [](HostOptions& o, const char*) { return turnOn(o.help); }},
};

const HostOption* findHostOption(const std::string& spelling) {
    for (const HostOption& option : hostOptions) {
        if (spelling == option.name || (option.alias && spelling == option.alias)) return &option;
    }
    return nullptr;
}

// Walks the arguments; an option's value is the next argument, unless there
// is none or it is itself an option: "--out --headless" lacks a folder, it
// does not write frames into one called "--headless".
class ArgumentReader {
public:
    ArgumentReader(int argc, char** argv) : count(argc), arguments(argv) {}

    bool done() const { return next >= count; }
    std::string option() { return arguments[next++]; }

    const char* value() {
        if (next >= count || std::strncmp(arguments[next], "--", 2) == 0) return nullptr;
        return arguments[next++];
    }

private:
    int count;
    char** arguments;
    int next = 1;
};

}  // namespace

bool parseWindowId(const char* text, unsigned long& id) {
    // X resource ids have their top three bits clear.
    constexpr unsigned long largestId = 0x1fffffff;
    const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* digits = hex ? text + 2 : text;
    unsigned long value = 0;
    if (!*digits) return false;
    for (const char* p = digits; *p; ++p) {
        int digit = -1;
        if (*p >= '0' && *p <= '9') digit = *p - '0';
        if (hex && *p >= 'a' && *p <= 'f') digit = *p - 'a' + 10;
        if (hex && *p >= 'A' && *p <= 'F') digit = *p - 'A' + 10;
        if (digit < 0) return false;
        value = value * (hex ? 16u : 10u) + static_cast<unsigned long>(digit);
        if (value > largestId) return false;
    }
    if (value == 0) return false;
    id = value;
    return true;
}

std::string showEscaped(const std::string& text) {
    std::string shown;
    const auto at = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    for (size_t i = 0; i < text.size();) {
        const unsigned char byte = at(i);
        // A whole UTF-8 sequence stays as it is, unless it is a C1 control.
        size_t length = 1;
        if (byte >= 0xc2 && byte <= 0xf4) length = byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : 2;
        for (size_t k = 1; k < length; ++k) {
            if (i + k >= text.size() || (at(i + k) & 0xc0) != 0x80) length = 0;
        }
        char escaped[8];
        if (length > 1 && !(byte == 0xc2 && at(i + 1) <= 0x9f)) {
            shown.append(text, i, length);
            i += length;
            continue;
        }
        if (length == 2) {
            std::snprintf(escaped, sizeof escaped, "\\u%04x", at(i + 1));
            i += 2;
        } else if (byte < 0x20 || byte >= 0x7f) {
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            ++i;
        } else {
            escaped[0] = static_cast<char>(byte);
            escaped[1] = byte == '\\' ? '\\' : '\0';
            escaped[2] = '\0';
            ++i;
        }
        shown += escaped;
    }
    return shown;
}

const char* hostUsage() {
    // The option column is 20 wide; a longer usage is set off by two spaces.
    constexpr size_t column = 20;
    static const std::string usage = [] {
        std::string text = "usage: pyrelume-host [options]\n";
        for (const HostOption& option : hostOptions) {
            const std::string shown = option.valueName ? std::string(option.name) + " " + option.valueName
                                                       : std::string(option.name);
            const size_t gap = shown.size() > column ? 2 : column + 1 - shown.size();
            text += "  " + shown + std::string(gap, ' ');
            for (const char* ch = option.help; *ch; ++ch) {
                text += *ch;
                if (*ch == '\n') text += std::string(column + 3, ' ');
            }
            text += '\n';
        }
        return text;
    }();
    return usage.c_str();
}

void listHostOptions(std::FILE* out) {
    for (const HostOption& option : hostOptions) {
        std::fprintf(out, "%s\n", option.name);
        if (option.alias) std::fprintf(out, "%s\n", option.alias);
    }
}

bool parseHostOptions(int argc, char** argv, HostOptions& options, std::string& message) {
    ArgumentReader reader(argc, argv);
    while (!reader.done()) {
        const std::string spelling = reader.option();
        const HostOption* option = findHostOption(spelling);
        if (!option) {
            message = "unknown option " + showEscaped(spelling) + " (see --help)";
            return false;
        }
        const char* value = option->takes == Takes::nothing ? nullptr : reader.value();
        const bool ok = (value || option->takes != Takes::value) && option->apply(options, value);
        if (!ok) {
            message = spelling + (value ? " takes " : " needs ") + option->expected() +
                      (value ? ", not '" + showEscaped(value) + "'" : std::string());
            return false;
        }
    }
    if ((options.windowId || options.root) && (options.headless || !options.fullscreen)) {
        message = std::string(options.root ? "--root" : "--window-id") +
                  " draws into a given window, not with --headless, --window or --preview";
        return false;
    }
    return true;
}
