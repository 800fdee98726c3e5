// Runs in a window of the host's own: full screen, over one monitor, in a
// window of a given size, or the Windows screen saver's.
#include <cstdio>
#include <string>

#include "host/drawable_limits.h"
#include "host/exit_status.h"
#include "host/frame_loop.h"
#include "host/gl_window.h"
#include "host/host_runs.h"
#include "host/module_driver.h"
#include "platform/gl_api.h"

int runWindowed(const ModuleExports& module, const HostOptions& options, const DesktopArea* area) {
    HostWindow host;
    const int width = area ? area->width : options.width;
    const int height = area ? area->height : options.height;
    if (!openHostWindow(width, height, host)) {
        std::fprintf(stderr, "pyrelume-host: cannot open a window with an OpenGL context\n");
        return exitFailure;
    }
    // Every window shows only once the desktop is grabbed, so the picture
    // never holds it, and the setup is given no window: moving a window
    // that is not shown aside would only cost the module's wait for the
    // screen to repaint. Once shown, a full-screen run hands the module its
    // window, as the module expects; a window that shares the screen with
    // others is not the module's to move.
    const HostWindowHandle handle = options.fullscreen ? nativeWindowHandle(host) : nullptr;
    return runInHostWindow(module, host, handle, false, options.seconds, [&](HostWindow& shown) {
        if (area) {
            showHostWindowOn(shown, *area);
        } else {
            showHostWindow(shown, options.fullscreen);
        }
    });
}

int runInHostWindow(const ModuleExports& module, HostWindow& host, HostWindowHandle handle,
                    bool handleInSetup, double seconds, const std::function<void(HostWindow&)>& show) {
    const DrawableLimit limit = currentDrawableLimit();
    std::string message;
    if (!drawableFits(host.width, host.height, limit, message)) {
        std::fprintf(stderr, "pyrelume-host: %s\n", message.c_str());
        closeHostWindow(host);
        return exitFailure;
    }
    // The window is hidden through the setup, which so has no window to
    // move aside unless asked; the module gets the handle once the window
    // shows.
    glViewport(0, 0, host.width, host.height);
    if (!startModule(module, host.width, host.height, handleInSetup ? handle : nullptr)) {
        closeHostWindow(host);
        return exitFailure;
    }
    show(host);
    if (handle) resizeModule(module, host.width, host.height, handle);

    // Frame times start after the setup, whose wait is not a frame.
    const int status = runFrames({0.0, seconds, 0}, [&](double frameSeconds) {
        const bool open = pollHostWindow(host);
        if (windowSystemLost()) endForLostDisplay();
        if (!open) return FrameOutcome::ended;
        int framebufferWidth = 0;
        int framebufferHeight = 0;
        hostFramebufferSize(host, framebufferWidth, framebufferHeight);
        // A display lost meanwhile leaves no size worth a look.
        if (windowSystemLost()) endForLostDisplay();
        if (!drawableFits(framebufferWidth, framebufferHeight, limit, message)) {
            std::fprintf(stderr, "pyrelume-host: %s\n", message.c_str());
            return FrameOutcome::failed;
        }
        if (framebufferWidth != host.width || framebufferHeight != host.height) {
            host.width = framebufferWidth;
            host.height = framebufferHeight;
            resizeModule(module, host.width, host.height, handle);
        }
        glViewport(0, 0, host.width, host.height);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        runModuleFrame(module, frameSeconds);
        swapHostBuffers(host);
        return FrameOutcome::drawn;
    });
    module.EndStuff();
    closeHostWindow(host);
    return status;
}
