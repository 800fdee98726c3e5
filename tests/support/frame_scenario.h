// One run's module-wide frame state, set up directly, so each scenario of a
// test starts from a fresh run without a full staged setup (and its wait).
#pragma once
#include "fire/fire_state.h"
#include "module/module_state.h"

// A running module: setup done, nothing drawn yet, no capture, and a fire
// initialised at the given resolution (the GL context must be current).
inline void StartFrameScenario(int32_t fireRes, double interval) {
    if (fireState) {
        fireState->shutdown();
        delete fireState;
    }
    fireState = new FireState();
    ModuleSettings fireSettings = {fireRes, 0, 0, 20, 20, 1};
    fireState->init(fireSettings);
    setupDone = true;
    runEnded = false;
    captureDesktop = false;
    desktopTexture = 0;
    stepInterval = interval;
    frameTime = 0.0;
    stepTimer = 0.0;
    drawsSinceCapture = 0;
    engineInfo = {};
}

inline void EndFrameScenario() {
    if (fireState) {
        fireState->shutdown();
        delete fireState;
    }
    fireState = nullptr;
}
