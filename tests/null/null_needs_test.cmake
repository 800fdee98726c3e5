# The null module, host and platform library need no window system: no X11,
# XCB, GTK, GDK, GLFW, GLX or libGL (which brings GLX) in what any of them
# names as needed. And the platform layer is in the process once: the
# platform library defines its calls, the module and the host only use them.
#   -DREADELF=<readelf> -DNM=<nm> -DPLATFORM=<library> -DFILES=<module;host>
cmake_minimum_required(VERSION 3.21)

set(window_systems "^lib(X11|X[a-z]+|xcb|gtk|gdk|glfw|GLX|GL)[.-]")
# Calls of each kind the module makes: a window's, GDI's, the dialog's, the
# registry's and the handoff the host makes.
set(platform_calls "GetDesktopWindow()" "StretchBlt(" "DialogBoxParamA(" "RegQueryValueExA("
                   "handOverDesktop(")

set(failures)
foreach(file IN LISTS FILES PLATFORM)
  execute_process(COMMAND ${READELF} -d ${file} RESULT_VARIABLE status OUTPUT_VARIABLE dynamic
                  ERROR_VARIABLE dynamic)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot read ${file}:\n${dynamic}")
  endif()
  string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" lines "${dynamic}")
  if(NOT lines)
    message(FATAL_ERROR "no needed libraries read from ${file}:\n${dynamic}")
  endif()
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ".*\\[([^]]+)\\]$" "\\1" library "${line}")
    if(library MATCHES "${window_systems}")
      list(APPEND failures "${file} needs ${library}")
    endif()
  endforeach()
endforeach()

# pyrelume_defined(<var> <file> [-D]): the file's defined symbols, demangled:
# all of them, its own local ones too, or with -D those it exports.
function(pyrelume_defined out file)
  execute_process(COMMAND ${NM} ${ARGN} -C --defined-only ${file} RESULT_VARIABLE status
                  OUTPUT_VARIABLE symbols ERROR_VARIABLE symbols)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot list the symbols of ${file}:\n${symbols}")
  endif()
  set(${out} "${symbols}" PARENT_SCOPE)
endfunction()

pyrelume_defined(platform_symbols ${PLATFORM} -D)
foreach(call IN LISTS platform_calls)
  string(FIND "${platform_symbols}" " ${call}" at)
  if(at EQUAL -1)
    list(APPEND failures "${PLATFORM} does not define ${call}")
  endif()
endforeach()
foreach(file IN LISTS FILES)
  pyrelume_defined(symbols ${file})
  foreach(call IN LISTS platform_calls)
    string(FIND "${symbols}" " ${call}" at)
    if(NOT at EQUAL -1)
      list(APPEND failures "${file} defines ${call}, a second copy of the platform layer")
    endif()
  endforeach()
endforeach()

if(failures)
  # One line each, as written: an error's text would be wrapped.
  foreach(failure IN LISTS failures)
    message(NOTICE "${failure}")
  endforeach()
  message(FATAL_ERROR "the null port must need no window system and link the one platform library")
endif()
