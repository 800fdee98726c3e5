# Checks of the Windows module and screen saver as built: their files
# (machine, exports, imports, no debug information) and the resources
# compiled into them. They use this machine's tools, so they carry the label
# build-machine: a run of the test programs elsewhere (the emulated 32-bit
# machine) leaves them to this one.
include(${CMAKE_CURRENT_LIST_DIR}/files_under_test.cmake)
# The 32-bit files run their tests only in an emulated machine with no AVX:
# no wider vector code may ship in them.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(format -DFORMAT=pei-i386 -DNARROW_VECTORS=ON)
else()
  set(format -DFORMAT=pei-x86-64)
endif()
add_test(NAME module_file_check
  COMMAND ${CMAKE_COMMAND} -DMODULE=${MODULE_UNDER_TEST} -DOBJDUMP=${CMAKE_OBJDUMP}
          ${format} -P ${PROJECT_SOURCE_DIR}/cmake/check_windows_module.cmake)
add_test(NAME module_resources_test
  COMMAND ${PYRELUME_NATIVE_TOOLS}/module_resources_test ${MODULE_UNDER_TEST})
add_test(NAME saver_file_check
  COMMAND ${CMAKE_COMMAND} -DMODULE=${SAVER_UNDER_TEST} -DOBJDUMP=${CMAKE_OBJDUMP}
          ${format} -DNO_EXPORTS=ON -P ${PROJECT_SOURCE_DIR}/cmake/check_windows_module.cmake)
# With the Windows host where this build makes one: it carries the manifest too.
if(TARGET pyrelume-host)
  set(host_file $<TARGET_FILE:pyrelume-host>)
else()
  set(host_file "")
endif()
add_test(NAME saver_resources_test
  COMMAND ${PYRELUME_NATIVE_TOOLS}/saver_resources_test ${SAVER_UNDER_TEST} ${host_file})
set_tests_properties(module_file_check module_resources_test saver_file_check saver_resources_test
  PROPERTIES LABELS build-machine)
