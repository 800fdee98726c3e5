// The screen of a host on the null platform, whose desktop is always the
// picture handed over (the run's output's, on Wayland): its size, as the
// platform layer measures it; none without a picture.
#include "host/gl_window.h"
#include "platform/win32_api.h"

bool screenSize(int& width, int& height) {
    width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    return width > 0 && height > 0;
}
