// The library entry point does nothing: the dialog takes its instance
// handle from the host.
#include "platform/win32_api.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
