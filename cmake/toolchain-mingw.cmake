# Cross-compiling for Windows with the mingw-w64 compilers of MINGW_ARCH
# (i686 or x86_64) and, when set, MINGW_FLAVOUR (-posix or -win32), given by
# the toolchain file that includes this one.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${MINGW_ARCH})
set(CMAKE_C_COMPILER ${MINGW_ARCH}-w64-mingw32-gcc${MINGW_FLAVOUR})
set(CMAKE_CXX_COMPILER ${MINGW_ARCH}-w64-mingw32-g++${MINGW_FLAVOUR})
set(CMAKE_RC_COMPILER ${MINGW_ARCH}-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_ARCH}-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
