# Who may include whom, as the sources really are: each rule names a folder
# and the headers outside it that its files may include; anything else is a
# break, unless it is one of the known exceptions below.
#   -DROOT=<source tree>  checks the tree
#   -DSCRATCH=<dir>       checks that the check catches a break and a
#                         stale exception, in a tree it writes there
cmake_minimum_required(VERSION 3.21)

# The host reaches the module only through its exports (module_api.h, the
# names in export_names.h, the font it hands over) and the system only
# through the platform's interfaces; it may hand the platform layer what
# desktop_handoff.h holds. The product's names (resources/product.h) are
# shared by every file that names the product, the saver's included.
set(host_may_include
  host/
  module/module_api.h module/export_names.h module/font_cells.h resources/product.h
  platform/win32_api.h platform/gl_api.h platform/desktop_handoff.h)
# The fire knows the settings record it is built with, and GL only in
# fire_gl.cpp, behind fire_gl.h.
set(fire_may_include fire/ settings/module_settings.h platform/gl_api.h)
# Platform code includes nothing above it.
set(platform_may_include platform/)
set(rules host fire platform)

# Known exceptions, each "file -> header": the host reads the setting table
# for --setting's names and the key for --configure, and its X11 room uses
# the platform's X error trap, desktop image and pixmap, geometry and
# picture file directly; the Windows saver finds the module beside the help
# page, whose fixed path the dialog template holds; the X11 room's frames,
# video and saver file use the platform's bounded reads and atomic writes
# rather than a second copy of them. Each one is to go, not to be added to; one that no
# longer holds must be taken off the list.
set(known_exceptions
  "host/host_options.cpp -> settings/setting_table.h"
  "host/module_driver.cpp -> settings/settings_key.h"
  "host/x11/daemon_picture.cpp -> platform/x11/x_error_trap.h"
  "host/x11/daemon_picture.cpp -> platform/posix/desktop_image.h"
  "host/x11/daemon_picture.cpp -> platform/x11/desktop_pixmap.h"
  "host/x11/daemon_picture.cpp -> platform/x11/x11_geometry.h"
  "host/posix/decoded_picture.cpp -> platform/posix/picture/picture_file.h"
  "host/x11/given_window_run.cpp -> platform/x11/x_error_trap.h"
  "host/x11/screen_plan.cpp -> platform/x11/x_error_trap.h"
  "host/win32/saver_module.cpp -> settings/dialog_template.h"
  "host/posix/png_libpng.cpp -> platform/posix/file_system.h"
  "host/posix/resource_file.cpp -> platform/posix/file_system.h"
  "host/posix/video_ffmpeg.cpp -> platform/posix/file_system.h")

if(SCRATCH)
  # A tree with one break and none of the excepted includes.
  file(REMOVE_RECURSE ${SCRATCH})
  file(WRITE ${SCRATCH}/host/fine.cpp "#include \"host/frame_loop.h\"\n#include <cstdio>\n")
  file(WRITE ${SCRATCH}/host/x11/broken.cpp "#include \"module/module_api.h\"\n  #  include \"fire/fire_state.h\"\n")
  file(WRITE ${SCRATCH}/fire/fine.cpp "#include \"settings/module_settings.h\"\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${SCRATCH} -P ${CMAKE_CURRENT_LIST_FILE}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  foreach(expected "host/x11/broken.cpp includes fire/fire_state.h"
                   "no longer includes: host/host_options.cpp -> settings/setting_table.h")
    string(FIND "${out}" "${expected}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the check missed \"${expected}\":\n${out}")
    endif()
  endforeach()
  foreach(unexpected "fine.cpp" "module_api.h")
    string(FIND "${out}" "${unexpected}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "the check blamed what the rules allow (${unexpected}):\n${out}")
    endif()
  endforeach()
  if(status EQUAL 0)
    message(FATAL_ERROR "the check passed a broken tree:\n${out}")
  endif()
  return()
endif()

set(breaks)
set(seen_exceptions)
foreach(rule IN LISTS rules)
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${rule}/*.cpp ${ROOT}/${rule}/*.h)
  list(SORT files)
  foreach(file IN LISTS files)
    file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      set(allowed FALSE)
      foreach(prefix IN LISTS ${rule}_may_include)
        string(FIND "${header}" "${prefix}" at)
        if(at EQUAL 0)
          set(allowed TRUE)
        endif()
      endforeach()
      if(allowed)
        continue()
      endif()
      if("${file} -> ${header}" IN_LIST known_exceptions)
        list(APPEND seen_exceptions "${file} -> ${header}")
      else()
        list(APPEND breaks "${file} includes ${header}")
      endif()
    endforeach()
  endforeach()
endforeach()

set(stale)
foreach(exception IN LISTS known_exceptions)
  if(NOT exception IN_LIST seen_exceptions)
    list(APPEND stale "no longer includes: ${exception}")
  endif()
endforeach()

if(breaks OR stale)
  list(JOIN breaks "\n  " break_text)
  list(JOIN stale "\n  " stale_text)
  message(FATAL_ERROR "layering rules broken:\n  ${break_text}\n"
                      "known exceptions to take off the list:\n  ${stale_text}")
endif()
list(LENGTH known_exceptions count)
message(STATUS "layering holds, with ${count} known exceptions")
