/*
 * Asks the current context for its size limits, keeps the smallest for each axis, and holds a
 * window's size against them; a size equal to the limit still fits.
 */
#include "host/drawable_limits.h"

#include <algorithm>

#include "platform/gl_api.h"

namespace {

// OpenGL 3.0 and the framebuffer extensions; gl.h of 1.1 does not name it.
constexpr GLenum maxRenderbufferSize = 0x84E8;

}  // namespace

DrawableLimit currentDrawableLimit() {
    GLint viewport[2] = {0, 0};
    GLint texture = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    // The viewport has a limit for each axis, a texture one for both: 16384x8192 with 10000 gives
    // 10000x8192.
    DrawableLimit limit = {std::min(viewport[0], texture), std::min(viewport[1], texture)};
    // Drops errors left by earlier calls, which the check below would take for the renderbuffer
    // query's; bounded, in case the context never stops reporting them.
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    GLint renderbuffer = 0;
    glGetIntegerv(maxRenderbufferSize, &renderbuffer);
    // A context without renderbuffers answers with an error and leaves it 0.
    if (glGetError() == GL_NO_ERROR && renderbuffer > 0) {
        limit.width = std::min(limit.width, renderbuffer);
        limit.height = std::min(limit.height, renderbuffer);
    }
    return limit;
}

bool drawableFits(int width, int height, const DrawableLimit& limit, std::string& message) {
    if (width <= limit.width && height <= limit.height) return true;
    message = "the window is " + std::to_string(width) + "x" + std::to_string(height) +
              ", larger than OpenGL here can draw (at most " + std::to_string(limit.width) + "x" +
              std::to_string(limit.height) + ")";
    return false;
}
