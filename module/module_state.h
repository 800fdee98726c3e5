// Module-wide variables: one set per loaded library. Only the module's own
// files (exports, setup, draw, capture) use them.
#pragma once
#include <cstdint>

#include "module/font_cells.h"
#include "platform/win32_api.h"

class FireState;

struct EngineInfo {
    uint8_t value1;
    int32_t value2;
    int32_t value3;
    int32_t viewportWidth;
    int32_t viewportHeight;
    int32_t value6;
    int32_t engineFlags;
    HWND hostWindow;
    int32_t value9;
};

constexpr double defaultStepInterval = 1.0 / 60.0;

extern char moduleName[80];
extern char registryPath[32];
extern EngineInfo engineInfo;
extern int32_t fontValues[fontValueCount];
extern FireState* fireState;
extern int32_t setupStage;
extern bool setupDone;
extern bool captureDesktop;
extern double stepInterval;
extern uint32_t desktopTexture;
extern bool runEnded;  // EndStuff has run; later frame calls do nothing

// Frame pacing.
extern double frameTime;
extern double stepTimer;
extern int32_t drawsSinceCapture;
