/*
 * Writes PNG and JPEG files of three flat blocks, spoils some of them, and lists them all in a
 * table with the refusal or the colours expected of each. The PNG path fills whole rows and hands
 * them to one libpng writer, which can also stop after the header; the JPEG path feeds libjpeg one
 * row at a time. Truncated and damaged files start as a whole picture and are then cut or altered.
 * A make function runs first, and caseApplies then looks at the file it left.
 */
#include "tests/support/picture_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// After <cstdio>: the JPEG library's header needs FILE and size_t.
#include <jpeglib.h>
#include <png.h>

const Blocks colourBlocks = {{200, 30, 30}, {40, 180, 60}, {30, 40, 200}};
// Equal channels, because the grey writers store only the first one.
const Blocks greyBlocks = {{200, 200, 200}, {120, 120, 120}, {40, 40, 40}};

// Integer halves: an odd middle row or column goes to the lower or right block, so width 5 gives
// columns 0 and 1 to bottomLeft and 2 to 4 to bottomRight.
Rgb blockAt(const Blocks& blocks, int x, int y, int width, int height) {
    if (y < height / 2) return blocks.top;
    return x < width / 2 ? blocks.bottomLeft : blocks.bottomRight;
}

namespace {

// Has to split the picture just as blockAt does: a palette PNG stores this number, and writePng
// builds its palette in the order top, bottomLeft, bottomRight.
int blockIndex(int x, int y, int width, int height) {
    if (y < height / 2) return 0;
    return x < width / 2 ? 1 : 2;
}

struct PngShape {
    int colourType;
    int bitDepth;
    // It only sizes the rows. libpng works out the row length from the colour type and bit depth,
    // so a smaller number here would make it read past a row.
    int channels;  // bytes a pixel in the rows given
    bool interlaced;
};

PngShape shapeOf(PngLayout layout) {
    switch (layout) {
        case PngLayout::rgba: return {PNG_COLOR_TYPE_RGB_ALPHA, 8, 4, false};
        case PngLayout::palette: return {PNG_COLOR_TYPE_PALETTE, 8, 1, false};
        case PngLayout::grey16: return {PNG_COLOR_TYPE_GRAY, 16, 2, false};
        case PngLayout::interlaced: return {PNG_COLOR_TYPE_RGB, 8, 3, true};
        case PngLayout::rgb: break;
    }
    return {PNG_COLOR_TYPE_RGB, 8, 3, false};
}

// rows: null for the header alone.
bool writePng(const std::string& path, uint32_t width, uint32_t height, const PngShape& shape,
              const Blocks& blocks, std::vector<std::vector<uint8_t>>* rows) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    std::vector<png_bytep> pointers;
    if (rows) {
        for (std::vector<uint8_t>& row : *rows) pointers.push_back(row.data());
    }
    png_color palette[3];
    const Rgb* colours[3] = {&blocks.top, &blocks.bottomLeft, &blocks.bottomRight};
    for (int i = 0; i < 3; ++i) {
        palette[i] = {static_cast<png_byte>((*colours[i])[0]), static_cast<png_byte>((*colours[i])[1]),
                      static_cast<png_byte>((*colours[i])[2])};
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Volatile, so that its value is still defined after libpng jumps back to setjmp.
    volatile bool written = false;
    // An error inside libpng jumps back here with a nonzero value, and control falls to the
    // cleanup with written still false. The vector is made above, so the jump passes over no
    // destructor.
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_compression_level(png, 1);
        png_set_IHDR(png, info, width, height, shape.bitDepth, shape.colourType,
                     shape.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (shape.colourType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, 3);
        // Puts out the signature, IHDR and any palette; with null rows the file ends here, without
        // IDAT or IEND.
        png_write_info(png, info);
        if (rows) {
            // Runs the Adam7 passes itself when the shape is interlaced, so the rows are given
            // whole in either case.
            png_write_image(png, pointers.data());
            png_write_end(png, nullptr);
        }
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    // Closes the file whether or not the writing worked; a failed close counts too, as buffered
    // bytes may be written only then.
    return std::fclose(file) == 0 && written;
}

}  // namespace

bool writeBlocksPng(const std::string& path, PngLayout layout, int width, int height,
                    const Blocks& blocks) {
    const PngShape shape = shapeOf(layout);
    // Alpha does not change the stored colours: the wholly transparent block keeps its own, and
    // the table expects plain colourBlocks from rgba.png.
    const uint8_t alphas[3] = {255, 128, 0};
    std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        std::vector<uint8_t>& row = rows[static_cast<size_t>(y)];
        row.resize(static_cast<size_t>(width) * static_cast<size_t>(shape.channels));
        for (int x = 0; x < width; ++x) {
            uint8_t* out = &row[static_cast<size_t>(x) * static_cast<size_t>(shape.channels)];
            const int index = blockIndex(x, y, width, height);
            const Rgb colour = blockAt(blocks, x, y, width, height);
            switch (layout) {
                case PngLayout::palette: out[0] = static_cast<uint8_t>(index); break;
                // A grey of 200 becomes 0xc8c8, which is 200 * 257 = 51400.
                case PngLayout::grey16:
                    // Each byte the grey: the high byte alone is the 8-bit value.
                    out[0] = out[1] = static_cast<uint8_t>(colour[0]);
                    break;
                default:
                    for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(colour[c]);
                    if (layout == PngLayout::rgba) out[3] = alphas[index];
            }
        }
    }
    return writePng(path, static_cast<uint32_t>(width), static_cast<uint32_t>(height), shape,
                    blocks, &rows);
}

bool writePngHeader(const std::string& path, uint32_t width, uint32_t height) {
    return writePng(path, width, height, shapeOf(PngLayout::rgb), colourBlocks, nullptr);
}

namespace {

// Writes the blocks; kind null: baseline or progressive as asked.
bool writeJpeg(const std::string& path, int width, int height, const Blocks& blocks, bool grey,
               bool progressive, const JpegKind* kind) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    // The library's own error handling ends the test program: it is only
    // given what it accepts.
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    const bool cmyk = kind && *kind == JpegKind::cmyk;
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = grey ? 1 : cmyk ? 4 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    // Needs in_color_space already set, since it picks the file's colour space from it: RGB
    // becomes YCbCr, CMYK stays CMYK. The settings below override its defaults, so they have to
    // follow.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    std::vector<jpeg_scan_info> scans;
    const bool noise = kind && (*kind == JpegKind::noiseBaseline || *kind == JpegKind::noiseBitByBit);
    if (kind && (*kind == JpegKind::scanPerCoefficient || *kind == JpegKind::noiseBitByBit)) {
        // The DC terms of all three components share one scan; a progressive scan of AC terms may
        // hold only one component, hence the loop.
        scans.push_back({info.num_components, {0, 1, 2, 0}, 0, 0, 0, 0});
        for (int component = 0; component < info.num_components; ++component) {
            if (noise) {
                // The high bits first, then one refinement for each bit
                // below them: 4 whole blocks' worth of coefficients.
                constexpr int highestBit = 3;
                // After the component come the coefficients 1 to 63, then the previous and the
                // present lowest bit. Each component gets (0,3), (3,2), (2,1) and (1,0), so the
                // file holds 1 + 3 * 4 = 13 scans.
                scans.push_back({1, {component, 0, 0, 0}, 1, 63, 0, highestBit});
                for (int bit = highestBit; bit > 0; --bit) {
                    scans.push_back({1, {component, 0, 0, 0}, 1, 63, bit, bit - 1});
                }
                // Full sampling for every component, so the colour planes have as many blocks as
                // the brightness.
                info.comp_info[component].h_samp_factor = 1;
                info.comp_info[component].v_samp_factor = 1;
            } else {
                // One scan for each AC term of each component: 1 + 3 * 63 = 190 scans in all.
                for (int k = 1; k < 64; ++k) scans.push_back({1, {component, 0, 0, 0}, k, k, 0, 0});
            }
        }
        // Taken only once the list is complete, as push_back can move the storage. It replaces the
        // script of jpeg_simple_progression, and scans has to live until jpeg_finish_compress.
        info.scan_info = scans.data();
        info.num_scans = static_cast<int>(scans.size());
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(width) * static_cast<size_t>(info.input_components));
    // jpeg_write_scanlines advances next_scanline, which ends the loop; jpeg_finish_compress needs
    // every row to have been given.
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < width; ++x) {
            Rgb colour = blockAt(blocks, x, y, width, height);
            if (noise) {
                // Depends on position alone, so each run gives the same noise; unsigned products
                // wrap by definition, and three separate bytes of the hash make the channels.
                uint32_t hash = static_cast<uint32_t>(x) * 2654435761u ^ static_cast<uint32_t>(y) * 2246822519u;
                hash ^= hash >> 15;
                hash *= 2654435769u;
                colour = {static_cast<int>(hash & 255), static_cast<int>(hash >> 8 & 255),
                          static_cast<int>(hash >> 16 & 255)};
            }
            uint8_t* out = &row[static_cast<size_t>(x * info.input_components)];
            for (int c = 0; c < (grey ? 1 : 3); ++c) out[c] = static_cast<uint8_t>(colour[c]);
            // Inverted ink, no black: the light itself, and full "no black".
            if (cmyk) out[3] = 255;
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    // Flushes the library's own buffer into the file, so it has to come before fclose.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}

}  // namespace

bool writeBlocksJpeg(const std::string& path, int width, int height, const Blocks& blocks,
                     bool grey, bool progressive) {
    return writeJpeg(path, width, height, blocks, grey, progressive, nullptr);
}

bool writeBlocksJpegOf(const std::string& path, int width, int height, const Blocks& blocks,
                       JpegKind kind) {
    const bool progressive = kind == JpegKind::scanPerCoefficient || kind == JpegKind::noiseBitByBit;
    return writeJpeg(path, width, height, blocks, false, progressive, &kind);
}

bool cutFirstScan(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t scan = bytes.find("\xff\xda");
    if (scan == std::string::npos || scan + 4 > bytes.size()) return false;
    // The two bytes after the marker give the header length, high byte first, and count
    // themselves. With three components it is 12, so the scan data starts at scan + 14 and the cut
    // falls at scan + 30.
    const size_t header = (static_cast<uint8_t>(bytes[scan + 2]) << 8) | static_cast<uint8_t>(bytes[scan + 3]);
    const size_t cut = scan + 2 + header + 16;
    // Refuses a file that would not get shorter once the end marker is added.
    if (cut + 2 >= bytes.size()) return false;
    bytes.resize(cut);
    bytes += "\xff\xd9";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out.flush());
}

namespace {

constexpr int w = testPictureWidth;
constexpr int h = testPictureHeight;

bool cutInHalf(const std::string& path) {
    std::error_code failure;
    const auto size = std::filesystem::file_size(path, failure);
    if (failure) return false;
    std::filesystem::resize_file(path, size / 2, failure);
    return !failure;
}

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    return static_cast<bool>(file.flush());
}

bool makeRgbPng(const std::string& path) {
    return writeBlocksPng(path, PngLayout::rgb, w, h, colourBlocks);
}
bool makeRgbaPng(const std::string& path) {
    return writeBlocksPng(path, PngLayout::rgba, w, h, colourBlocks);
}
bool makePalettePng(const std::string& path) {
    return writeBlocksPng(path, PngLayout::palette, w, h, colourBlocks);
}
bool makeGrey16Png(const std::string& path) {
    return writeBlocksPng(path, PngLayout::grey16, w, h, greyBlocks);
}
bool makeInterlacedPng(const std::string& path) {
    return writeBlocksPng(path, PngLayout::interlaced, w, h, colourBlocks);
}
bool makeJpeg(const std::string& path) {
    return writeBlocksJpeg(path, w, h, colourBlocks, false, false);
}
bool makeProgressiveJpeg(const std::string& path) {
    return writeBlocksJpeg(path, w, h, colourBlocks, false, true);
}
bool makeGreyJpeg(const std::string& path) {
    return writeBlocksJpeg(path, w, h, greyBlocks, true, false);
}
// Succeeds by creating nothing: the case relies on no file of that name being there.
bool makeMissing(const std::string&) { return true; }
bool makeFolder(const std::string& path) { return mkdir(path.c_str(), 0755) == 0; }
// The permissions go last, since an ordinary user cannot open a file of mode 0 for writing; for
// the same reason a leftover one makes this fail.
bool makeUnreadable(const std::string& path) {
    return makeRgbPng(path) && chmod(path.c_str(), 0) == 0;
}
bool makeEmpty(const std::string& path) { return writeText(path, ""); }
bool makeText(const std::string& path) {
    return writeText(path, "Not a picture: a few words in a file.\n");
}
bool makeTruncatedPng(const std::string& path) { return makeRgbPng(path) && cutInHalf(path); }
bool makeTruncatedJpeg(const std::string& path) { return makeJpeg(path) && cutInHalf(path); }
// The image data's checksum spoiled, the data itself intact.
bool makeDamagedPng(const std::string& path) {
    if (!makeRgbPng(path)) return false;
    // Both modes and no truncation, so the picture is kept and one byte can be overwritten in
    // place.
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const size_t type = bytes.find("IDAT");
    if (type == std::string::npos || type < 4) return false;
    // The length is the four bytes before the type, high byte first, and the checksum follows the
    // data: with the type at 37 and a length of 100 it starts at 37 + 4 + 100 = 141.
    size_t length = 0;
    for (size_t i = type - 4; i < type; ++i) length = length << 8 | static_cast<uint8_t>(bytes[i]);
    const size_t checksum = type + 4 + length;
    if (checksum >= bytes.size()) return false;
    file.seekp(static_cast<std::streamoff>(checksum));
    // XOR with a nonzero value is certain to change the byte, whatever the checksum was.
    file.put(static_cast<char>(bytes[checksum] ^ 0x5a));
    return static_cast<bool>(file.flush());
}
// Only the side limit is broken: 20000 * 16 is just 320000 pixels.
bool makeTooWidePng(const std::string& path) { return writePngHeader(path, 20000, 16); }
// Each side is allowed but the product is not: 16384 * 4097 = 67125248, one row over 67108864.
bool makeTooManyPixelsPng(const std::string& path) { return writePngHeader(path, 16384, 4097); }
bool makeCmykJpeg(const std::string& path) {
    return writeBlocksJpegOf(path, w, h, colourBlocks, JpegKind::cmyk);
}
bool makeScanPerCoefficientJpeg(const std::string& path) {
    return writeBlocksJpegOf(path, w, h, colourBlocks, JpegKind::scanPerCoefficient);
}
bool makeCutJpeg(const std::string& path) { return makeJpeg(path) && cutFirstScan(path); }
bool makeTooWideJpeg(const std::string& path) {
    return writeBlocksJpeg(path, 16400, 16, colourBlocks, false, false);
}

}  // namespace

const std::vector<PictureFileCase>& pictureFileCases() {
    // Built once, on the first call. A usable file has a null problem and blocks to compare with,
    // a refused one the reverse; the tolerance is 3 for usable JPEGs and 0 for PNGs. Sizes in the
    // messages repeat those of the make functions and have to change with them.
    static const std::vector<PictureFileCase> cases = {
        {"rgb.png", makeRgbPng, nullptr, &colourBlocks, 0, false},
        {"rgba.png", makeRgbaPng, nullptr, &colourBlocks, 0, false},
        {"palette.png", makePalettePng, nullptr, &colourBlocks, 0, false},
        {"grey16.png", makeGrey16Png, nullptr, &greyBlocks, 0, false},
        {"interlaced.png", makeInterlacedPng, nullptr, &colourBlocks, 0, false},
        {"baseline.jpg", makeJpeg, nullptr, &colourBlocks, 3, false},
        {"progressive.jpg", makeProgressiveJpeg, nullptr, &colourBlocks, 3, false},
        {"grey.jpg", makeGreyJpeg, nullptr, &greyBlocks, 3, false},
        {"cmyk.jpg", makeCmykJpeg, nullptr, &colourBlocks, 3, false},
        {"missing.png", makeMissing, "cannot be opened (No such file or directory)", nullptr, 0, false},
        {"folder.png", makeFolder, "is not a regular file", nullptr, 0, false},
        {"unreadable.png", makeUnreadable, "cannot be opened (Permission denied)", nullptr, 0, true},
        {"empty.png", makeEmpty, "is empty", nullptr, 0, false},
        {"words.txt", makeText, "is neither a PNG nor a JPEG picture", nullptr, 0, false},
        {"truncated.png", makeTruncatedPng, "is truncated", nullptr, 0, false},
        {"truncated.jpg", makeTruncatedJpeg, "is truncated", nullptr, 0, false},
        {"cut-with-end.jpg", makeCutJpeg,
         "is a damaged JPEG (Corrupt JPEG data: premature end of data segment)", nullptr, 0, false},
        {"scan-per-coefficient.jpg", makeScanPerCoefficientJpeg,
         "is a JPEG of too many scans for its size (96x64 pixels)", nullptr, 0, false},
        {"damaged.png", makeDamagedPng, "is a damaged PNG (IDAT: CRC error)", nullptr, 0, false},
        {"too-wide.png", makeTooWidePng,
         "is too large: 20000x16 pixels (at most 16384 on a side and 67108864 in all)", nullptr, 0,
         false},
        {"too-many-pixels.png", makeTooManyPixelsPng,
         "is too large: 16384x4097 pixels (at most 16384 on a side and 67108864 in all)", nullptr,
         0, false},
        {"too-wide.jpg", makeTooWideJpeg,
         "is too large: 16400x16 pixels (at most 16384 on a side and 67108864 in all)", nullptr, 0,
         false},
    };
    return cases;
}

bool caseApplies(const PictureFileCase& pictureCase, const std::string& path, std::string& why) {
    // access looks at the file itself, so make has to run before this; when the case applies, why
    // is left untouched.
    if (pictureCase.unreadable && access(path.c_str(), R_OK) == 0) {
        why = "file permissions do not stop this user (root) from reading";
        return false;
    }
    return true;
}
