// Text coverage drawn from a TrueType font with FreeType.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Coverage of one channel, 0 (none) to 255 (full); rows top-down.
struct CoverageMask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> values;

    CoverageMask(int maskWidth, int maskHeight)
        : width(maskWidth),
          height(maskHeight),
          values(static_cast<size_t>(maskWidth) * static_cast<size_t>(maskHeight), 0) {}
    uint8_t at(int x, int y) const {
        return values[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

class FontRaster {
public:
    FontRaster() = default;
    ~FontRaster();
    FontRaster(const FontRaster&) = delete;
    FontRaster& operator=(const FontRaster&) = delete;

    // False, with a message on stderr, when the font can't be read.
    bool open(const std::string& path);
    void setPixelSize(int pixels);

    // The pen's advance over the text, in pixels.
    int measure(const std::string& text);
    // Draws the text with its baseline at row `baseline`, starting at column
    // `x`, into the columns from `clipLeft` up to `clipRight`; where glyphs
    // overlap, the larger coverage stays.
    void draw(CoverageMask& mask, int x, int baseline, const std::string& text, int clipLeft,
              int clipRight);
    void draw(CoverageMask& mask, int x, int baseline, const std::string& text) {
        draw(mask, x, baseline, text, 0, mask.width);
    }

private:
    void* library = nullptr;
    void* face = nullptr;
};
