// The settings dialog entry: it stands apart from a run and works only on
// the settings store, `settings` and the engine's flags word.
#include "module/module_api.h"
#include "module/module_state.h"

MODULE_EXPORT int32_t DisplayDialog(HWND, HINSTANCE, int32_t flags) {
    engineInfo.engineFlags = flags;
    return 1;
}
