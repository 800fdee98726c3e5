// Pictures that the tests make themselves with libpng and libjpeg, and the
// table of picture files, good and bad, that the desktop-image tests share.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

using Rgb = std::array<int, 3>;

// Three flat blocks: one over the top half, two side by side below it.
struct Blocks {
    Rgb top;
    Rgb bottomLeft;
    Rgb bottomRight;
};

extern const Blocks colourBlocks;
extern const Blocks greyBlocks;

// The colour at column x, row y (row 0 at the top) of such a picture.
Rgb blockAt(const Blocks& blocks, int x, int y, int width, int height);

// Every block fills whole 16-pixel squares, which a JPEG keeps flat.
constexpr int testPictureWidth = 96;
constexpr int testPictureHeight = 64;

enum class PngLayout { rgb, rgba, palette, grey16, interlaced };

// The blocks as a PNG of the layout. In rgba the blocks are opaque, half
// and wholly transparent; a palette holds the three colours; grey16 takes
// each block's first channel as its grey.
bool writeBlocksPng(const std::string& path, PngLayout layout, int width, int height,
                    const Blocks& blocks);

// A JPEG of quality 100, baseline or progressive, in colour or grey.
bool writeBlocksJpeg(const std::string& path, int width, int height, const Blocks& blocks,
                     bool grey, bool progressive);

// The ways of writing a JPEG past those: CMYK as most programs write it
// (with the Adobe marker, the ink inverted); progressive with one scan for
// each coefficient of each colour, every block visited 64 times; noise in
// place of the blocks, baseline; and the costliest file that the decoder
// takes: that noise with its low bits sent one scan at a time, 4 blocks'
// worth of coefficients decoded for every block.
enum class JpegKind { cmyk, scanPerCoefficient, noiseBaseline, noiseBitByBit };
bool writeBlocksJpegOf(const std::string& path, int width, int height, const Blocks& blocks,
                       JpegKind kind);

// Cuts a JPEG a few bytes into its first scan's data and ends it there with
// an end marker: whole in form, its data missing.
bool cutFirstScan(const std::string& path);

// A PNG signature and header declaring this size, and nothing more.
bool writePngHeader(const std::string& path, uint32_t width, uint32_t height);

struct PictureFileCase {
    const char* name;
    bool (*make)(const std::string& path);
    // What follows the file's name when it is refused; null when it is used.
    const char* problem;
    const Blocks* blocks;  // what a usable file shows
    int tolerance;         // how far a lossy file's pixels may stray from it
    bool unreadable;       // refused only where file permissions stop the reader
};

const std::vector<PictureFileCase>& pictureFileCases();

// False, with the reason, when this machine cannot set the case up: file
// permissions stop nobody who runs as root.
bool caseApplies(const PictureFileCase& pictureCase, const std::string& path, std::string& why);
