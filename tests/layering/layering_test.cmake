# Who may include whom, as the sources really are: each rule names a folder
# and the headers outside it that its files may include; anything else is a
# break, unless it is one of the known exceptions below.
#   -DROOT=<source tree>  checks the tree
#   -DSCRATCH=<dir>       checks that the check catches a break and a
#                         stale exception, in a tree it writes there
cmake_minimum_required(VERSION 3.21)

# The host reaches the module only through its exports (module_api.h, the
# names in export_names.h, the font it hands over) and the system only
# through the platform's interfaces; it hands the platform layer what
# desktop_handoff.h holds. The product's names (resources/product.h) are
# shared by every file that names the product, the saver's included.
set(host_may_include
  host/
  module/module_api.h module/export_names.h module/font_cells.h resources/product.h
  platform/win32_api.h platform/gl_api.h platform/desktop_handoff.h)
# A system's rooms share that system's helpers rather than a second copy:
# the POSIX host the bounded reads, atomic writes and the picture decoder,
# the X11 host the X error trap and drawable geometry.
set(host/posix_may_include ${host_may_include} platform/posix/file_system.h platform/posix/picture/picture_file.h)
set(host/x11_may_include ${host_may_include} platform/x11/x_error_trap.h platform/x11/x11_geometry.h)
set(host/null_may_include ${host/posix_may_include})
# The Wayland host: the POSIX room's helpers and the client code that
# wayland-scanner makes from wlroots' protocols at build time.
set(host/wayland_may_include ${host/posix_may_include} wlr-)
# The fire knows the settings record it is built with, and GL only in
# fire_gl.cpp, behind fire_gl.h.
set(fire_may_include fire/ settings/module_settings.h platform/gl_api.h)
# Platform code includes nothing above it, and each system's room only
# its own and the POSIX room below it.
set(platform_may_include platform/)
set(platform_shared platform/desktop_handoff.h platform/dialog_layout.h platform/dialog_resources.h
    platform/win32_api.h platform/gl_api.h)
set(platform/posix_may_include ${platform_shared} platform/posix/)
set(platform/x11_may_include ${platform_shared} platform/posix/ platform/x11/)
set(platform/gtk_may_include ${platform_shared} platform/posix/ platform/gtk/)
set(platform/null_may_include ${platform_shared} platform/posix/ platform/null/)
set(rules host fire platform)
# The most specific rule holds for a file: these within the rules above.
set(room_rules host/posix host/x11 host/null host/wayland platform/posix platform/x11 platform/gtk platform/null)

# A folder says which system its code needs: a POSIX room includes no
# window system's headers, nor does a null room (which may have EGL without
# a display), and an X11 room no GTK.
set(posix_forbids X11/ xcb/ GL/glx GLFW/ gtk/ gdk/ glib wayland-)
set(null_forbids ${posix_forbids})
set(x11_forbids gtk/ gdk/)
# A Wayland room has no X and no GTK: its window is the compositor's surface.
set(wayland_forbids X11/ xcb/ GL/glx GLFW/ gtk/ gdk/)

# Nothing crosses from the host to the module through the environment or a
# symbol lookup: the product's variables are the user's settings, read only
# where the host plans its screen and asks a daemon's image tool; and the
# platform layer looks no symbol up.
set(reads_user_variables host/x11/screen_plan.cpp host/x11/daemon_picture.cpp)
set(variable_folders host platform module settings capture fire)

# Known exceptions, each "file -> header": the host reads the setting table
# for --setting's names and the key for --configure; the Windows saver
# finds the module beside the help page, whose fixed path the dialog
# template holds. Each one is to go, not to be added to; one that no longer
# holds must be taken off the list.
set(known_exceptions
  "host/host_options.cpp -> settings/setting_table.h"
  "host/module_driver.cpp -> settings/settings_key.h"
  "host/win32/saver_module.cpp -> settings/dialog_template.h")

if(SCRATCH)
  # A tree with one break and none of the excepted includes.
  file(REMOVE_RECURSE ${SCRATCH})
  file(WRITE ${SCRATCH}/host/fine.cpp "#include \"host/frame_loop.h\"\n#include <cstdio>\n")
  file(WRITE ${SCRATCH}/host/x11/broken.cpp "#include \"module/module_api.h\"\n  #  include \"fire/fire_state.h\"\n")
  file(WRITE ${SCRATCH}/host/x11/fine.cpp "#include \"platform/x11/x_error_trap.h\"\n#include <X11/Xlib.h>\n")
  file(WRITE ${SCRATCH}/platform/posix/crossing.cpp "const char* v = \"PYRELUME_DESKTOP_AREA\";\nvoid* f = dlsym(0, v);\n")
  file(WRITE ${SCRATCH}/host/posix/broken.cpp "#include \"platform/x11/x_error_trap.h\"\n#include <X11/Xlib.h>\n")
  file(WRITE ${SCRATCH}/fire/fine.cpp "#include \"settings/module_settings.h\"\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${SCRATCH} -P ${CMAKE_CURRENT_LIST_FILE}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  foreach(expected "host/x11/broken.cpp includes fire/fire_state.h"
                   "host/posix/broken.cpp includes platform/x11/x_error_trap.h"
                   "host/posix/broken.cpp includes <X11/Xlib.h>"
                   "platform/posix/crossing.cpp names a PYRELUME_ variable"
                   "platform/posix/crossing.cpp looks a symbol up"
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
    set(holds ${rule})
    foreach(room IN LISTS room_rules)
      string(FIND "${file}" "${room}/" at)
      if(at EQUAL 0)
        set(holds ${room})
      endif()
    endforeach()
    file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      set(allowed FALSE)
      foreach(prefix IN LISTS ${holds}_may_include)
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

foreach(system posix null x11 wayland)
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/host/${system}/*.cpp ${ROOT}/host/${system}/*.h
       ${ROOT}/platform/${system}/*.cpp ${ROOT}/platform/${system}/*.h)
  list(SORT files)
  foreach(file IN LISTS files)
    file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*<")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>.*" "\\1" header "${line}")
      foreach(prefix IN LISTS ${system}_forbids)
        string(FIND "${header}" "${prefix}" at)
        if(at EQUAL 0)
          list(APPEND breaks "${file} includes <${header}>")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

foreach(folder IN LISTS variable_folders)
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.h)
  list(SORT files)
  foreach(file IN LISTS files)
    file(STRINGS ${ROOT}/${file} named REGEX "\"PYRELUME_")
    if(named AND NOT file IN_LIST reads_user_variables)
      list(APPEND breaks "${file} names a PYRELUME_ variable")
    endif()
    string(FIND "${file}" "platform/" at)
    if(at EQUAL 0)
      file(STRINGS ${ROOT}/${file} lookups REGEX "dlsym|dlvsym")
      if(lookups)
        list(APPEND breaks "${file} looks a symbol up")
      endif()
    endif()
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
