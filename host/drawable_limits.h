// The largest drawable the current OpenGL context can draw: a window past
// it is refused rather than handed to the driver, which may crash on it.
#pragma once
#include <string>

struct DrawableLimit {
    int width;
    int height;
};

// The least of the viewport, texture and renderbuffer limits of the context
// that is current.
DrawableLimit currentDrawableLimit();

// False, with a message, when a drawable of this size lies past the limit.
bool drawableFits(int width, int height, const DrawableLimit& limit, std::string& message);
