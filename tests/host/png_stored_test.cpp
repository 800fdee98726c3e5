// The PNG writer that the Windows host uses, read back by libpng: every
// pixel comes back, at sizes that take one stored block, exactly one, and
// several.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/win32/png_stored.h"
#include "tests/support/png_picture.h"
#include "tests/support/temporary_config.h"

namespace {

std::vector<uint8_t> pattern(int width, int height) {
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return rgb;
}

TEST(StoredPng, LibpngReadsBackEveryPixel) {
    const TemporaryConfig folder;
    ASSERT_TRUE(folder.ready());
    struct Size {
        int width, height;
    };
    // 1456 x 15 fills one stored block to the last of its 65535 bytes;
    // 1456 x 16 needs a second block for one row.
    const Size sizes[] = {{1, 1}, {3, 2}, {1456, 15}, {1456, 16}, {640, 480}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        const std::string path = folder.path() + "/picture.png";
        const std::vector<uint8_t> rgb = pattern(size.width, size.height);
        ASSERT_TRUE(writeStoredPng(path, size.width, size.height, rgb.data()));
        Picture picture;
        ASSERT_TRUE(readPng(path, picture));
        EXPECT_EQ(picture.width, size.width);
        EXPECT_EQ(picture.height, size.height);
        EXPECT_EQ(picture.rgb, rgb);
    }
}

TEST(StoredPng, RefusesWhatItCannotWrite) {
    const uint8_t pixel[3] = {1, 2, 3};
    EXPECT_FALSE(writeStoredPng("/nonexistent-folder/picture.png", 1, 1, pixel));
    const TemporaryConfig folder;
    EXPECT_FALSE(writeStoredPng(folder.path() + "/empty.png", 0, 1, pixel));
    EXPECT_FALSE(writeStoredPng(folder.path() + "/empty.png", 1, -1, pixel));
    // 30000 x 30000 pixels do not fit one chunk; refused before any is read.
    EXPECT_FALSE(writeStoredPng(folder.path() + "/huge.png", 30000, 30000, pixel));
}

}  // namespace
