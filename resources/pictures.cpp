/*
 * Paints the title, the glyph strip, the banner and the icon entirely from arithmetic and a font.
 * Hashed lattice values are blended into smooth noise, the noise is layered into octaves, and
 * these shape a heat value per pixel that a colour ramp turns into fire. Lettering comes from the
 * font as a coverage mask, and a widened copy of it darkens the fire around the letters. The title
 * and the strip store palette indexes, while the banner and the icon store red, green and blue
 * bytes.
 */
#include "resources/pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "resources/product.h"
#include "resources/resource_ids.h"

namespace {

float clamp01(float value) { return std::min(1.0f, std::max(0.0f, value)); }

// Eases 0 to 1 with zero slope at both ends, so neighbouring noise cells join without visible
// creases.
float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// A fixed integer hash to [0, 1): the pictures are the same on every build.
float hashNoise(int x, int y, uint32_t seed) {
    // Unsigned arithmetic makes the products wrap in a defined way, also for negative coordinates,
    // which keeps the result equal on every platform.
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^
                 seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // The low 24 bits fit a float exactly, so dividing by 2^24 can't round up to 1.
    return static_cast<float>(h & 0xffffff) / 16777216.0f;
}

// Blends the hashes of the four lattice points around the position, first along x on the upper and
// lower edge, then along y. At whole coordinates the result is the hash itself, and adjacent cells
// share their corners, so the noise is continuous.
float valueNoise(float x, float y, uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = smooth(x - static_cast<float>(x0));
    const float fy = smooth(y - static_cast<float>(y0));
    const float top =
        hashNoise(x0, y0, seed) + (hashNoise(x0 + 1, y0, seed) - hashNoise(x0, y0, seed)) * fx;
    const float bottom = hashNoise(x0, y0 + 1, seed) +
                         (hashNoise(x0 + 1, y0 + 1, seed) - hashNoise(x0, y0 + 1, seed)) * fx;
    return top + (bottom - top) * fy;
}

// Four octaves, 0 to 1.
float fractalNoise(float x, float y, uint32_t seed) {
    float sum = 0.0f;
    float amplitude = 0.5f;
    for (int octave = 0; octave < 4; ++octave) {
        sum += amplitude * valueNoise(x, y, seed + static_cast<uint32_t>(octave));
        x *= 2.0f;
        y *= 2.0f;
        amplitude *= 0.5f;
    }
    // The octave weights add up to 0.5 + 0.25 + 0.125 + 0.0625 = 0.9375; dividing by that restores
    // the full range.
    return sum / 0.9375f;
}

// Heat of flames that rise from the bottom edge, 0 (none) to 1 (white hot);
// `reach` is the share of the height that the tallest tongues climb.
float flameHeat(int x, int y, int height, float reach, uint32_t seed) {
    // Distance from the bottom in units of the reach: with height 300 and reach 0.6, row 120 lies
    // 180 rows up and gives 1.
    const float fromBottom = static_cast<float>(height - y) / (static_cast<float>(height) * reach);
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    const float tongues = fractalNoise(fx / 22.0f, fy / 30.0f + fx / 90.0f, seed);
    // The seed offset of 17 keeps these octaves clear of those of `tongues`, which use the seed
    // and the three after it.
    const float flicker = fractalNoise(fx / 7.0f, fy / 9.0f, seed + 17);
    // Noise is subtracted, so flames climb highest where `tongues` is low. At distance 1, with
    // tongues 0.2 and flicker 0.5, the heat is 1.25 - 1 - 0.18 + 0.125 = 0.195.
    return clamp01(1.25f - fromBottom - 0.9f * tongues + 0.25f * flicker);
}

// `t` must lie between 0 and 1, or a channel could leave the byte range. The difference is taken
// in floats because it is negative when a channel gets darker.
Rgb mix(Rgb from, Rgb to, float t) {
    auto channel = [t](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(std::lround(
            static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t));
    };
    return Rgb{channel(from.red, to.red), channel(from.green, to.green),
               channel(from.blue, to.blue)};
}

// Black through red and orange to a pale yellow white.
Rgb fireColour(float heat) {
    static const Rgb stops[] = {{0, 0, 0},      {96, 6, 0},     {200, 40, 0},
                                {250, 120, 10}, {255, 200, 60}, {255, 250, 210}};
    constexpr int last = static_cast<int>(sizeof stops / sizeof stops[0]) - 1;
    const float at = clamp01(heat) * static_cast<float>(last);
    // Capped so that `stop + 1` stays inside the table: heat 1 gives position 5, hence stop 4 with
    // weight 1, the last colour. Heat 0.5 gives 2.5, halfway between stops 2 and 3.
    const int stop = std::min(static_cast<int>(at), last - 1);
    return mix(stops[stop], stops[stop + 1], at - static_cast<float>(stop));
}

// Coverage grown by `radius` pixels: a dark rim that keeps letters legible over fire.
CoverageMask grow(const CoverageMask& mask, int radius) {
    CoverageMask grown(mask.width, mask.height);
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            uint8_t most = 0;
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int sx = x + dx;
                    const int sy = y + dy;
                    // The extra 1 rounds the disc out: radius 2 allows squares up to 5, so offset
                    // (2, 1) counts but (2, 2), at 8, doesn't.
                    if (dx * dx + dy * dy > radius * radius + 1) continue;
                    if (sx < 0 || sy < 0 || sx >= mask.width || sy >= mask.height) continue;
                    // The centre pixel takes part too, so the grown mask is nowhere below the
                    // original. Callers rely on this to find every letter pixel within the rim.
                    most = std::max(most, mask.at(sx, sy));
                }
            }
            grown.values[static_cast<size_t>(y) * static_cast<size_t>(mask.width) +
                         static_cast<size_t>(x)] = most;
        }
    }
    return grown;
}

// The product name, centred, with its baseline at `baseline`.
CoverageMask nameLettering(FontRaster& lettering, int width, int height, int pixelSize,
                           int baseline) {
    CoverageMask mask(width, height);
    // The size has to be set before measuring, or the centring would use the advances of the
    // previous size.
    lettering.setPixelSize(pixelSize);
    lettering.draw(mask, (width - lettering.measure(productName)) / 2, baseline, productName);
    return mask;
}

}  // namespace

Picture drawTitle(FontRaster& lettering) {
    // Palette: 192 fire shades, then 64 from black to the letters' gold.
    constexpr int fireShades = 192;
    std::vector<Rgb> palette;
    for (int index = 0; index < fireShades; ++index) {
        palette.push_back(fireColour(static_cast<float>(index) / (fireShades - 1)));
    }
    for (int index = 0; index < 256 - fireShades; ++index) {
        palette.push_back(
            mix(Rgb{0, 0, 0}, Rgb{255, 236, 170}, static_cast<float>(index) / (255 - fireShades)));
    }

    Picture picture = makeIndexedPicture(titleBitmap.width, titleBitmap.height, palette);
    const CoverageMask letters = nameLettering(lettering, picture.width, picture.height, 48, 78);
    const CoverageMask rim = grow(letters, 2);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const float heat = flameHeat(x, y, picture.height, 0.85f, 1);
            int index = static_cast<int>(heat * (fireShades - 1));
            if (rim.at(x, y) > 0) {
                // Fire shades are ordered by heat, so scaling the index darkens the pixel: full
                // rim coverage gives index 0, black.
                const int fire = index * (255 - rim.at(x, y)) / 255;
                // Coverage picks a shade in the letter range: 128 gives 192 + 31 = 223 and 255
                // gives 255. Faint edges start near black and so blend into the rim.
                const int letter = fireShades + letters.at(x, y) * (255 - fireShades) / 255;
                index = letters.at(x, y) > 0 ? letter : fire;
            }
            picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width) +
                           static_cast<size_t>(x)] = static_cast<uint8_t>(index);
        }
    }
    return picture;
}

Picture drawGlyphStrip(FontRaster& glyphs) {
    std::vector<Rgb> greys;
    for (int index = 0; index < 256; ++index) {
        const uint8_t level = static_cast<uint8_t>(index);
        greys.push_back(Rgb{level, level, level});
    }
    Picture picture = makeIndexedPicture(glyphStripBitmap.width, glyphStripBitmap.height, greys);
    CoverageMask mask(picture.width, picture.height);
    glyphs.setPixelSize(24);
    constexpr int baseline = 24;
    for (int cell = 0; cell < fontValueCount; ++cell) {
        const int code = fontFirstCode + cell;
        // Skipped codes still keep their cell, so a cell's position follows from its code alone.
        if (code < 33 || code > 126) continue;  // the space and DEL stay blank
        const std::string text(1, static_cast<char>(code));
        const int left = cell * glyphCellSize;
        // The clip range is the cell itself: a glyph wider than its cell is cut off instead of
        // spilling into its neighbour.
        glyphs.draw(mask, left + (glyphCellSize - glyphs.measure(text)) / 2, baseline, text, left,
                    left + glyphCellSize);
    }
    // Coverage serves directly as the palette index, since grey entry n has level n.
    picture.pixels = mask.values;
    return picture;
}

Picture drawBanner(FontRaster& lettering) {
    Picture picture = makeRgbPicture(bannerBitmap.width, bannerBitmap.height);
    const int width = picture.width;
    const int height = picture.height;

    // A desktop: a teal wash, a column of icons, two windows and a taskbar.
    struct Box {
        int left, top, right, bottom;
        Rgb colour;
    };
    // Order matters, as a later box covers an earlier one: each window's body comes before its
    // title bar and contents, and the second window overlaps the first.
    const Box boxes[] = {
        {150, 60, 258, 170, {200, 200, 196}},  {150, 60, 258, 74, {24, 48, 128}},
        {156, 82, 250, 86, {120, 120, 120}},   {156, 92, 236, 96, {120, 120, 120}},
        {156, 102, 244, 106, {120, 120, 120}}, {40, 120, 170, 230, {200, 200, 196}},
        {40, 120, 170, 134, {24, 48, 128}},    {46, 142, 160, 222, {255, 255, 255}},
        {0, 282, 270, 300, {192, 192, 188}},   {4, 285, 48, 297, {160, 160, 156}},
    };
    std::vector<Rgb> desktop(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgb colour = mix(Rgb{0, 96, 112}, Rgb{0, 60, 80},
                             static_cast<float>(y) / static_cast<float>(height));
            // Five icons of 20 by 20 pixels, one every 40 rows from row 60.
            if (x >= 10 && x < 30 && y >= 60 && y < 260 && (y - 60) % 40 < 20)
                colour = Rgb{230, 220, 120};
            for (const Box& box : boxes) {
                if (x >= box.left && x < box.right && y >= box.top && y < box.bottom)
                    colour = box.colour;
            }
            desktop[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                colour;
        }
    }

    // Fire over the lower part, scorching the desktop ahead of its tongues.
    const CoverageMask letters = nameLettering(lettering, width, height, 44, 46);
    const CoverageMask shadow = grow(letters, 2);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb under = desktop[static_cast<size_t>(y) * static_cast<size_t>(width) +
                                      static_cast<size_t>(x)];
            const float heat = flameHeat(x, y, height, 0.6f, 7);
            // The same seed with a longer reach gives the same tongues, only taller, so this heat
            // is nowhere below the flame's and the charring surrounds the fire.
            const float scorch = clamp01(flameHeat(x, y, height, 0.72f, 7) * 2.0f);
            Rgb colour = mix(under, Rgb{30, 16, 8}, scorch * 0.85f);
            const Rgb flame = fireColour(heat);
            // The flame hides what is under it from a heat of about 0.45. Shadow and letters are
            // mixed in afterwards, so the fire can't cover them.
            colour = mix(colour, flame, clamp01(heat * 2.2f));
            colour = mix(colour, Rgb{0, 0, 0}, static_cast<float>(shadow.at(x, y)) / 255.0f * 0.8f);
            colour = mix(colour, Rgb{255, 236, 170}, static_cast<float>(letters.at(x, y)) / 255.0f);
            uint8_t* pixel =
                picture.pixels.data() +
                (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
            pixel[0] = colour.red;
            pixel[1] = colour.green;
            pixel[2] = colour.blue;
        }
    }
    return picture;
}

Picture drawIcon(int size) {
    Picture picture = makeRgbPicture(size, size);
    const float half = static_cast<float>(size) / 2.0f;
    // One tongue: the heat falls off away from the middle and towards the top.
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Measured from the pixel's centre, which keeps both halves of the icon symmetrical.
            const float across = std::abs(static_cast<float>(x) + 0.5f - half) / half;
            const float narrowing =
                across * (1.0f + 1.5f * (1.0f - static_cast<float>(y) / static_cast<float>(size)));
            // Coordinates are scaled by 4 to fit several noise features into a small icon; the
            // height scales too, so the flame's relative reach is unchanged. At 0.6 across, the
            // factor is 0 in the top row and about 0.7 at the bottom, which makes the tongue
            // taper.
            const float heat = flameHeat(x * 4, y * 4, size * 4, 0.95f, 3) * clamp01(1.3f - narrowing);
            const Rgb colour = fireColour(heat);
            uint8_t* pixel = picture.pixels.data() +
                             (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 3;
            pixel[0] = colour.red;
            pixel[1] = colour.green;
            pixel[2] = colour.blue;
        }
    }
    return picture;
}
