// The resources compiled into a built Windows module, read back out of the
// file: the ids, sizes and formats of the bitmaps, and the settings dialog
// as its table describes it.
//   module_resources_test <module file> [gtest options]
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "settings/dialog_template.h"
#include "tests/support/pe_resources.h"

namespace {

std::string modulePath;

class ModuleResources : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loaded = readPeModule(modulePath, module, error); }
    void SetUp() override { ASSERT_TRUE(loaded) << modulePath << ": " << error; }

    static PeModule module;
    static bool loaded;
    static std::string error;
};

PeModule ModuleResources::module;
bool ModuleResources::loaded = false;
std::string ModuleResources::error;

TEST_F(ModuleResources, HoldsTheThreeBitmapsAndTheDialogOnly) {
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {{resourceTypeBitmap, 102},
                                                                 {resourceTypeBitmap, 103},
                                                                 {resourceTypeBitmap, 107},
                                                                 {resourceTypeDialog, 2003}};
    EXPECT_EQ(module.keys(), expected);
}

struct BitmapCase {
    uint32_t id;
    int32_t width;
    int32_t height;
    uint16_t bitsPerPixel;
    uint32_t paletteColours;
};

// Bottom-up (positive height), uncompressed, and exactly header, palette and
// padded rows long.
TEST_F(ModuleResources, BitmapsHaveTheirSizesAndFormats) {
    const BitmapCase cases[] = {
        {102, 256, 128, 8, 256},
        {103, 3072, 32, 8, 256},
        {107, 270, 300, 24, 0},
    };
    for (const BitmapCase& expected : cases) {
        SCOPED_TRACE("bitmap " + std::to_string(expected.id));
        const PeResource* bitmap = module.find(resourceTypeBitmap, expected.id);
        ASSERT_NE(bitmap, nullptr);
        BitmapHeader header{};
        ASSERT_TRUE(readBitmapHeader(bitmap->data, header));
        EXPECT_EQ(header.headerSize, 40u);
        EXPECT_EQ(header.width, expected.width);
        EXPECT_EQ(header.height, expected.height);
        EXPECT_EQ(header.planes, 1);
        EXPECT_EQ(header.bitsPerPixel, expected.bitsPerPixel);
        EXPECT_EQ(header.compression, 0u);  // BI_RGB
        EXPECT_EQ(header.coloursUsed, expected.paletteColours);
        const size_t stride =
            (static_cast<size_t>(expected.width) * expected.bitsPerPixel / 8 + 3) & ~size_t{3};
        EXPECT_EQ(bitmap->data.size(),
                  40 + expected.paletteColours * 4 + stride * static_cast<size_t>(expected.height));
    }
}

// Each glyph cell of the strip inked where its character puts ink: blank
// for the space and DEL, low for '_' and '.', high for '^' and '\''. A strip
// stored top-down, or shifted by a cell, fails.
TEST_F(ModuleResources, GlyphStripHoldsTheCharactersInOrder) {
    const PeResource* strip = module.find(resourceTypeBitmap, 103);
    ASSERT_NE(strip, nullptr);
    constexpr size_t bits = 40 + 256 * 4;
    constexpr int cell = 32;
    ASSERT_EQ(strip->data.size(), bits + 3072u * 32u);
    // Ink in one cell's rows, counted from the top of the picture.
    auto ink = [&](char code, int fromRow, int toRow) {
        int count = 0;
        for (int row = fromRow; row < toRow; ++row) {
            const size_t stored = static_cast<size_t>(cell - 1 - row);  // bottom-up
            for (int column = 0; column < cell; ++column) {
                const size_t x = static_cast<size_t>((code - 32) * cell + column);
                count += strip->data[bits + stored * 3072 + x] > 0;
            }
        }
        return count;
    };
    EXPECT_EQ(ink(' ', 0, cell), 0);
    EXPECT_EQ(ink(static_cast<char>(127), 0, cell), 0);
    for (int code = 33; code < 127; ++code) {
        EXPECT_GT(ink(static_cast<char>(code), 0, cell), 0) << "character " << code;
    }
    for (const char low : {'_', '.'}) {
        EXPECT_EQ(ink(low, 0, cell / 2), 0) << low;
        EXPECT_GT(ink(low, cell / 2, cell), 0) << low;
    }
    for (const char high : {'^', '\''}) {
        EXPECT_GT(ink(high, 0, cell / 2), 0) << high;
        EXPECT_EQ(ink(high, cell / 2, cell), 0) << high;
    }
}

// The compiled template against the table it was generated from, and a few
// values pinned outright.
TEST_F(ModuleResources, SettingsDialogMatchesItsTable) {
    const PeResource* resource = module.find(resourceTypeDialog, 2003);
    ASSERT_NE(resource, nullptr);
    DialogResource dialog;
    ASSERT_TRUE(readDialogResource(resource->data, dialog));
    const DialogTemplate& table = settingsDialogTemplate;

    EXPECT_EQ(dialog.caption, "Pyrelume Settings");
    EXPECT_EQ(dialog.fontPoints, 8);
    EXPECT_EQ(dialog.fontFace, "MS Sans Serif");
    EXPECT_EQ(dialog.style, 0x80C80AC0u);
    EXPECT_EQ(dialog.extendedStyle, 0u);
    for (const DialogName& none : {dialog.menu, dialog.windowClass}) {
        EXPECT_FALSE(none.isNumber);
        EXPECT_EQ(none.text, "");
    }
    EXPECT_EQ(dialog.x, 0);
    EXPECT_EQ(dialog.y, 0);
    EXPECT_EQ(dialog.width, 383);
    EXPECT_EQ(dialog.height, 201);
    EXPECT_EQ(dialog.style, table.style);
    ASSERT_EQ(dialog.items.size(), 20u);
    ASSERT_EQ(static_cast<int>(dialog.items.size()), table.controlCount);

    for (int index = 0; index < table.controlCount; ++index) {
        const DialogControl& expected = table.controls[index];
        const DialogItem& item = dialog.items[static_cast<size_t>(index)];
        SCOPED_TRACE("control " + std::to_string(index) + ", id " + std::to_string(expected.id));
        EXPECT_EQ(item.id, expected.id);
        EXPECT_EQ(dialogClassName(item.windowClass), expected.className);
        EXPECT_EQ(item.style, expected.style);
        EXPECT_EQ(item.extendedStyle, 0u);
        EXPECT_EQ(item.x, expected.x);
        EXPECT_EQ(item.y, expected.y);
        EXPECT_EQ(item.width, expected.width);
        EXPECT_EQ(item.height, expected.height);
        EXPECT_EQ(item.creationDataSize, 0);
        if (expected.bitmapId != 0) {
            EXPECT_TRUE(item.text.isNumber);
            EXPECT_EQ(item.text.number, expected.bitmapId);
        } else {
            EXPECT_FALSE(item.text.isNumber);
            EXPECT_EQ(item.text.text, expected.caption ? expected.caption : "");
        }
    }
    // The banner shows bitmap 107 and answers to id 1007.
    EXPECT_EQ(dialog.items[13].id, 1007);
    EXPECT_EQ(dialog.items[13].text.number, 107);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: module_resources_test <module file> [gtest options]\n");
        return 2;
    }
    modulePath = argv[1];
    return RUN_ALL_TESTS();
}
