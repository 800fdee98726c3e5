# Windows 32-bit with the compilers' posix flavour: the test programs, which
# GoogleTest gives the C++ thread library that only that flavour has. The
# shipped module stays with the default flavour of toolchain-mingw-i686.cmake.
set(MINGW_ARCH i686)
set(MINGW_FLAVOUR -posix)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw.cmake)
