# Windows with the mingw-w64 compilers of one architecture.
set(MINGW_ARCH x86_64)
# The 64-bit build carries the tests, and GoogleTest needs the C++ thread
# library, which only the compilers' posix flavour has.
set(MINGW_FLAVOUR -posix)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw.cmake)
