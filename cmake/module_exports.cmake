# The module's export names, read from module/export_names.h, their one list.
set(PYRELUME_EXPORT_NAMES_HEADER ${CMAKE_CURRENT_LIST_DIR}/../module/export_names.h)

# pyrelume_regex_captures(<var> <regex> <text>): the first group of every
# match of the regex in the text, in order.
function(pyrelume_regex_captures out pattern text)
  string(REGEX MATCHALL "${pattern}" matches "${text}")
  set(values)
  foreach(match IN LISTS matches)
    string(REGEX REPLACE "^${pattern}$" "\\1" value "${match}")
    list(APPEND values "${value}")
  endforeach()
  set(${out} ${values} PARENT_SCOPE)
endfunction()

# pyrelume_export_names(<var>): the names in their listed order.
function(pyrelume_export_names out)
  file(READ ${PYRELUME_EXPORT_NAMES_HEADER} text)
  pyrelume_regex_captures(names "\n *X\\(([A-Za-z0-9_]+)\\)" "${text}")
  if(NOT names)
    message(FATAL_ERROR "no export names in ${PYRELUME_EXPORT_NAMES_HEADER}")
  endif()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# pyrelume_write_export_lists(<directory>): the GNU linker's version script
# (exports.map) and the Windows linker's module definition (exports.def).
function(pyrelume_write_export_lists directory)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PYRELUME_EXPORT_NAMES_HEADER})
  pyrelume_export_names(names)
  list(TRANSFORM names PREPEND "    " OUTPUT_VARIABLE lines)
  list(JOIN lines ";\n" map_names)
  list(JOIN lines "\n" def_names)
  file(CONFIGURE OUTPUT ${directory}/exports.map
       CONTENT "{\n  global:\n${map_names};\n  local:\n    *;\n};\n" @ONLY)
  file(CONFIGURE OUTPUT ${directory}/exports.def CONTENT "EXPORTS\n${def_names}\n" @ONLY)
endfunction()
