#include <cstdio>
#include <string>

#include "host/drawable_limits.h"
#include "host/frame_pacer.h"
#include "host/gl_window.h"
#include "host/host_runs.h"
#include "host/module_driver.h"
#include "host/stop_signals.h"
#include "platform/gl_api.h"

int RunWindowed(const ModuleExports& module, const HostOptions& options, const DesktopArea* area) {
    HostWindow host;
    const int width = area ? area->width : options.width;
    const int height = area ? area->height : options.height;
    if (!OpenHostWindow(width, height, host)) {
        std::fprintf(stderr, "pyrelume-host: cannot open a window with an OpenGL context\n");
        return 1;
    }
    // Every window shows only once the desktop is grabbed, so the picture
    // never holds it, and the setup is given no window: moving a window
    // that is not shown aside would only cost the module's wait for the
    // screen to repaint. Once shown, a full-screen run hands the module its
    // window, as the module expects; a window that shares the screen with
    // others is not the module's to move.
    const HostWindowHandle handle = options.fullscreen ? NativeWindowHandle(host) : nullptr;
    return RunInHostWindow(module, host, handle, options.seconds, [&](HostWindow& shown) {
        if (area) {
            ShowHostWindowOn(shown, *area);
        } else {
            ShowHostWindow(shown, options.fullscreen);
        }
    });
}

int RunInHostWindow(const ModuleExports& module, HostWindow& host, HostWindowHandle handle,
                    double seconds, const std::function<void(HostWindow&)>& show) {
    const DrawableLimit limit = CurrentDrawableLimit();
    std::string message;
    if (!DrawableFits(host.width, host.height, limit, message)) {
        std::fprintf(stderr, "pyrelume-host: %s\n", message.c_str());
        CloseHostWindow(host);
        return 1;
    }
    // The window is hidden through the setup, which so has no window to
    // move aside; the module gets the handle once the window shows.
    glViewport(0, 0, host.width, host.height);
    if (!StartModule(module, host.width, host.height, nullptr)) {
        CloseHostWindow(host);
        return 1;
    }
    show(host);
    if (handle) ResizeModule(module, host.width, host.height, handle);

    // Frame times start after the setup, whose wait is not a frame.
    FramePacer pacer(saverFramesPerSecond);
    const double start = HostClockSeconds();
    double last = start;
    WatchRunFrames(seconds);
    int status = 0;
    while (!StopRequested()) {
        const bool open = PollHostWindow(host);
        if (WindowSystemLost()) EndForLostDisplay();
        if (!open) break;
        const double now = HostClockSeconds();
        if (seconds > 0.0 && now - start >= seconds) break;
        int framebufferWidth = 0;
        int framebufferHeight = 0;
        HostFramebufferSize(host, framebufferWidth, framebufferHeight);
        // A display lost meanwhile leaves no size worth a look.
        if (WindowSystemLost()) EndForLostDisplay();
        if (!DrawableFits(framebufferWidth, framebufferHeight, limit, message)) {
            std::fprintf(stderr, "pyrelume-host: %s\n", message.c_str());
            status = 1;
            break;
        }
        if (framebufferWidth != host.width || framebufferHeight != host.height) {
            host.width = framebufferWidth;
            host.height = framebufferHeight;
            ResizeModule(module, host.width, host.height, handle);
        }
        glViewport(0, 0, host.width, host.height);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        RunModuleFrame(module, now - last);
        last = now;
        SwapHostBuffers(host);
        if (WindowSystemLost()) EndForLostDisplay();
        pacer.endFrame();
    }
    module.EndStuff();
    CloseHostWindow(host);
    return status;
}
