# Checks a built Windows module as the host and users will get it: the
# expected machine, exactly the listed exports under their plain names, no
# imports beyond Windows' own libraries, and no debug information. With
# NO_EXPORTS, a program that exports nothing: the screen saver. With
# NARROW_VECTORS, no instruction uses a register wider than SSE's (ymm, zmm)
# or AVX-512's masks: code that no test here can execute.
#   cmake -DMODULE=<file> -DOBJDUMP=<objdump> -DFORMAT=<pei-i386|pei-x86-64> [-DNO_EXPORTS=ON]
#         [-DNARROW_VECTORS=ON] -P check_windows_module.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/module_exports.cmake)

# What the module may load: Windows' own libraries, each for a reason.
set(allowed_imports
  KERNEL32.dll   # memory, Sleep, the C runtime's needs
  msvcrt.dll     # the C runtime every Windows install carries
  USER32.dll     # windows, dialogs and device contexts
  GDI32.dll      # the desktop capture
  ADVAPI32.dll   # the registry
  WINMM.dll      # timeGetTime
  SHELL32.dll    # the dialog's help and web links
  OPENGL32.dll
  GLU32.dll)

set(failures)
execute_process(COMMAND ${OBJDUMP} -p ${MODULE} OUTPUT_VARIABLE headers RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} cannot read ${MODULE}")
endif()

if(NOT headers MATCHES "file format ${FORMAT}\n")
  string(REGEX MATCH "file format [^\n]*" found "${headers}")
  list(APPEND failures "expected file format ${FORMAT}, found ${found}")
endif()

# Every exported address has a name, and the names are the listed ones.
if(NO_EXPORTS)
  set(expected "")
else()
  pyrelume_export_names(expected)
endif()
string(REGEX MATCH "\n\\[Ordinal/Name Pointer\\] Table\n[^\n]*(\n[^\n]+)*" table "${headers}")
pyrelume_regex_captures(exports "\n\t\\[ *[0-9]+\\] ([^\n]+)" "${table}")
string(REGEX MATCHALL " [0-9a-f]+ Export RVA" addresses "${headers}")
list(LENGTH addresses address_count)
list(LENGTH exports name_count)
list(SORT exports)
list(SORT expected)
list(JOIN exports " " exports)
list(JOIN expected " " expected)
if(NOT exports STREQUAL expected)
  list(APPEND failures "exports differ\n  expected: ${expected}\n  found:    ${exports}")
endif()
if(NOT address_count EQUAL name_count)
  list(APPEND failures "${address_count} exported addresses for ${name_count} names")
endif()

string(TOUPPER "${allowed_imports}" allowed)
pyrelume_regex_captures(imports "DLL Name: ([^\n]+)" "${headers}")
foreach(library IN LISTS imports)
  string(TOUPPER "${library}" key)
  if(NOT key IN_LIST allowed)
    list(APPEND failures "imports ${library}, which is not one of Windows' own libraries")
  endif()
endforeach()

execute_process(COMMAND ${OBJDUMP} -h ${MODULE} OUTPUT_VARIABLE sections)
string(REGEX MATCHALL " \\.debug[a-z_]*" debug "${sections}")
if(debug)
  list(REMOVE_DUPLICATES debug)
  list(JOIN debug "" debug)
  list(APPEND failures "debug sections remain:${debug}")
endif()

if(NARROW_VECTORS)
  execute_process(COMMAND ${OBJDUMP} -d ${MODULE}
                  COMMAND grep -cE "%(ymm|zmm)[0-9]|%k[0-7]\\b" OUTPUT_VARIABLE wide OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT wide EQUAL 0)
    list(APPEND failures "${wide} instructions use registers wider than SSE's")
  endif()
endif()

if(failures)
  list(JOIN failures "\n" report)
  message(FATAL_ERROR "${MODULE}:\n${report}")
endif()
list(JOIN imports " " imports)
message(STATUS "${MODULE}: ${FORMAT}\n  exports: ${exports}\n  imports: ${imports}")
