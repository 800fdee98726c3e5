// The picture that stands in for the desktop: named to the module's
// platform layer through the environment before the module loads, and
// decoded here first, so that a file that cannot be used is reported. The
// module borrows this decoded picture rather than decoding the file again.
#include "host/host_system.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

#include "platform/desktop_handoff.h"
#include "platform/posix/picture/picture_file.h"

namespace {

// The picture the host decoded, kept for the module until the process ends.
struct DecodedPicture {
    std::string path;
    bool usable = false;
    RgbPicture picture;
};

DecodedPicture decoded;

}  // namespace

// Found by the module's platform layer at run time (see desktop_handoff.h).
extern "C" __attribute__((visibility("default"))) bool pyrelumeLentDesktopPicture(
    const char* path, const RgbPicture** picture) {
    if (decoded.path.empty() || !path || decoded.path != path) return false;
    *picture = decoded.usable ? &decoded.picture : nullptr;
    return true;
}
static_assert(std::is_same<LentPicture, decltype(&pyrelumeLentDesktopPicture)>::value,
              "the module calls the function by this type");

bool prepareDesktopPicture(const HostOptions& options) {
    if (!options.desktopImage.empty()) {
        setenv(desktopImageVariable, options.desktopImage.c_str(), 1);
    }
    const char* path = std::getenv(desktopImageVariable);
    if (!path || !*path) return true;
    PictureProblem problem;
    decoded.path = path;
    decoded.usable = readPictureFile(path, decoded.picture, problem);
    if (decoded.usable) return true;
    std::fprintf(stderr, "pyrelume-host: desktop image %s %s; burning a white background\n",
                 showEscaped(path).c_str(), problem.text);
    return false;
}
