// The settings dialog's export: it notes the engine's flags and runs the
// dialog over the host's window.
#include "module/dialog_resources.h"
#include "module/module_api.h"
#include "module/module_state.h"
#include "settings/dialog_template.h"
#include "settings/settings_dialog.h"

MODULE_EXPORT int32_t DisplayDialog(HWND parent, HINSTANCE instance, int32_t flags) {
    engineInfo.engineFlags = flags;
    lendDialogResources();
    // The dialog's result, even a failure to make it, changes nothing here.
    DialogBoxParamA(instance, MAKEINTRESOURCEA(settingsDialogId), parent, SettingsDialogProc, 0);
    return 1;
}
