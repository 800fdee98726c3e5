// The fire's GL edge under a real context: whatever pixel-store state the
// host left behind, scaling and texture transfers read and write exactly our
// buffers, and the host's state is given back.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "fire/fire_gl.h"
#include "fire/fire_state.h"
#include "fire/module_random.h"
#include "platform/gl_api.h"
#include "tests/support/gl_test_context.h"

namespace {

// Runs cooling-noise creation, image scaling and texture upload while the host's pixel-store
// parameters hold non-default values, and checks the bytes that come out. The table pairs each
// parameter with such a value: setHostileState applies it, setDefaultState takes it back, and the
// first test reads it once more to see what init left behind. The fixture creates a context before
// each test, since the GL calls need a current one.
const GLenum hostileState[][2] = {
    {GL_UNPACK_ROW_LENGTH, 1000}, {GL_UNPACK_SKIP_ROWS, 7}, {GL_UNPACK_SKIP_PIXELS, 3},
    {GL_UNPACK_ALIGNMENT, 8},     {GL_PACK_ROW_LENGTH, 999}, {GL_PACK_SKIP_ROWS, 5},
    {GL_PACK_SKIP_PIXELS, 2},     {GL_PACK_ALIGNMENT, 8},    {GL_PACK_SWAP_BYTES, 1},
    {GL_UNPACK_SWAP_BYTES, 1}};

void setHostileState() {
    for (const auto& entry : hostileState) glPixelStorei(entry[0], static_cast<GLint>(entry[1]));
}

bool isAlignment(GLenum name) { return name == GL_PACK_ALIGNMENT || name == GL_UNPACK_ALIGNMENT; }

// An alignment must be 1, 2, 4 or 8, so it goes back to its default of 4 while the others go back
// to 0.
void setDefaultState() {
    for (const auto& entry : hostileState) glPixelStorei(entry[0], isAlignment(entry[0]) ? 4 : 0);
}

// The same seed on each call gives two fires equal draws, so their cooling maps can be compared
// byte for byte.
std::unique_ptr<FireState> fireAt(int32_t fireRes) {
    lcg::srand(7);
    auto fire = std::make_unique<FireState>();
    EXPECT_TRUE(fire->init(ModuleSettings{fireRes, 0, 0, 20, 20, 1}));
    return fire;
}

class FireGlEdge : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(context.create()); }
    GlTestContext context;
};

TEST_F(FireGlEdge, CoolingNoiseIgnoresTheHostsPixelStore) {
    for (int32_t fireRes : {0, 2}) {
        SCOPED_TRACE(fireRes);
        // The second pass would otherwise inherit the first one's hostile values.
        setDefaultState();
        auto clean = fireAt(fireRes);
        setHostileState();
        auto hostile = fireAt(fireRes);
        const size_t bytes = static_cast<size_t>(clean->width) * clean->height;
        EXPECT_EQ(std::memcmp(clean->coolingMap, hostile->coolingMap, bytes), 0);

        // Creating the fire texture sets the unpack alignment to 4 on purpose;
        // everything else is the host's again.
        for (const auto& entry : hostileState) {
            GLint value = -1;
            glGetIntegerv(entry[0], &value);
            const GLint expected = entry[0] == GL_UNPACK_ALIGNMENT ? 4 : static_cast<GLint>(entry[1]);
            EXPECT_EQ(value, expected) << "state not restored: " << entry[0];
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(FireGlEdge, ScaledRgbaStaysInsideTheOutputBuffer) {
    setHostileState();
    const int32_t in = 64, out = 16;
    std::vector<uint8_t> source(in * in * 4, 200);
    // A guard band after the output catches any write past its end.
    std::vector<uint8_t> target(out * out * 4 + 4096, 0xAB);
    // If the pack row length counted, rows would lie 4000 bytes apart (999 pixels of 4 bytes,
    // rounded up to 8) instead of 64.
    fireScaleImage(4, in, in, source.data(), out, out, target.data());
    for (size_t i = 0; i < static_cast<size_t>(out * out * 4); ++i) ASSERT_EQ(target[i], 200) << i;
    for (size_t i = out * out * 4; i < target.size(); ++i) ASSERT_EQ(target[i], 0xAB) << i;
}

TEST_F(FireGlEdge, UploadedPixelsArriveUnshifted) {
    setHostileState();
    auto fire = fireAt(0);
    const int32_t w = fire->width;
    for (int32_t i = 0; i < w * w * 4; ++i) fire->rgbaBuffer[i] = static_cast<uint8_t>(i * 7);
    fireUploadTexture(fire->fireTexture, w, w, fire->rgbaBuffer);
    // glGetTexImage obeys the pack state too, so the defaults must return first or it would write
    // outside the tightly sized vector.
    setDefaultState();
    std::vector<uint8_t> readBack(static_cast<size_t>(w) * w * 4);
    glBindTexture(GL_TEXTURE_2D, fire->fireTexture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, readBack.data());
    EXPECT_EQ(std::memcmp(readBack.data(), fire->rgbaBuffer, readBack.size()), 0);
}

}  // namespace
