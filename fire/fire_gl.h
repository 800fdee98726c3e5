// The fire's only contact with OpenGL and GLU. The module links the real
// implementation (fire_gl.cpp); headless tests and benchmarks link a
// stand-in (fire_gl_headless.cpp) so the simulation runs without a context.
#pragma once
#include <cstdint>

// Scales an image of 1-byte red (channels 1) or 4-byte RGBA (channels 4)
// pixels, tightly packed, whatever pixel-store state the caller left.
void fireScaleImage(int channels, int32_t widthIn, int32_t heightIn, const uint8_t* in,
                    int32_t widthOut, int32_t heightOut, uint8_t* out);

// Creates the square RGBA fire texture from pixels; leaves it bound.
uint32_t fireCreateTexture(int32_t size, const uint8_t* rgba);

// A clamped, linearly filtered RGBA texture of one level from tightly packed
// pixels, left bound; the desktop capture makes its texture the same way.
uint32_t createRgbaTexture(int32_t width, int32_t height, const uint8_t* rgba);

// Replaces the whole texture's contents in place.
void fireUploadTexture(uint32_t texture, int32_t width, int32_t height, const uint8_t* rgba);

void fireDeleteTexture(uint32_t texture);
