/*
 * Passes the picture on through one environment variable: the option overwrites it, then whatever
 * it names is checked.
 */
#include "host/desktop_picture.h"

#include <cstdio>
#include <cstdlib>

#include "platform/posix/desktop_image.h"

bool PrepareDesktopPicture(const HostOptions& options) {
    if (!options.desktopImage.empty()) {
        setenv(desktopImageVariable, options.desktopImage.c_str(), 1);
    }
    const char* path = std::getenv(desktopImageVariable);
    // Unset and empty both mean that no picture was asked for, which is no failure.
    if (!path || !*path) return true;
    PictureProblem problem;
    if (checkPictureFile(path, problem)) return true;
    std::fprintf(stderr, "pyrelume-host: desktop image %s %s; burning a white background\n", path,
                 problem.text);
    return false;
}
