// A GL-free stand-in for the fire's OpenGL edge, for tests and benchmarks
// that run the simulation without a context. Scaling takes the nearest
// source pixel, so results are the same on every build.
#include <cstring>

#include "fire/fire_gl.h"

void fireScaleImage(int channels, int32_t widthIn, int32_t heightIn, const uint8_t* in,
                    int32_t widthOut, int32_t heightOut, uint8_t* out) {
    for (int32_t y = 0; y < heightOut; ++y) {
        const int32_t sourceY = static_cast<int32_t>(static_cast<int64_t>(y) * heightIn / heightOut);
        for (int32_t x = 0; x < widthOut; ++x) {
            const int32_t sourceX = static_cast<int32_t>(static_cast<int64_t>(x) * widthIn / widthOut);
            std::memcpy(out + (static_cast<size_t>(y) * widthOut + x) * channels,
                        in + (static_cast<size_t>(sourceY) * widthIn + sourceX) * channels,
                        static_cast<size_t>(channels));
        }
    }
}

uint32_t fireCreateTexture(int32_t, const uint8_t*) { return 1; }
uint32_t createRgbaTexture(int32_t, int32_t, const uint8_t*) { return 1; }
void fireUploadTexture(uint32_t, int32_t, int32_t, const uint8_t*) {}
void fireDeleteTexture(uint32_t) {}
