# The module's export names, read from module/export_names.h, their one list.
set(PYRELUME_EXPORT_NAMES_HEADER ${CMAKE_CURRENT_LIST_DIR}/../module/export_names.h)

# pyrelume_export_names(<var>): the names in their listed order.
function(pyrelume_export_names out)
  file(READ ${PYRELUME_EXPORT_NAMES_HEADER} text)
  string(REGEX MATCHALL "\n *X\\([A-Za-z0-9_]+\\)" entries "${text}")
  set(names)
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^\n *X\\(([A-Za-z0-9_]+)\\)$" "\\1" name "${entry}")
    list(APPEND names ${name})
  endforeach()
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
