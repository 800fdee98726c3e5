# The host's manual page: groff reads it without a warning, and its OPTIONS
# section names exactly the spellings of the host's table of options.
#   -DLIST=list_host_options -DPAGE=pyrelume-host.1
execute_process(COMMAND groff -man -ww -z -Tutf8 ${PAGE} RESULT_VARIABLE status
                ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff (${status}):\n${warnings}")
endif()

execute_process(COMMAND ${LIST} RESULT_VARIABLE status OUTPUT_VARIABLE listed)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${LIST} exited with ${status}")
endif()
string(REGEX MATCHALL "[^\n]+" table "${listed}")

file(READ ${PAGE} page)
string(FIND "${page}" "\n.SH OPTIONS\n" start)
string(SUBSTRING "${page}" ${start} -1 options_section)
string(SUBSTRING "${options_section}" 1 -1 options_section)
string(REGEX REPLACE "\n\\.SH .*" "" options_section "${options_section}")
# In the page each hyphen is written \- and the name ends there.
string(REGEX MATCHALL "(\\\\-)+[a-z](\\\\-|[a-z])*" written "${options_section}")
set(described)
foreach(spelling IN LISTS written)
  string(REPLACE "\\-" "-" spelling "${spelling}")
  list(APPEND described ${spelling})
endforeach()
list(REMOVE_DUPLICATES described)

set(missing ${table})
list(REMOVE_ITEM missing ${described})
set(unknown ${described})
list(REMOVE_ITEM unknown ${table})
list(LENGTH table count)
if(count LESS 10 OR missing OR unknown)
  message(FATAL_ERROR "of ${count} options the page lacks: ${missing}; it describes options the host lacks: ${unknown}")
endif()
message(STATUS "${count} options described")
