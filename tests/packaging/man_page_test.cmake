# The host's manual page: groff reads it without a warning, and it
# describes every option that the host's --help lists.
#   -DHOST=pyrelume-host -DPAGE=pyrelume-host.1
execute_process(COMMAND groff -man -ww -z -Tutf8 ${PAGE} RESULT_VARIABLE status
                ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff (${status}):\n${warnings}")
endif()

execute_process(COMMAND ${HOST} --help RESULT_VARIABLE status OUTPUT_VARIABLE usage)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${HOST} --help exited with ${status}")
endif()
string(REGEX MATCHALL "(^|[ \n])--?[a-z][a-z-]*" options "${usage}")
file(READ ${PAGE} page)
set(missing)
set(count 0)
foreach(option IN LISTS options)
  string(STRIP "${option}" option)
  # In the page each hyphen is written \- and the name ends there.
  string(REPLACE "-" "\\\\-" pattern "${option}")
  if(NOT page MATCHES "${pattern}([^a-z\\\\]|$)")
    list(APPEND missing ${option})
  endif()
  math(EXPR count "${count} + 1")
endforeach()
if(count LESS 10 OR missing)
  message(FATAL_ERROR "of ${count} options the page lacks: ${missing}")
endif()
message(STATUS "${count} options described")
