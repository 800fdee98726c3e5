# The settings panel's description of the host: well-formed XML, started
# with --root, and every option it can pass taken by the host for one run
# without storing anything.
#   -DHOST=pyrelume-host -DXML=pyrelume.xml -DSCRATCH=folder
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/module_exports.cmake)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/config)
execute_process(COMMAND xmllint --noout ${XML} RESULT_VARIABLE status ERROR_VARIABLE problems)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "xmllint (${status}):\n${problems}")
endif()
file(READ ${XML} text)
# Entities end in semicolons, which would split CMake's lists.
string(REPLACE ";" "," text "${text}")
if(NOT text MATCHES "<command arg=\"--root\"/>")
  message(FATAL_ERROR "the hack is not started with --root")
endif()

# Each list option and switch passes a fixed text; each slider its ends.
pyrelume_regex_captures(choices "arg-[a-z]+=\"([^\"]*)\"" "${text}")
string(REGEX MATCHALL "<number [^>]*>" sliders "${text}")
foreach(slider IN LISTS sliders)
  string(REGEX REPLACE ".* arg=\"([^\"]*)\".*" "\\1" argument "${slider}")
  foreach(end low high)
    string(REGEX REPLACE ".* ${end}=\"([0-9]+)\".*" "\\1" value "${slider}")
    string(REPLACE "%" "${value}" filled "${argument}")
    list(APPEND choices "${filled}")
  endforeach()
endforeach()
list(LENGTH choices count)
# Three list settings of 3, 4 and 5 items less their defaults, one switch,
# two sliders at both ends.
if(NOT count EQUAL 14)
  message(FATAL_ERROR "${count} options in the description: ${choices}")
endif()

foreach(choice IN LISTS choices)
  separate_arguments(words UNIX_COMMAND "${choice}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_CONFIG_HOME=${SCRATCH}/config
                  ${HOST} --headless --frames 1 --window 16x16 --out ${SCRATCH}/frames ${words}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${choice}: the host exited with ${status}:\n${output}")
  endif()
endforeach()
file(GLOB_RECURSE stored ${SCRATCH}/config/*)
if(stored)
  message(FATAL_ERROR "options for one run were stored: ${stored}")
endif()
message(STATUS "${count} options taken for one run")
