# The platform layer with no display at all, and the module built on it.
# One shared library that the null host and the null module both link: the
# process holds one copy of it, so the desktop the host hands over is the
# one the module's captures read. Linux only; no X11, GTK or GLFW.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR PYRELUME_FUZZ)
  return()
endif()

# The null build's files lie in a folder of their own: the module keeps its
# usual name there, beside the host that looks for it.
set(PYRELUME_NULL_DIR ${PROJECT_BINARY_DIR}/null)

add_library(pyrelume_platform_null SHARED ${PYRELUME_POSIX_PLATFORM_SOURCES}
  platform/null/window_null.cpp
  platform/null/gdi_null.cpp
  platform/null/dialog_null.cpp)
target_include_directories(pyrelume_platform_null PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(pyrelume_platform_null PRIVATE PNG::PNG JPEG::JPEG ${CMAKE_DL_LIBS})
# Its calls are what it is for: all of them exported.
set_target_properties(pyrelume_platform_null PROPERTIES CXX_VISIBILITY_PRESET default
  VISIBILITY_INLINES_HIDDEN OFF LIBRARY_OUTPUT_DIRECTORY ${PYRELUME_NULL_DIR})

# OpenGL through GLVND's libOpenGL, which needs no window system; GLU's
# imported target would bring libGL, and with it GLX and X11.
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
set(PYRELUME_NULL_GL_LIBS OpenGL::OpenGL ${OPENGL_glu_LIBRARY})

# The module: the very objects of the X11 one, on the null platform.
add_library(pyrelume_null SHARED ${PYRELUME_MODULE_OBJECTS})
target_link_libraries(pyrelume_null PRIVATE pyrelume_platform_null ${PYRELUME_NULL_GL_LIBS})
set_target_properties(pyrelume_null PROPERTIES PREFIX "" OUTPUT_NAME pyrelume
  LIBRARY_OUTPUT_DIRECTORY ${PYRELUME_NULL_DIR} LINK_DEPENDS ${PROJECT_BINARY_DIR}/exports.map)
target_link_options(pyrelume_null PRIVATE -Wl,--version-script=${PROJECT_BINARY_DIR}/exports.map)
if(NOT PYRELUME_SANITIZE)
  target_link_options(pyrelume_platform_null PRIVATE -Wl,--no-undefined)
  target_link_options(pyrelume_null PRIVATE -Wl,--no-undefined)
endif()
