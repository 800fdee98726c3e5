// Runs off screen: a hidden window's back buffer, read after every frame
// into a PNG file, with a fixed frame time; then, if asked, a video of them.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "host/exit_status.h"
#include "host/frame_loop.h"
#include "host/gl_window.h"
#include "host/host_runs.h"
#include "host/host_system.h"
#include "host/module_driver.h"
#include "platform/gl_api.h"

namespace {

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

bool prepareOutputFolder(const std::string& folder, std::string& message) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder, error)) {
        message = "cannot create the output folder " + folder;
        return false;
    }
    // A folder can exist and still refuse files (read-only, full, or its
    // permissions): find out before the first frame, not after the setup.
    if (canWriteInto(folder)) return true;
    message = "cannot write into the output folder " + folder;
    return false;
}

int runHeadless(const ModuleExports& module, const HostOptions& options) {
    HostWindow host;
    if (!openHostWindow(options.width, options.height, host)) {
        std::fprintf(stderr, "pyrelume-host: cannot make an off-screen OpenGL context\n");
        return exitFailure;
    }
    glViewport(0, 0, host.width, host.height);
    if (!startModule(module, host.width, host.height, nativeWindowHandle(host))) {
        closeHostWindow(host);
        return exitFailure;
    }
    // Every frame written is whole: no watcher ends the process mid-file.
    stopWatching();

    const int digits = frameDigits(options.frames);
    std::vector<uint8_t> rgba(static_cast<size_t>(host.width) * host.height * 4u);
    std::vector<uint8_t> rgb(static_cast<size_t>(host.width) * host.height * 3u);
    int written = 0;
    const int status = runFrames({options.frameTime, 0.0, options.frames}, [&](double frameSeconds) {
        glViewport(0, 0, host.width, host.height);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        runModuleFrame(module, frameSeconds);
        readFrame(host.width, host.height, rgba, rgb);
        const std::string path = framePath(options.outDir, written, digits);
        if (!writePng(path, host.width, host.height, rgb.data())) {
            std::fprintf(stderr, "pyrelume-host: cannot write %s (%s); the %d frames before it are whole\n",
                         path.c_str(), std::strerror(errno), written);
            return FrameOutcome::failed;
        }
        ++written;
        swapHostBuffers(host);
        return FrameOutcome::drawn;
    });
    module.EndStuff();
    closeHostWindow(host);
    if (status != exitSuccess || written == 0) return status;

    std::printf("frames: %s (%d of %dx%d)\n", framePath(options.outDir, 0, digits).c_str(), written,
                host.width, host.height);
    // A run stopped early has its frames; a video waits for all of them.
    if (options.videoPath.empty() || written < options.frames) return exitSuccess;
    std::string message;
    if (!encodeVideo(options.outDir, digits, 1.0 / options.frameTime, options.videoPath, message)) {
        // The frames are written; only the video is missing.
        std::fprintf(stderr, "pyrelume-host: %s\n", message.c_str());
        return exitFailure;
    }
    std::printf("video: %s\n", options.videoPath.c_str());
    return exitSuccess;
}
