/*
 * Runs ffmpeg as a child process on a pattern of numbered frames and blocks until it ends; success
 * means that it exited with status 0.
 */
#include "host/video_writer.h"

#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

bool EncodeVideo(const std::string& pattern, double framesPerSecond, const std::string& videoPath,
                 std::string& message) {
    char rate[32];
    // Six significant digits at most: 30 gives "30" and 29.97003 gives "29.97".
    std::snprintf(rate, sizeof rate, "%.6g", framesPerSecond);
    // Started directly with an argument vector: no shell sees the paths.
    std::vector<std::string> arguments = {"ffmpeg",  "-y",      "-loglevel", "error",
                                          "-framerate", rate,   "-i",        pattern,
                                          "-pix_fmt", "yuv420p", videoPath};
    // These pointers lead into the strings of arguments, which must stay unchanged until the
    // spawn; the null pointer marks the end of the list.
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(&argument[0]);
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0) {
        message = "ffmpeg is not installed; no video written";
        return false;
    }
    int status = 0;
    // WEXITSTATUS means something only after a normal exit, so WIFEXITED is asked first; a child
    // killed by a signal counts as a failure.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        message = "ffmpeg failed; no video written";
        return false;
    }
    return true;
}
