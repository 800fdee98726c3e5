// Encodes the numbered PNG frames of one folder into a video with ffmpeg.
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "host/host_system.h"
#include "host/x11/argument_vector.h"

extern char** environ;

namespace {

// ffmpeg reads "name:" at the front of a path as a protocol and "-" as an
// option; an absolute path is neither.
std::string absolutePath(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    std::vector<char> cwd(4096);
    if (!getcwd(cwd.data(), cwd.size())) return "./" + path;
    return std::string(cwd.data()) + "/" + path;
}

// The input pattern is a format to ffmpeg: the folder's own '%' must be
// doubled to stay a plain character.
std::string framePattern(const std::string& folder, int digits) {
    std::string pattern;
    for (char ch : absolutePath(folder)) {
        pattern += ch;
        if (ch == '%') pattern += '%';
    }
    return pattern + "/frame_%0" + std::to_string(digits) + "d.png";
}

}  // namespace

bool encodeVideo(const std::string& folder, int digits, double framesPerSecond,
                 const std::string& videoPath, std::string& message) {
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.6g", framesPerSecond);
    // Started directly with an argument vector: no shell sees the paths.
    std::vector<std::string> arguments = {
        "ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-framerate", rate,
        "-f", "image2", "-start_number", "0", "-i", framePattern(folder, digits),
        // The usual encoders want even sides: pad an odd one by a pixel.
        "-vf", "pad=ceil(iw/2)*2:ceil(ih/2)*2", "-pix_fmt", "yuv420p", absolutePath(videoPath)};
    std::vector<char*> argv = argumentVector(arguments);
    pid_t child = 0;
    if (posix_spawnp(&child, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0) {
        message = "ffmpeg is not installed; no video written";
        return false;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        message = "ffmpeg failed; no video written to " + videoPath;
        return false;
    }
    return true;
}
