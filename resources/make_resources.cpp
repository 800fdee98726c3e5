// Makes the module's resources: the three bitmaps, drawn by our own code,
// and the resource script that names them.
//   make_resources <TrueType font> <output folder>
#include <cstdio>
#include <string>

#include "resources/font_raster.h"
#include "resources/pictures.h"
#include "resources/resource_ids.h"
#include "resources/resource_script.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_resources <TrueType font> <output folder>\n");
        return 2;
    }
    FontRaster font;
    if (!font.open(argv[1])) return 1;
    const std::string folder = std::string(argv[2]) + "/";

    struct Drawing {
        const BitmapResource& bitmap;
        Picture (*draw)(FontRaster&);
    };
    const Drawing drawings[] = {
        {titleBitmap, drawTitle}, {glyphStripBitmap, drawGlyphStrip}, {bannerBitmap, drawBanner}};
    for (const Drawing& drawing : drawings) {
        const std::string path = folder + drawing.bitmap.file;
        if (!writeBmp(drawing.draw(font), path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    const std::string script = folder + resourceScriptFile;
    if (!writeResourceScript(script)) {
        std::fprintf(stderr, "cannot write %s\n", script.c_str());
        return 1;
    }
    return 0;
}
