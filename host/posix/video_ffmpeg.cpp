// Encodes the numbered PNG frames of one folder into a video with ffmpeg,
// under a temporary name (ending as the video's, which tells ffmpeg the
// format) that is renamed once ffmpeg succeeds: a failed or stopped video
// leaves no file behind.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "host/host_system.h"
#include "host/posix/argument_vector.h"
#include "platform/posix/file_system.h"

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

// Runs ffmpeg to the end; its exit status, or -1 when it did not exit.
int runFfmpeg(std::vector<std::string>& arguments) {
    std::vector<char*> argv = argumentVector(arguments);
    // What the host ignores (SIGPIPE) or holds back is not ffmpeg's business.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigset_t defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    const bool started = posix_spawnp(&child, "ffmpeg", nullptr, &attributes, argv.data(), environ) == 0;
    posix_spawnattr_destroy(&attributes);
    if (!started) return -2;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool encodeVideo(const std::string& folder, int digits, double framesPerSecond,
                 const std::string& videoPath, std::string& message) {
    const std::string video = absolutePath(videoPath);
    const size_t nameStart = video.find_last_of('/') + 1;
    const size_t dot = video.find_last_of('.');
    const size_t suffix = dot == std::string::npos || dot < nameStart ? 0 : video.size() - dot;
    std::string temporary;
    const int fd = makeTemporaryBeside(video, suffix, temporary);
    if (fd < 0) {
        message = "no video written to " + videoPath + ": its folder takes no new file";
        return false;
    }
    close(fd);
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.6g", framesPerSecond);
    // Started directly with an argument vector: no shell sees the paths.
    std::vector<std::string> arguments = {
        "ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-framerate", rate,
        "-f", "image2", "-start_number", "0", "-i", framePattern(folder, digits),
        // The usual encoders want even sides: pad an odd one by a pixel.
        "-vf", "pad=ceil(iw/2)*2:ceil(ih/2)*2", "-pix_fmt", "yuv420p", temporary};
    const int status = runFfmpeg(arguments);
    if (status == 0 && std::rename(temporary.c_str(), video.c_str()) == 0) return true;
    unlink(temporary.c_str());
    message = status == -2 ? "ffmpeg is not installed; no video written"
                           : "ffmpeg failed; no video written to " + videoPath + " (the frames are kept)";
    return false;
}
