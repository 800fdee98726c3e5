#include "host/posix/decoded_picture.h"

#include <cstdio>

#include "host/host_options.h"
#include "platform/posix/picture/picture_file.h"

const RgbPicture* decodeDesktopPicture(const std::string& path) {
    static RgbPicture picture;
    PictureProblem problem;
    if (readPictureFile(path.c_str(), picture, problem)) {
        // Not the live screen: the run says what it burns, in one line.
        std::fprintf(stderr, "pyrelume-host: desktop picture from the file %s\n", showEscaped(path).c_str());
        return &picture;
    }
    std::fprintf(stderr, "pyrelume-host: desktop image %s %s; burning a white background\n",
                 showEscaped(path).c_str(), problem.text);
    return nullptr;
}
