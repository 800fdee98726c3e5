// One screencopy frame into shared memory: the compositor says the buffer
// it wants (wl_shm format, size, stride), we make it, ask for the copy and
// wait for ready or failed. The 32-bit formats every wlroots compositor
// offers are read; others are refused.
#include "host/wayland/output_capture.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdlib>

#include "platform/posix/picture/picture_file.h"
#include "wlr-screencopy-unstable-v1-client.h"

namespace {

struct CopyState {
    uint32_t format = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t stride = 0;
    bool offered = false;  // a wl_shm buffer was offered
    bool bufferDone = false;
    bool yInvert = false;
    bool ready = false;
    bool failed = false;
};

void frameBuffer(void* data, zwlr_screencopy_frame_v1*, uint32_t format, uint32_t width, uint32_t height,
                 uint32_t stride) {
    auto* state = static_cast<CopyState*>(data);
    state->format = format;
    state->width = width;
    state->height = height;
    state->stride = stride;
    state->offered = true;
}

void frameFlags(void* data, zwlr_screencopy_frame_v1*, uint32_t flags) {
    static_cast<CopyState*>(data)->yInvert = (flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT) != 0;
}

void frameReady(void* data, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {
    static_cast<CopyState*>(data)->ready = true;
}

void frameFailed(void* data, zwlr_screencopy_frame_v1*) { static_cast<CopyState*>(data)->failed = true; }
void frameDamage(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void frameDmabuf(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {}
void frameBufferDone(void* data, zwlr_screencopy_frame_v1*) { static_cast<CopyState*>(data)->bufferDone = true; }

const zwlr_screencopy_frame_v1_listener frameListener = {frameBuffer, frameFlags,  frameReady,     frameFailed,
                                                         frameDamage, frameDmabuf, frameBufferDone};

// Where a pixel of the picture as seen lies in the buffer, whose size is
// the mode's: the output's transform turns the buffer into what is seen.
void sourcePixel(int32_t transform, uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint32_t& sx,
                 uint32_t& sy) {
    const bool flipped = transform >= WL_OUTPUT_TRANSFORM_FLIPPED;
    if (flipped) x = width - 1 - x;
    switch (transform & 3) {
        case WL_OUTPUT_TRANSFORM_90:  // the seen picture is the buffer turned a quarter clockwise
            sx = y;
            sy = width - 1 - x;
            break;
        case WL_OUTPUT_TRANSFORM_180:
            sx = width - 1 - x;
            sy = height - 1 - y;
            break;
        case WL_OUTPUT_TRANSFORM_270:
            sx = height - 1 - y;
            sy = x;
            break;
        default:
            sx = x;
            sy = y;
    }
}

// The buffer's pixels as RGB rows; false for a format we do not read.
bool convertPixels(const CopyState& state, const uint8_t* pixels, int32_t transform, RgbPicture& picture) {
    // Little-endian 32-bit words: xRGB is stored B, G, R; xBGR is R, G, B.
    int red = 0;
    int blue = 0;
    if (state.format == WL_SHM_FORMAT_XRGB8888 || state.format == WL_SHM_FORMAT_ARGB8888) {
        red = 2;
    } else if (state.format == WL_SHM_FORMAT_XBGR8888 || state.format == WL_SHM_FORMAT_ABGR8888) {
        blue = 2;
    } else {
        return false;
    }
    const bool quarter = (transform & 1) != 0;
    const uint32_t width = quarter ? state.height : state.width;
    const uint32_t height = quarter ? state.width : state.height;
    picture.rgb = static_cast<uint8_t*>(std::malloc(size_t{width} * height * 3u));
    if (!picture.rgb) return false;
    picture.width = static_cast<int32_t>(width);
    picture.height = static_cast<int32_t>(height);
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* out = picture.rgb + size_t{y} * width * 3u;
        for (uint32_t x = 0; x < width; ++x, out += 3) {
            uint32_t sx = 0;
            uint32_t sy = 0;
            sourcePixel(transform, x, y, width, height, sx, sy);
            if (state.yInvert) sy = state.height - 1 - sy;
            const uint8_t* in = pixels + size_t{sy} * state.stride + size_t{sx} * 4u;
            out[0] = in[red];
            out[1] = in[1];
            out[2] = in[blue];
        }
    }
    return true;
}

// Shared memory of the size asked for, as a wl_shm buffer.
struct ShmBuffer {
    wl_buffer* buffer = nullptr;
    void* pixels = MAP_FAILED;
    size_t size = 0;

    bool make(wl_shm* shm, const CopyState& state) {
        size = size_t{state.stride} * state.height;
        const int file = memfd_create("pyrelume-screencopy", MFD_CLOEXEC);
        if (file < 0) return false;
        if (ftruncate(file, static_cast<off_t>(size)) == 0) {
            pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
        }
        if (pixels != MAP_FAILED) {
            wl_shm_pool* pool = wl_shm_create_pool(shm, file, static_cast<int32_t>(size));
            buffer = wl_shm_pool_create_buffer(pool, 0, static_cast<int32_t>(state.width),
                                               static_cast<int32_t>(state.height),
                                               static_cast<int32_t>(state.stride), state.format);
            wl_shm_pool_destroy(pool);
        }
        close(file);
        return buffer != nullptr;
    }

    ~ShmBuffer() {
        if (buffer) wl_buffer_destroy(buffer);
        if (pixels != MAP_FAILED) munmap(pixels, size);
    }
};

}  // namespace

const RgbPicture* captureOutput(WaylandConnection& connection, const WaylandOutput& output, std::string& problem) {
    static RgbPicture picture;
    if (!connection.screencopy || !connection.shm) {
        problem = "the compositor offers no screencopy";
        return nullptr;
    }
    CopyState state;
    // 0: without the cursor.
    zwlr_screencopy_frame_v1* frame =
        zwlr_screencopy_manager_v1_capture_output(connection.screencopy, 0, output.output);
    zwlr_screencopy_frame_v1_add_listener(frame, &frameListener, &state);
    // Version 3 announces every kind of buffer and then buffer_done;
    // before it, the wl_shm one is all there is.
    const bool announcesAll = zwlr_screencopy_frame_v1_get_version(frame) >= 3;
    while (!state.failed && !(announcesAll ? state.bufferDone : state.offered)) {
        if (wl_display_dispatch(connection.display) < 0) break;
    }
    ShmBuffer buffer;
    if (state.offered && !state.failed && buffer.make(connection.shm, state)) {
        zwlr_screencopy_frame_v1_copy(frame, buffer.buffer);
        while (!state.ready && !state.failed) {
            if (wl_display_dispatch(connection.display) < 0) break;
        }
    }
    zwlr_screencopy_frame_v1_destroy(frame);
    if (!state.ready) {
        problem = "the compositor did not copy the output";
        return nullptr;
    }
    if (!convertPixels(state, static_cast<const uint8_t*>(buffer.pixels), output.transform, picture)) {
        problem = "the output's pixel format is not one we read";
        return nullptr;
    }
    return &picture;
}
