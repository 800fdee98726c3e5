/*
 * Takes a caller from an EGL display through a config to a current context, and back down again.
 * openEglDisplay must run first and on the same thread, because the OpenGL binding it makes is per
 * thread and decides which kind of context eglCreateContext makes.
 */
#include "host/null/egl_display.h"

EGLDisplay openEglDisplay(EGLenum platform, void* native) {
    EGLDisplay display = eglGetPlatformDisplay(platform, native, nullptr);
    if (display == EGL_NO_DISPLAY) return display;
    if (!eglInitialize(display, nullptr, nullptr) || !eglBindAPI(EGL_OPENGL_API)) {
        eglTerminate(display);
        return EGL_NO_DISPLAY;
    }
    return display;
}

void closeEglDisplay(EGLDisplay& display) {
    if (display != EGL_NO_DISPLAY) eglTerminate(display);
    // A second close then skips eglTerminate.
    display = EGL_NO_DISPLAY;
    eglReleaseThread();
}

EGLConfig chooseEglConfig(EGLDisplay display, EGLint surfaceType, EGLint alphaSize) {
    const EGLint wanted[] = {EGL_SURFACE_TYPE, surfaceType, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                             EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, alphaSize,
                             EGL_DEPTH_SIZE, 24, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    // eglChooseConfig succeeds even when nothing matches, so the count is checked too.
    if (display == EGL_NO_DISPLAY || !eglChooseConfig(display, wanted, &config, 1, &found) || found < 1) {
        return nullptr;
    }
    return config;
}

EGLContext makeCurrentEglContext(EGLDisplay display, EGLConfig config, EGLSurface surface) {
    // A caller can pass in the result of a failed surface creation and test only the returned
    // context.
    if (surface == EGL_NO_SURFACE) return EGL_NO_CONTEXT;
    const EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT || eglMakeCurrent(display, surface, surface, context)) return context;
    eglDestroyContext(display, context);
    return EGL_NO_CONTEXT;
}

void destroyEglContext(EGLDisplay display, EGLContext context, EGLSurface surface) {
    // Released first, since EGL puts off destroying a context or surface that is still current.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
}
