/*
 * Defines the state that the setup, frame and teardown exports share, at its starting values:
 * stage 0, no fire, capture still wanted.
 */
#include "module/module_state.h"

char moduleName[80] = "Pyrelume Screensaver";
char registryPath[32] = "Pyrelume";
EngineInfo engineInfo = {};
int32_t fontValues[fontValueCount] = {};
FireState* fireState = nullptr;
int32_t setupStage = 0;
bool setupDone = false;
bool captureDesktop = true;
double stepInterval = defaultStepInterval;
uint32_t desktopTexture = 0;
bool runEnded = false;

double frameTime = 0.0;
double stepTimer = 0.0;
int32_t drawsSinceCapture = 0;
