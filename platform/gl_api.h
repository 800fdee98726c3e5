// OpenGL 1.1 and GLU, after the platform header that Windows' gl.h needs.
#pragma once
#include "platform/win32_api.h"
#include <GL/gl.h>
#include <GL/glu.h>
