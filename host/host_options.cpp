#include "host/host_options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool parseInt(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < low || parsed > high) return false;
    value = static_cast<int>(parsed);
    return true;
}

bool parseSeconds(const char* text, double& value) {
    char* end = nullptr;
    const double parsed = std::strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(parsed) || parsed < 0.0) return false;
    value = parsed;
    return true;
}

bool parseSize(const char* text, int& width, int& height) {
    int w = 0;
    int h = 0;
    char tail = 0;
    if (std::sscanf(text, "%dx%d%c", &w, &h, &tail) != 2) return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

bool parseSetting(const char* text, HostSetting& setting) {
    const char* equals = std::strchr(text, '=');
    if (!equals || equals == text) return false;
    setting.name.assign(text, equals);
    for (char ch : setting.name) {
        if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'))) return false;
    }
    return parseInt(equals + 1, -2147483647 - 1, 2147483647, setting.value);
}

}  // namespace

const char* HostUsage() {
    return "usage: pyrelume-host [options]\n"
           "  --module PATH        display module to load (default: pyrelume.so beside the host)\n"
           "  --window WxH         run in a window of this size (default: full screen)\n"
           "  --fullscreen         run full screen\n"
           "  --seconds S          end after S seconds (default: Escape or closing the window)\n"
           "  --headless           render off screen and write each frame as a PNG\n"
           "  --frames N           headless: frames to render (default 300)\n"
           "  --frame-time S       headless: seconds each frame reports (default 1/60)\n"
           "  --out DIR            headless: folder for frame_NNNN.png (default out/frames)\n"
           "  --video FILE         headless: also encode the frames with ffmpeg\n"
           "  --setting NAME=VALUE store a module setting before the run (repeatable)\n"
           "  --paint-desktop      paint the built-in desktop picture on the screen and exit\n"
           "  --help               show this text\n";
}

bool ParseHostOptions(int argc, char** argv, HostOptions& options, std::string& message) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        const char* value = hasValue ? argv[i + 1] : "";
        bool ok = true;
        bool usedValue = true;
        if (option == "--module") {
            options.modulePath = value;
            ok = hasValue && *value;
        } else if (option == "--window") {
            ok = parseSize(value, options.width, options.height);
            options.fullscreen = false;
        } else if (option == "--fullscreen") {
            options.fullscreen = true;
            usedValue = false;
        } else if (option == "--seconds") {
            ok = parseSeconds(value, options.seconds);
        } else if (option == "--headless") {
            options.headless = true;
            usedValue = false;
        } else if (option == "--frames") {
            ok = parseInt(value, 1, 1000000, options.frames);
        } else if (option == "--frame-time") {
            ok = parseSeconds(value, options.frameTime);
        } else if (option == "--out") {
            options.outDir = value;
            ok = hasValue && *value;
        } else if (option == "--video") {
            options.videoPath = value;
            ok = hasValue && *value;
        } else if (option == "--setting") {
            HostSetting setting;
            ok = parseSetting(value, setting);
            if (ok) options.settings.push_back(setting);
        } else if (option == "--paint-desktop") {
            options.paintDesktop = true;
            usedValue = false;
        } else if (option == "--help" || option == "-h") {
            options.help = true;
            usedValue = false;
        } else {
            message = "unknown option " + option;
            return false;
        }
        if (usedValue && !hasValue) ok = false;
        if (!ok) {
            message = "bad or missing value for " + option;
            return false;
        }
        if (usedValue) ++i;
    }
    return true;
}
