// The picture that stands in for the desktop: named to the module's
// platform layer through the environment before the module loads, and
// decoded here first, so that a file that cannot be used is reported. The
// module borrows this decoded picture rather than decoding the file again.
#include "host/host_system.h"

#include <cstdlib>
#include <string>
#include <type_traits>

#include "host/posix/decoded_picture.h"
#include "platform/desktop_handoff.h"

namespace {

// The picture the host decoded, kept for the module until the process ends.
struct DecodedPicture {
    std::string path;
    const RgbPicture* picture = nullptr;  // null when the file cannot be used
};

DecodedPicture decoded;

}  // namespace

// Found by the module's platform layer at run time (see desktop_handoff.h).
extern "C" __attribute__((visibility("default"))) bool pyrelumeLentDesktopPicture(
    const char* path, const RgbPicture** picture) {
    if (decoded.path.empty() || !path || decoded.path != path) return false;
    *picture = decoded.picture;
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
    decoded.path = path;
    decoded.picture = decodeDesktopPicture(path);
    return decoded.picture != nullptr;
}
