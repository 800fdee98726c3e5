// Makes the module's resources: the three bitmaps, drawn by our own code,
// and the resource script that names them; and the screen saver's icon and
// script, and the installer's defines.
//   make_resources <TrueType font> <output folder>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "resources/font_raster.h"
#include "resources/pictures.h"
#include "resources/product.h"
#include "resources/resource_ids.h"
#include "resources/resource_script.h"

namespace {

// The Linux module has no resource section: the bitmaps its code loads go
// into it as data, the very files the Windows script names.
bool writeEmbeddedBitmaps(const std::string& folder, const BitmapResource* const* bitmaps,
                          size_t count) {
    std::ofstream out(folder + embeddedBitmapsFile);
    out << "// Made by make_resources: bitmaps the module loads, as their .bmp files.\n"
           "#include \"platform/posix/module_bitmaps.h\"\n\nnamespace {\n";
    for (size_t i = 0; i < count; ++i) {
        std::ifstream in(folder + bitmaps[i]->file, std::ios::binary);
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                               std::istreambuf_iterator<char>()};
        if (!in.good() && !in.eof()) return false;
        out << "const unsigned char bitmap" << bitmaps[i]->id << "[] = {";
        for (size_t b = 0; b < bytes.size(); ++b) {
            out << (b % 24 == 0 ? "\n" : "") << static_cast<int>(bytes[b]) << ',';
        }
        out << "};\n";
    }
    out << "const EmbeddedBitmap bitmaps[] = {\n";
    for (size_t i = 0; i < count; ++i) {
        out << "    {" << bitmaps[i]->id << ", bitmap" << bitmaps[i]->id << ", sizeof bitmap"
            << bitmaps[i]->id << "},\n";
    }
    out << "};\n}  // namespace\n\n"
           "const EmbeddedBitmap* findEmbeddedBitmap(int id) {\n"
           "    for (const EmbeddedBitmap& bitmap : bitmaps) {\n"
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
    for (const Drawing& drawing : drawings) {
        const std::string path = folder + drawing.bitmap.file;
        if (!writeBmp(drawing.draw(font), path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    const BitmapResource* const loaded[] = {&bannerBitmap};
    if (!writeEmbeddedBitmaps(folder, loaded, sizeof loaded / sizeof loaded[0])) {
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
                 {installerDefinesFile, installerDefines()}};
    for (const auto& text : texts) {
        if (!writeTextFile(folder + text.file, text.text)) {
            std::fprintf(stderr, "cannot write %s%s\n", folder.c_str(), text.file);
            return 1;
        }
    }
    return 0;
}
