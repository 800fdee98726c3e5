#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef _WIN32
#include <filesystem>
#else
#include <unistd.h>

#include "platform/posix/file_system.h"
#endif

#include "host/gl_window.h"
#include "host/host_runs.h"
#include "host/module_driver.h"
#include "host/png_writer.h"
#include "host/stop_signals.h"
#include "host/video_writer.h"
#include "platform/gl_api.h"

namespace {

#ifdef _WIN32
bool makeOutputFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return !error && std::filesystem::is_directory(folder, error);
}

bool canWriteInto(const std::string& folder) {
    char probe[MAX_PATH];
    if (GetTempFileNameA(folder.c_str(), "pyr", 0, probe) == 0) return false;
    DeleteFileA(probe);
    return true;
}
#else
bool makeOutputFolder(const std::string& folder) { return makeFolders(folder, 0755, false); }

bool canWriteInto(const std::string& folder) {
    std::string probe = folder + "/.pyrelume-probe-XXXXXX";
    const int fd = mkstemp(&probe[0]);
    const bool writable = fd >= 0 && write(fd, "", 1) == 1;
    if (fd >= 0) {
        close(fd);
        unlink(probe.c_str());
    }
    return writable;
}
#endif

// Enough digits for the last frame's number, at least four.
int frameDigits(int frames) {
    int digits = 4;
    for (int limit = 10000; frames > limit && digits < 9; limit *= 10) ++digits;
    return digits;
}

// The folder is a name, never a format: a '%' in it is just a character.
std::string framePath(const std::string& folder, int frame, int digits) {
    std::string number = std::to_string(frame);
    if (static_cast<int>(number.size()) < digits) number.insert(0, digits - number.size(), '0');
    return folder + "/frame_" + number + ".png";
}

// The back buffer as RGB rows, the top row first.
void readFrame(int width, int height, std::vector<uint8_t>& rgba, std::vector<uint8_t>& rgb) {
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = &rgba[static_cast<size_t>(height - 1 - y) * width * 4u];
        uint8_t* out = &rgb[static_cast<size_t>(y) * width * 3u];
        for (int x = 0; x < width; ++x, in += 4, out += 3) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
    }
}

}  // namespace

bool PrepareOutputFolder(const std::string& folder, std::string& message) {
    if (!makeOutputFolder(folder)) {
        message = "cannot create the output folder " + folder;
        return false;
    }
    // A folder can exist and still refuse files (read-only, full, or its
    // permissions): find out before the first frame, not after the setup.
    if (canWriteInto(folder)) return true;
    message = "cannot write into the output folder " + folder;
    return false;
}

int RunHeadless(const ModuleExports& module, const HostOptions& options) {
    HostWindow host;
    if (!OpenHostWindow(options.width, options.height, host)) {
        std::fprintf(stderr, "pyrelume-host: cannot make an off-screen OpenGL context\n");
        return 1;
    }
    glViewport(0, 0, host.width, host.height);
    if (!StartModule(module, host.width, host.height, NativeWindowHandle(host))) {
        CloseHostWindow(host);
        return 1;
    }
    // Every frame written is whole: no watcher ends the process mid-file.
    StopWatching();

    const int digits = frameDigits(options.frames);
    std::vector<uint8_t> rgba(static_cast<size_t>(host.width) * host.height * 4u);
    std::vector<uint8_t> rgb(static_cast<size_t>(host.width) * host.height * 3u);
    int status = 0;
    for (int frame = 0; frame < options.frames; ++frame) {
        glViewport(0, 0, host.width, host.height);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        RunModuleFrame(module, options.frameTime);
        readFrame(host.width, host.height, rgba, rgb);
        const std::string path = framePath(options.outDir, frame, digits);
        if (!WritePng(path, host.width, host.height, rgb.data())) {
            std::fprintf(stderr, "pyrelume-host: cannot write %s\n", path.c_str());
            status = 1;
            break;
        }
        SwapHostBuffers(host);
        if (WindowSystemLost()) EndForLostDisplay();
    }
    module.EndStuff();
    CloseHostWindow(host);
    if (status != 0) return status;

    std::printf("frames: %s (%d of %dx%d)\n", framePath(options.outDir, 0, digits).c_str(),
                options.frames, host.width, host.height);
    if (options.videoPath.empty()) return 0;
    std::string message;
    if (!EncodeVideo(options.outDir, digits, 1.0 / options.frameTime, options.videoPath, message)) {
        // The frames are written; only the video is missing.
        std::fprintf(stderr, "pyrelume-host: %s\n", message.c_str());
        return 1;
    }
    std::printf("video: %s\n", options.videoPath.c_str());
    return 0;
}
