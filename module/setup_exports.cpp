// The staged setup (one stage per SetupStuff call) and the teardown.
#include <new>

#include "capture/desktop_capture.h"
#include "fire/fire_state.h"
#include "fire/module_random.h"
#include "module/module_api.h"
#include "module/module_state.h"
#include "platform/gl_api.h"
#include "settings/module_settings.h"
#include "settings/setting_table.h"

namespace {

// The fire keeps a copy of exactly the settings that the table marks so;
// the module reads the others itself.
constexpr bool fireKeepsTheMarkedSettings() {
    int marked = 0;
    for (const SettingEntry& entry : settingTable) {
        if (!entry.keptByFire) continue;
        ++marked;
        int copies = 0;
        for (const KeptSetting& kept : keptSettings) {
            if (entry.number && kept.setting == entry.number) ++copies;
        }
        if (copies != 1) return false;
    }
    return marked == static_cast<int>(sizeof keptSettings / sizeof keptSettings[0]);
}
static_assert(fireKeepsTheMarkedSettings(), "keptSettings and the setting table's keptByFire agree");

void runSettingsStage() {
    ReadSettings();
    if (!settings.limitFps) stepInterval = 0.0;
    if (captureDesktop) MoveHostWindow(false);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    lcg::srand(timeGetTime());
    setupStage = 1;
}

void runFireStage() {
    // A failed allocation leaves no fire; the run goes on and draws the
    // desktop alone rather than taking the host down.
    fireState = new (std::nothrow) FireState();
    if (fireState && !fireState->init(settings)) {
        delete fireState;
        fireState = nullptr;
    }
    if (captureDesktop) {
        captureDesktop = fireState != nullptr && GrabDesktop();
        if (!captureDesktop) MoveHostWindow(true);
    }
    setupStage = 2;
}

void runBurnMarkStage() {
    if (fireState) fireState->clearBurnMarks();
    setupStage = 3;
}

}  // namespace

MODULE_EXPORT bool SetupStuff() {
    if (runEnded) return setupDone;
    switch (setupStage) {
        case 0: runSettingsStage(); break;
        case 1: runFireStage(); break;
        case 2: runBurnMarkStage(); break;
        default: setupDone = true; break;
    }
    return setupDone;
}

MODULE_EXPORT void EndStuff() {
    GLuint texture = desktopTexture;
    glDeleteTextures(1, &texture);
    desktopTexture = 0;  // a second EndStuff must not delete a reused name
    if (fireState) {
        fireState->shutdown();
        delete fireState;
    }
    fireState = nullptr;
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    runEnded = true;
}
