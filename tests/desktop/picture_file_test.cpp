// Reading picture files for the desktop: every good kind decodes to the
// picture written, every bad one is refused with its reason, a file cut
// short anywhere is truncated, and no damaged byte makes the decoder read
// or write out of bounds.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/posix/picture/picture_file.h"
#include "fixtures/picture_files.h"
#include "tests/support/temporary_config.h"

namespace {

std::string readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// A file in memory, rewritten thousands of times without touching a disk;
// the decoder opens it by its path like any other.
class MemoryFile {
public:
    MemoryFile() : descriptor(memfd_create("picture", MFD_CLOEXEC)) {}
    ~MemoryFile() {
        if (descriptor >= 0) close(descriptor);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    bool write(const std::string& bytes) {
        return ftruncate(descriptor, 0) == 0 &&
               pwrite(descriptor, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
    }
    std::string path() const { return "/proc/self/fd/" + std::to_string(descriptor); }

private:
    int descriptor;
};

// True when (x, y) lies at least margin pixels from every block edge.
bool insideBlock(int x, int y, int width, int height, int margin) {
    const int fromEdge = std::min({x, y, width - 1 - x, height - 1 - y, std::abs(y - height / 2),
                                   y >= height / 2 ? std::abs(x - width / 2) : margin});
    return fromEdge >= margin;
}

TEST(PictureFile, EachCaseIsDecodedOrRefusedWithItsReason) {
    const TemporaryConfig folder;
    ASSERT_TRUE(folder.ready());
    for (const PictureFileCase& c : pictureFileCases()) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.path() + "/" + c.name;
        ASSERT_TRUE(c.make(path));
        std::string why;
        if (!caseApplies(c, path, why)) {
            std::printf("[  SKIPPED ] %s: %s\n", c.name, why.c_str());
            continue;
        }
        RgbPicture picture;
        PictureProblem problem;
        const bool read = readPictureFile(path.c_str(), picture, problem);
        if (c.problem) {
            EXPECT_FALSE(read);
            EXPECT_STREQ(problem.text, c.problem);
            EXPECT_EQ(picture.rgb, nullptr);
            continue;
        }
        ASSERT_TRUE(read) << problem.text;
        EXPECT_STREQ(problem.text, "");
        ASSERT_EQ(picture.width, testPictureWidth);
        ASSERT_EQ(picture.height, testPictureHeight);
        // A lossless file gives back every pixel; a lossy one those well
        // inside their blocks, nearly.
        const int margin = c.tolerance ? 8 : 0;
        int compared = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                if (!insideBlock(x, y, picture.width, picture.height, margin)) continue;
                const uint8_t* p = picture.rgb + (static_cast<size_t>(y) * picture.width + x) * 3;
                const Rgb want = blockAt(*c.blocks, x, y, picture.width, picture.height);
                for (int channel = 0; channel < 3; ++channel) {
                    ASSERT_LE(std::abs(p[channel] - want[channel]), c.tolerance)
                        << "channel " << channel << " at column " << x << ", row " << y;
                }
                ++compared;
            }
        }
        EXPECT_GT(compared, picture.width * picture.height / 4);
    }
}

// Cut after any number of bytes, a picture is truncated; the whole file is
// read. Short of its signature too: what is there is its beginning.
TEST(PictureFile, EveryShortenedFileIsTruncated) {
    const TemporaryConfig folder;
    ASSERT_TRUE(folder.ready());
    for (const PictureFileCase& c : pictureFileCases()) {
        if (c.problem) continue;
        SCOPED_TRACE(c.name);
        const std::string whole = folder.path() + "/" + c.name;
        ASSERT_TRUE(c.make(whole));
        const std::string bytes = readBytes(whole);
        MemoryFile cut;
        const std::string path = cut.path();
        for (size_t length = 0; length <= bytes.size(); ++length) {
            ASSERT_TRUE(cut.write(bytes.substr(0, length)));
            RgbPicture picture;
            PictureProblem problem;
            const bool usable = readPictureFile(path.c_str(), picture, problem);
            const char* want = length == 0 ? "is empty" : length < bytes.size() ? "is truncated" : "";
            ASSERT_STREQ(problem.text, want) << "after " << length << " of " << bytes.size() << " bytes";
            ASSERT_EQ(usable, length == bytes.size());
        }
    }
}

// Each byte in turn spoiled: the picture may still decode, or be refused
// for a reason; under the sanitizers nothing is read or written astray.
TEST(PictureFile, NoDamagedByteLeadsTheDecoderAstray) {
    const TemporaryConfig folder;
    ASSERT_TRUE(folder.ready());
    for (const char* name : {"rgb.png", "interlaced.png", "baseline.jpg", "progressive.jpg"}) {
        SCOPED_TRACE(name);
        const std::string whole = folder.path() + "/" + name;
        bool made = false;
        for (const PictureFileCase& c : pictureFileCases()) {
            if (std::string(c.name) == name) made = c.make(whole);
        }
        ASSERT_TRUE(made);
        const std::string bytes = readBytes(whole);
        MemoryFile spoiled;
        const std::string path = spoiled.path();
        for (size_t offset = 0; offset < bytes.size(); ++offset) {
            std::string damaged = bytes;
            damaged[offset] = static_cast<char>(damaged[offset] ^ 0xff);
            ASSERT_TRUE(spoiled.write(damaged));
            RgbPicture picture;
            PictureProblem problem;
            if (readPictureFile(path.c_str(), picture, problem)) {
                ASSERT_GT(picture.width, 0) << "offset " << offset;
                ASSERT_GT(picture.height, 0) << "offset " << offset;
                ASSERT_NE(picture.rgb, nullptr) << "offset " << offset;
            } else {
                ASSERT_NE(problem.text[0], '\0') << "a refusal says why, offset " << offset;
            }
        }
    }
}

struct LimitCase {
    uint32_t width;
    uint32_t height;
    bool usable;
};

// The limits themselves: a side of 16384 and 2^25 pixels in all are kept.
TEST(PictureFile, SizesUpToTheLimitsAreKept) {
    const TemporaryConfig folder;
    ASSERT_TRUE(folder.ready());
    const LimitCase cases[] = {
        {16384, 1, true}, {1, 16384, true}, {16384, 2048, true},
        {16385, 1, false}, {1, 16385, false}, {5793, 5793, false}, {16384, 2049, false},
    };
    const std::string path = folder.path() + "/limit.png";
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Refused ones are refused by their header alone.
        ASSERT_TRUE(c.usable ? writeBlocksPng(path, PngLayout::palette, static_cast<int>(c.width),
                                              static_cast<int>(c.height), colourBlocks)
                             : writePngHeader(path, c.width, c.height));
        RgbPicture picture;
        PictureProblem problem;
        EXPECT_EQ(readPictureFile(path.c_str(), picture, problem), c.usable) << problem.text;
        if (!c.usable) {
            EXPECT_EQ(std::string(problem.text).rfind("is too large: ", 0), 0u) << problem.text;
        }
    }
}

}  // namespace
