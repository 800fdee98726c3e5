// Per-frame calls: record the frame time, pace the simulation, and draw the
// desktop with the fire blended over it.
#include <cmath>

#include "capture/desktop_capture.h"
#include "fire/fire_state.h"
#include "module/module_api.h"
#include "module/module_state.h"
#include "platform/gl_api.h"

namespace {

// Whether a frame is running: setup has finished and the run has not ended.
bool running() { return setupDone && !runEnded; }

void returnHostWindowAfterCapture() {
    if (!captureDesktop || drawsSinceCapture >= 4) return;
    ++drawsSinceCapture;
    if (drawsSinceCapture == 3) MoveHostWindow(true);
}

// At most one step per draw; what the timer overshot is dropped.
void paceSimulation() {
    stepTimer -= frameTime;
    if (stepTimer < 0.0) {
        stepTimer = stepInterval;
        if (fireState) fireState->step(frameTime);
    }
}

void drawQuad(float width, float height, bool flipped) {
    const float top = flipped ? 0.0f : 1.0f;
    const float bottom = 1.0f - top;
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, bottom);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glTexCoord2f(1.0f, bottom);
    glVertex3f(width, 0.0f, 0.0f);
    glTexCoord2f(1.0f, top);
    glVertex3f(width, height, 0.0f);
    glTexCoord2f(0.0f, top);
    glVertex3f(0.0f, height, 0.0f);
    glEnd();
}

void drawLayers() {
    const int32_t width = engineInfo.viewportWidth;
    const int32_t height = engineInfo.viewportHeight;
    if (width <= 0 || height <= 0) return;  // nothing to draw into

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);

    glBindTexture(GL_TEXTURE_2D, desktopTexture);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    drawQuad(static_cast<float>(width), static_cast<float>(height), false);

    if (fireState && fireState->ready()) {
        glBindTexture(GL_TEXTURE_2D, fireState->fireTexture);
        glEnable(GL_BLEND);
        drawQuad(static_cast<float>(width), static_cast<float>(height), true);
        glDisable(GL_BLEND);
    }
}

}  // namespace

MODULE_EXPORT bool UpdateStuff(double seconds) {
    // A NaN, infinite or negative frame counts as no time passing, so the
    // step timer can neither run away nor stall for good.
    frameTime = (std::isfinite(seconds) && seconds > 0.0) ? seconds : 0.0;
    return true;
}

MODULE_EXPORT void DrawStuff() {
    if (!running()) return;
    returnHostWindowAfterCapture();
    paceSimulation();
    drawLayers();
}
