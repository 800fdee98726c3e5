# zlib, libpng and libjpeg-turbo built from Debian's sources with the
# fuzzer's instrumentation and the sanitizers, so that the fuzzer sees
# inside the decoders, not only our wrapper. tools/fuzz.sh unpacks the
# sources into PYRELUME_FUZZ_SOURCES; without them the fuzzer links the
# system's libraries and sees only our code.
set(PYRELUME_FUZZ_SOURCES "" CACHE PATH
    "Folder with the unpacked zlib, libpng1.6 and libjpeg-turbo source packages")

set(found TRUE)
foreach(library zlib libpng1.6 libjpeg-turbo)
  file(GLOB dir LIST_DIRECTORIES true "${PYRELUME_FUZZ_SOURCES}/${library}-[0-9]*")
  list(FILTER dir EXCLUDE REGEX "\\.(tar|dsc)")
  if(NOT PYRELUME_FUZZ_SOURCES OR NOT dir)
    set(found FALSE)
  endif()
  string(REGEX REPLACE "[^a-z]" "" key ${library})
  set(${key}_dir ${dir})
endforeach()
if(NOT found)
  message(WARNING "No zlib, libpng and libjpeg-turbo sources in '${PYRELUME_FUZZ_SOURCES}': "
                  "the decoder's fuzz target links the system's libraries, uninstrumented.")
  set(FUZZ_PICTURE_LIBS PNG::PNG JPEG::JPEG)
  return()
endif()
message(STATUS "Instrumented picture libraries from ${zlib_dir}, ${libpng_dir}, ${libjpegturbo_dir}")

# Coverage for the fuzzer, the same sanitizers as our code; their own
# warnings are not ours to mend.
set(library_flags -fsanitize=fuzzer-no-link ${FUZZ_SANITIZERS} -w)

file(GLOB zlib_sources ${zlib_dir}/*.c)
add_library(fuzz_zlib STATIC ${zlib_sources})
target_include_directories(fuzz_zlib SYSTEM PUBLIC ${zlib_dir})

file(GLOB png_sources ${libpng_dir}/png*.c)
list(FILTER png_sources EXCLUDE REGEX "pngtest\\.c$")
configure_file(${libpng_dir}/scripts/pnglibconf.h.prebuilt
               ${CMAKE_CURRENT_BINARY_DIR}/png/pnglibconf.h COPYONLY)
add_library(fuzz_png STATIC ${png_sources})
target_include_directories(fuzz_png SYSTEM PUBLIC ${libpng_dir} ${CMAKE_CURRENT_BINARY_DIR}/png)
target_link_libraries(fuzz_png PUBLIC fuzz_zlib)

foreach(library fuzz_zlib fuzz_png)
  target_compile_options(${library} PRIVATE ${library_flags})
endforeach()

# libjpeg-turbo generates its configuration headers, so it is built by its
# own CMake: the C code only, the SIMD paths off so that the fuzzer follows
# the code every machine can run.
include(ExternalProject)
set(jpeg_build ${CMAKE_CURRENT_BINARY_DIR}/libjpeg-turbo)
string(JOIN " " jpeg_flags ${library_flags} -g -O1)
ExternalProject_Add(fuzz_jpeg_build
  SOURCE_DIR ${libjpegturbo_dir}
  BINARY_DIR ${jpeg_build}
  CMAKE_ARGS -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER} -DCMAKE_C_FLAGS=${jpeg_flags}
             -DCMAKE_BUILD_TYPE=None -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${jpeg_build} --target jpeg-static
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${jpeg_build}/libjpeg.a)
file(MAKE_DIRECTORY ${jpeg_build})
add_library(fuzz_jpeg STATIC IMPORTED)
set_target_properties(fuzz_jpeg PROPERTIES IMPORTED_LOCATION ${jpeg_build}/libjpeg.a
  INTERFACE_INCLUDE_DIRECTORIES "${libjpegturbo_dir};${jpeg_build}")
add_dependencies(fuzz_jpeg fuzz_jpeg_build)

set(FUZZ_PICTURE_LIBS fuzz_png fuzz_jpeg)
