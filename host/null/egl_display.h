// The EGL that the hosts on the null platform draw with: a display on one
// of EGL's platforms (Mesa's surfaceless one off screen, a Wayland
// connection on a compositor), a config for desktop OpenGL, and the end of
// a context and its surface.
#pragma once
#include <EGL/egl.h>

// The display on that platform, initialised for desktop OpenGL; EGL_NO_DISPLAY
// when there is none.
EGLDisplay openEglDisplay(EGLenum platform, void* native);
void closeEglDisplay(EGLDisplay& display);

// A config with 8-bit colour, the alpha size given and a 24-bit depth,
// for surfaces of that type (EGL_PBUFFER_BIT, EGL_WINDOW_BIT); null when none.
EGLConfig chooseEglConfig(EGLDisplay display, EGLint surfaceType, EGLint alphaSize);

// A compatibility context (OpenGL 1.1 needs one: no version is asked for),
// made current on the surface; EGL_NO_CONTEXT when the surface is
// EGL_NO_SURFACE or either step fails (a context made is then destroyed).
EGLContext makeCurrentEglContext(EGLDisplay display, EGLConfig config, EGLSurface surface);

// Releases the context, if current, and destroys it and the surface (either
// may be EGL_NO_…).
void destroyEglContext(EGLDisplay display, EGLContext context, EGLSurface surface);
