// Composition of the picture from the heat field, the palette and the
// desktop by burn style, pixel by pixel and on whole fields of any content.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "tests/fire/fire_step_fixture.h"

namespace {

using firetest::cell;
using firetest::fillPseudoRandom;
using firetest::fireSettings;
using firetest::makeFire;

// Composition of one pixel: palette entry, desktop pixel, burn style.
TEST(Composition, OnePixelPerBurnStyle) {
    struct Case {
        int32_t style;
        PaletteEntry palette;
        uint8_t desktop[4];
        uint8_t expected[4];
    };
    const Case cases[] = {
        {0, {200, 0, 10, 248}, {101, 255, 7, 255}, {250, 127, 13, 255}},
        {0, {200, 240, 55, 0}, {255, 20, 0, 0}, {255, 250, 55, 0}},
        {0, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {0, {248, 248, 248, 248}, {255, 255, 255, 7}, {255, 255, 255, 255}},
        {0, {100, 100, 100, 100}, {1, 2, 3, 4}, {100, 101, 101, 104}},
        {1, {200, 0, 10, 248}, {101, 255, 7, 255}, {200, 0, 10, 255}},
        {2, {200, 240, 55, 100}, {255, 20, 0, 155}, {200, 240, 55, 255}},
        {3, {200, 240, 55, 100}, {255, 20, 0, 156}, {200, 240, 55, 255}},
        {3, {4, 8, 12, 16}, {255, 255, 255, 3}, {4, 8, 12, 19}},
        // Entries beyond a byte, as a palette written from outside may hold,
        // are held at 255, those of the top bit set too.
        {1, {300, 65535, 255, 32768}, {0, 0, 0, 0}, {255, 255, 255, 255}},
        {1, {1000, 254, 256, 0}, {9, 9, 9, 3}, {255, 254, 255, 3}},
        // Styles the registry or the dialog can hold beyond 0 to 3 compose
        // like every style other than 0.
        {5, {200, 0, 10, 248}, {101, 255, 7, 0}, {200, 0, 10, 248}},
        {-1, {200, 0, 10, 0}, {101, 255, 7, 40}, {200, 0, 10, 40}},
    };
    auto fire = makeFire(fireSettings(0));
    const int32_t w = fire->width, h = fire->height;
    // A pixel in the middle of a row and one at a row's end.
    const int32_t pixels[][2] = {{5, 9}, {w - 1, h - 1}, {0, 0}};
    for (const Case& c : cases) {
        for (const auto& p : pixels) {
            const int32_t x = p[0], y = p[1];
            SCOPED_TRACE(testing::Message() << "style " << c.style << " at " << x << "," << y);
            fire->burnStyle = c.style;
            std::memset(fire->heatBRows, 0, static_cast<size_t>(w) * h);
            cell(fire->heatBRows, *fire, x, y) = 200;
            fire->palette[200] = c.palette;
            // Desktop-map row H - 1 - y lies under fire row y.
            std::memcpy(fire->desktopMap + (static_cast<size_t>(h - 1 - y) * w + x) * 4, c.desktop,
                        4);
            fire->composeRgba();
            const uint8_t* out = fire->rgbaBuffer + (static_cast<size_t>(y) * w + x) * 4;
            for (int k = 0; k < 4; ++k) EXPECT_EQ(out[k], c.expected[k]) << "byte " << k;
            std::memset(fire->desktopMap + (static_cast<size_t>(h - 1 - y) * w + x) * 4, 0, 4);
        }
    }
}

// Runs of one heat, 1 to 40 cells long, half of them cold: a fire's field,
// where many stretches of cells share a palette entry and some just miss.
void fillRuns(uint8_t* bytes, size_t count, uint32_t seed) {
    lcg::srand(seed);
    for (size_t i = 0; i < count;) {
        const size_t length = std::min(count - i, static_cast<size_t>(1 + lcg::rand() % 40));
        const uint8_t value = lcg::rand() % 2 == 0 ? 0 : static_cast<uint8_t>(lcg::rand() >> 3);
        std::memset(bytes + i, value, length);
        i += length;
    }
}

// Mostly cold, as a young fire is: cold stretches of up to 300 cells, whole
// rows among them, between hot runs of up to 20.
void fillColdStretches(uint8_t* bytes, size_t count, uint32_t seed) {
    lcg::srand(seed);
    for (size_t i = 0; i < count;) {
        const bool cold = lcg::rand() % 4 != 0;
        const size_t length =
            std::min(count - i, static_cast<size_t>(1 + lcg::rand() % (cold ? 300 : 20)));
        std::memset(bytes + i, cold ? 0 : 1 + lcg::rand() % 255, length);
        i += length;
    }
}

// Composes a field filled by fill and checks every pixel against the plain
// rule: palette colour plus, with style 0, half the desktop colour, each
// channel held at 255, and the burn mark added to the alpha.
// A width below the preset's (the buffers stay as large) leaves a row's end
// to the narrower code.
void checkComposition(int32_t width, int32_t style, void (*fill)(uint8_t*, size_t, uint32_t),
                      bool warmZero) {
    auto fire = makeFire(fireSettings(1, style, 2));
    fire->width = width;
    const int32_t w = fire->width, h = fire->height;
    if (warmZero) fire->palette[0] = PaletteEntry{3, 0, 200, 9};
    fill(fire->heatBRows, static_cast<size_t>(w) * h, 11);
    fillPseudoRandom(fire->desktopMap, static_cast<size_t>(w) * h * 4, 12);
    fire->composeRgba();
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const PaletteEntry& p = fire->palette[cell(fire->heatBRows, *fire, x, y)];
            const uint8_t* d = fire->desktopMap + (static_cast<size_t>(h - 1 - y) * w + x) * 4;
            const uint8_t* out = fire->rgbaBuffer + (static_cast<size_t>(y) * w + x) * 4;
            const int32_t colour[3] = {p.red, p.green, p.blue};
            for (int k = 0; k < 3; ++k) {
                const int32_t expected =
                    style == 0 ? std::min(255, colour[k] + d[k] / 2) : colour[k];
                ASSERT_EQ(out[k], expected) << x << "," << y << " channel " << k;
            }
            ASSERT_EQ(out[3], std::min(255, p.alpha + d[3])) << x << "," << y;
        }
    }
}

TEST(Composition, MatchesThePerPixelRuleOnArbitraryContent) {
    const struct {
        const char* name;
        void (*fill)(uint8_t*, size_t, uint32_t);
    } fills[] = {{"noise", fillPseudoRandom}, {"runs", fillRuns}, {"cold", fillColdStretches}};
    firetest::onEachVectorPath([&fills](const char* path) {
        for (const auto& fill : fills) {
            // An entry 0 that adds something must not be taken for an empty one.
            for (const bool warmZero : {false, true}) {
                for (int32_t style : {0, 1, 2, 3, 5}) {
                    for (int32_t width : {256, 203}) {
                        SCOPED_TRACE(testing::Message() << path << ", " << fill.name << " style "
                                                        << style << " width " << width
                                                        << (warmZero ? " warm entry 0" : ""));
                        checkComposition(width, style, fill.fill, warmZero);
                    }
                }
            }
        }
    });
}

TEST(Composition, OtherStylesShowOnlyTheDesktopMark) {
    auto fire = makeFire(fireSettings(0, 1));
    const int32_t w = fire->width, h = fire->height;
    const size_t pictureBytes = static_cast<size_t>(w) * h * 4;
    fillPseudoRandom(fire->heatBRows, static_cast<size_t>(w) * h, 3);
    fillPseudoRandom(fire->desktopMap, pictureBytes, 4);
    fire->composeRgba();
    const std::vector<uint8_t> first(fire->rgbaBuffer, fire->rgbaBuffer + pictureBytes);

    for (size_t i = 0; i < pictureBytes; i += 4) fire->desktopMap[i] ^= 0x5a;
    fire->composeRgba();
    EXPECT_EQ(0, std::memcmp(first.data(), fire->rgbaBuffer, pictureBytes));

    fire->desktopMap[3] = 0;
    fire->desktopMap[7] = 255;
    fire->composeRgba();
    EXPECT_NE(0, std::memcmp(first.data(), fire->rgbaBuffer, pictureBytes));
}

}  // namespace
