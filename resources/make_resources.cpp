// Makes the module's resources: the three bitmaps, drawn by our own code,
// and the resource script that names them; and the screen saver's icon and
// script, and the installer's defines.
//   make_resources <TrueType font> <output folder>
#include <cstdio>
#include <fstream>
#include <string>

#include "resources/font_raster.h"
#include "resources/pictures.h"
#include "resources/product.h"
#include "resources/resource_ids.h"
#include "resources/resource_script.h"

namespace {

// The Linux module has no resource section: the bitmaps its code loads go
// into it as rows of pixels ready to show, top-down, each 0x00RRGGBB, the
// very pictures the Windows script names as files.
bool writeModuleBitmaps(const std::string& folder, const BitmapResource* const* bitmaps,
                        const Picture* const* pictures, size_t count) {
    std::ofstream out(folder + embeddedBitmapsFile);
    out << "// Made by make_resources: the bitmaps the module loads, as rows of pixels.\n"
           "#include \"module/module_bitmaps.h\"\n\nnamespace {\n";
    for (size_t i = 0; i < count; ++i) {
        const Picture& picture = *pictures[i];
        const size_t pixelCount = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
        out << "const uint32_t pixels" << bitmaps[i]->id << "[] = {" << std::hex;
        for (size_t p = 0; p < pixelCount; ++p) {
            Rgb colour;
            if (picture.bitsPerPixel == 8) {
                colour = picture.palette[picture.pixels[p]];
            } else {
                const uint8_t* rgb = &picture.pixels[p * 3];
                colour = Rgb{rgb[0], rgb[1], rgb[2]};
            }
            const uint32_t pixel = uint32_t{colour.red} << 16 | uint32_t{colour.green} << 8 | colour.blue;
            out << (p % 12 == 0 ? "\n" : "") << "0x" << pixel << ',';
        }
        out << std::dec << "};\n";
    }
    out << "const ModuleBitmap bitmaps[] = {\n";
    for (size_t i = 0; i < count; ++i) {
        out << "    {" << bitmaps[i]->id << ", " << pictures[i]->width << ", " << pictures[i]->height
            << ", pixels" << bitmaps[i]->id << "},\n";
    }
    out << "};\n}  // namespace\n\n"
           "const ModuleBitmap* findModuleBitmap(int id) {\n"
           "    for (const ModuleBitmap& bitmap : bitmaps) {\n"
           "        if (bitmap.id == id) return &bitmap;\n"
           "    }\n"
           "    return nullptr;\n"
           "}\n";
    return out.good();
}

}  // namespace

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
    Picture banner;
    for (const Drawing& drawing : drawings) {
        const std::string path = folder + drawing.bitmap.file;
        const Picture picture = drawing.draw(font);
        if (!writeBmp(picture, path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        if (&drawing.bitmap == &bannerBitmap) banner = picture;
    }
    // Of the three, the module's code loads the banner alone.
    const BitmapResource* const loaded[] = {&bannerBitmap};
    const Picture* const loadedPictures[] = {&banner};
    if (!writeModuleBitmaps(folder, loaded, loadedPictures, 1)) {
        std::fprintf(stderr, "cannot write %s%s\n", folder.c_str(), embeddedBitmapsFile);
        return 1;
    }
    if (!writeIcon(drawIcon(saverIconSize), folder + saverIconFile)) {
        std::fprintf(stderr, "cannot write %s%s\n", folder.c_str(), saverIconFile);
        return 1;
    }
    const struct {
        const char* file;
        std::string text;
    } texts[] = {{resourceScriptFile, resourceScript()},
                 {saverResourceScriptFile, saverResourceScript()},
                 {hostResourceScriptFile, hostResourceScript()},
                 {manifestFile, applicationManifest()},
                 {installerDefinesFile, installerDefines()}};
    for (const auto& text : texts) {
        if (!writeTextFile(folder + text.file, text.text)) {
            std::fprintf(stderr, "cannot write %s%s\n", folder.c_str(), text.file);
            return 1;
        }
    }
    return 0;
}
