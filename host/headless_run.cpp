#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <GLFW/glfw3.h>

#include "host/gl_window.h"
#include "host/host_runs.h"
#include "host/module_driver.h"
#include "host/png_writer.h"
#include "host/video_writer.h"

namespace {

bool makeFolders(const std::string& path) {
    for (size_t slash = 1; slash <= path.size(); ++slash) {
        if (slash != path.size() && path[slash] != '/') continue;
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// Enough digits for the last frame's number, at least four.
std::string framePattern(const std::string& folder, int frames) {
    int digits = 4;
    for (int limit = 10000; frames > limit && digits < 9; limit *= 10) ++digits;
    return folder + "/frame_%0" + std::to_string(digits) + "d.png";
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

int RunHeadless(const ModuleExports& module, const HostOptions& options) {
    if (!makeFolders(options.outDir)) {
        std::fprintf(stderr, "pyrelume-host: cannot make %s\n", options.outDir.c_str());
        return 1;
    }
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

    const std::string pattern = framePattern(options.outDir, options.frames);
    std::vector<uint8_t> rgba(static_cast<size_t>(host.width) * host.height * 4u);
    std::vector<uint8_t> rgb(static_cast<size_t>(host.width) * host.height * 3u);
    int status = 0;
    for (int frame = 0; frame < options.frames; ++frame) {
        glViewport(0, 0, host.width, host.height);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        RunModuleFrame(module, options.frameTime);
        readFrame(host.width, host.height, rgba, rgb);
        char path[4096];
        std::snprintf(path, sizeof path, pattern.c_str(), frame);
        if (!WritePng(path, host.width, host.height, rgb.data())) {
            std::fprintf(stderr, "pyrelume-host: cannot write %s\n", path);
            status = 1;
            break;
        }
        glfwSwapBuffers(host.window);
    }
    module.EndStuff();
    CloseHostWindow(host);
    if (status != 0) return status;

    std::printf("frames: %s (%d of %dx%d)\n", pattern.c_str(), options.frames, host.width,
                host.height);
    if (!options.videoPath.empty()) {
        std::string message;
        const double rate = options.frameTime > 0.0 ? 1.0 / options.frameTime : 60.0;
        if (EncodeVideo(pattern, rate, options.videoPath, message)) {
            std::printf("video: %s\n", options.videoPath.c_str());
        } else {
            std::fprintf(stderr, "pyrelume-host: %s\n", message.c_str());
        }
    }
    return 0;
}
