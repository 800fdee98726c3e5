#include "platform/posix/desktop_image.h"

#include <dlfcn.h>

#include <cstdlib>

namespace {

struct LoadedPicture {
    bool tried = false;
    const RgbPicture* usable = nullptr;  // the host's, or ours below
    RgbPicture picture;                  // freed when the library is unloaded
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
        const auto lent = reinterpret_cast<LentPicture>(dlsym(RTLD_DEFAULT, lentPictureFunction));
        if (lent && lent(picturePath(), &loaded.usable)) return loaded.usable;
        // Nothing is reported from here: the host has checked the file and
        // said what was wrong with it; a failed capture leaves white.
        PictureProblem ignored;
        if (readPictureFile(picturePath(), loaded.picture, ignored)) {
            loaded.usable = &loaded.picture;
        }
    }
    return loaded.usable;
}

BOOL desktopPictureRect(LPRECT rect) {
    const RgbPicture* picture = desktopPicture();
    if (!picture || !rect) return FALSE;
    *rect = RECT{0, 0, picture->width, picture->height};
    return TRUE;
}
