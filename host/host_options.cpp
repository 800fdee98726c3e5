#include "host/host_options.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "settings/settings_key.h"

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
    bool known = false;
    for (const char* name : settingNames::all) known = known || setting.name == name;
    return known && parseInt(equals + 1, INT32_MIN, INT32_MAX, setting.value);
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

// The size of a preview when none is given, as saver settings panels show it.
constexpr int previewWidth = 320;
constexpr int previewHeight = 240;

}  // namespace

bool ParseWindowId(const char* text, unsigned long& id) {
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

std::string ShowEscaped(const std::string& text) {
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

const char* HostUsage() {
    return "usage: pyrelume-host [options]\n"
           "  --module PATH        display module to load (default: " PYRELUME_MODULE_FILE
           " beside the host,\n"
           "                       else the installed one)\n"
           "  --window WxH         run in a window of this size (default: full screen)\n"
           "  --fullscreen         run full screen: one fire per monitor\n"
           "  --preview [WxH]      run in a small window (default 320x240)\n"
           "  --window-id ID       draw into this X window (default: XSCREENSAVER_WINDOW, if set)\n"
           "  --root               draw into XSCREENSAVER_WINDOW if set, else the root window\n"
           "  --seconds S          end after S seconds (default: Escape or closing the window)\n"
           "  --headless           render off screen and write each frame as a PNG\n"
           "  --frames N           headless: frames to render, 1 to 1000000 (default 300)\n"
           "  --frame-time S       headless: seconds each frame reports (default 1/60)\n"
           "  --out DIR            headless: folder for frame_NNNN.png (default out/frames)\n"
           "  --video FILE         headless: also encode the frames with ffmpeg\n"
           "  --setting NAME=VALUE store a module setting before the run (repeatable)\n"
           "  --run-setting NAME=VALUE  use a module setting for this run only (repeatable)\n"
           "  --desktop-image FILE burn this PNG or JPEG picture instead of the desktop\n"
           "  --paint-desktop      paint the built-in desktop picture on the screen and exit\n"
           "  --configure          open the module's settings dialog and exit\n"
           "  --help               show this text\n";
}

bool ParseHostOptions(int argc, char** argv, HostOptions& options, std::string& message) {
    ArgumentReader reader(argc, argv);
    while (!reader.done()) {
        const std::string option = reader.option();
        const char* expected = nullptr;  // what a bad value should have been
        const char* value = nullptr;
        bool ok = true;
        if (option == "--fullscreen") {
            options.fullscreen = true;
        } else if (option == "--headless") {
            options.headless = true;
        } else if (option == "--paint-desktop") {
            options.paintDesktop = true;
        } else if (option == "--configure") {
            options.configure = true;
        } else if (option == "--help" || option == "-h") {
            options.help = true;
        } else if (option == "--module" || option == "--out" || option == "--video" ||
                   option == "--desktop-image") {
            expected = "a path";
            value = reader.value();
            ok = value && *value;
            if (ok) {
                std::string& target = option == "--module"  ? options.modulePath
                                      : option == "--out"   ? options.outDir
                                      : option == "--video" ? options.videoPath
                                                            : options.desktopImage;
                target = value;
            }
        } else if (option == "--window") {
            expected = "a size WIDTHxHEIGHT, each from 1 to 16384";
            value = reader.value();
            ok = value && parseSize(value, options.width, options.height);
            options.fullscreen = false;
        } else if (option == "--preview") {
            // The size is optional.
            expected = "a size WIDTHxHEIGHT, each from 1 to 16384";
            value = reader.value();
            options.fullscreen = false;
            options.width = previewWidth;
            options.height = previewHeight;
            ok = !value || parseSize(value, options.width, options.height);
        } else if (option == "--root" || option == "-root") {
            // How saver daemons and lockers start every hack.
            options.root = true;
        } else if (option == "--window-id" || option == "-window-id") {
            expected = "an X window id, decimal or 0x and hex digits";
            value = reader.value();
            ok = value && ParseWindowId(value, options.windowId);
        } else if (option == "--seconds" || option == "--frame-time") {
            expected = "a number of seconds above 0";
            value = reader.value();
            ok = value && parseSeconds(value, option == "--seconds" ? options.seconds
                                                                    : options.frameTime);
        } else if (option == "--frames") {
            expected = "a whole number from 1 to 1000000";
            value = reader.value();
            ok = value && parseInt(value, 1, mostFrames, options.frames);
        } else if (option == "--setting" || option == "--run-setting") {
            expected = "NAME=VALUE: FireRes, BurnStyle, Colours, BurnSpeed, BurnDelay or LimitFPS "
                       "and a 32-bit whole number";
            value = reader.value();
            HostSetting setting;
            ok = value && parseSetting(value, setting);
            if (ok) (option == "--setting" ? options.settings : options.runSettings).push_back(setting);
        } else {
            message = "unknown option " + ShowEscaped(option) + " (see --help)";
            return false;
        }
        if (!ok) {
            message = option + (value ? " takes " : " needs ") + expected +
                      (value ? ", not '" + ShowEscaped(value) + "'" : std::string());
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
