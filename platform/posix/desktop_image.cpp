#include "platform/posix/desktop_image.h"

#include <cstdlib>

namespace {

struct LoadedPicture {
    bool tried = false;
    bool usable = false;
    RgbPicture picture;  // freed when the library is unloaded
};

LoadedPicture loaded;

const char* picturePath() { return std::getenv(desktopImageVariable); }

}  // namespace

bool desktopFromPicture() {
    const char* path = picturePath();
    return path && *path;
}

const RgbPicture* desktopPicture() {
    if (!desktopFromPicture()) return nullptr;
    if (!loaded.tried) {
        loaded.tried = true;
        // Nothing is reported from here: the host has checked the file and
        // said what was wrong with it; a failed capture leaves white.
        PictureProblem ignored;
        loaded.usable = readPictureFile(picturePath(), loaded.picture, ignored);
    }
    return loaded.usable ? &loaded.picture : nullptr;
}

BOOL desktopPictureRect(LPRECT rect) {
    const RgbPicture* picture = desktopPicture();
    if (!picture || !rect) return FALSE;
    *rect = RECT{0, 0, picture->width, picture->height};
    return TRUE;
}
