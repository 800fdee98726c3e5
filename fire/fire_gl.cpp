// The fire's OpenGL edge: GLU scaling and the fire texture.
#include "fire/fire_gl.h"

#include "platform/gl_api.h"

namespace {

// Pixel-store state as our buffers expect it: tightly packed rows, nothing
// skipped, no byte swapping. Whatever the host set is saved and restored,
// so a row length it left behind can never make a read or write overrun.
void pushPackedPixelStore() {
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    const GLenum zeroed[] = {GL_PACK_ROW_LENGTH,   GL_PACK_SKIP_ROWS,   GL_PACK_SKIP_PIXELS,
                             GL_PACK_SWAP_BYTES,   GL_PACK_LSB_FIRST,   GL_UNPACK_ROW_LENGTH,
                             GL_UNPACK_SKIP_ROWS,  GL_UNPACK_SKIP_PIXELS, GL_UNPACK_SWAP_BYTES,
                             GL_UNPACK_LSB_FIRST};
    for (GLenum name : zeroed) glPixelStorei(name, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

}  // namespace

void fireScaleImage(int channels, int32_t widthIn, int32_t heightIn, const uint8_t* in,
                    int32_t widthOut, int32_t heightOut, uint8_t* out) {
    const GLenum format = channels == 1 ? GL_RED : GL_RGBA;
    pushPackedPixelStore();
    gluScaleImage(format, widthIn, heightIn, GL_UNSIGNED_BYTE, in, widthOut, heightOut,
                  GL_UNSIGNED_BYTE, out);
    glPopClientAttrib();
}

uint32_t fireCreateTexture(int32_t size, const uint8_t* rgba) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return createRgbaTexture(size, size, rgba);
}

uint32_t createRgbaTexture(int32_t width, int32_t height, const uint8_t* rgba) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    pushPackedPixelStore();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glPopClientAttrib();
    return texture;
}

void fireUploadTexture(uint32_t texture, int32_t width, int32_t height, const uint8_t* rgba) {
    glBindTexture(GL_TEXTURE_2D, texture);
    pushPackedPixelStore();
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glPopClientAttrib();
}

void fireDeleteTexture(uint32_t texture) {
    GLuint name = texture;
    glDeleteTextures(1, &name);
}
