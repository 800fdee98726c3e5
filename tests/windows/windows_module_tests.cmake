# Checks of the Windows module and screen saver as built: their files
# (machine, exports, imports, no debug information) and the resources
# compiled into them.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(format pei-i386)
else()
  set(format pei-x86-64)
endif()
add_test(NAME module_file_check
  COMMAND ${CMAKE_COMMAND} -DMODULE=$<TARGET_FILE:pyrelume> -DOBJDUMP=${CMAKE_OBJDUMP}
          -DFORMAT=${format} -P ${PROJECT_SOURCE_DIR}/cmake/check_windows_module.cmake)
add_test(NAME module_resources_test
  COMMAND ${PYRELUME_NATIVE_TOOLS}/module_resources_test $<TARGET_FILE:pyrelume>)
add_test(NAME saver_file_check
  COMMAND ${CMAKE_COMMAND} -DMODULE=$<TARGET_FILE:pyrelume_scr> -DOBJDUMP=${CMAKE_OBJDUMP}
          -DFORMAT=${format} -DNO_EXPORTS=ON -P ${PROJECT_SOURCE_DIR}/cmake/check_windows_module.cmake)
# With the Windows host where this build makes one: it carries the manifest too.
if(TARGET pyrelume-host)
  set(host_file $<TARGET_FILE:pyrelume-host>)
else()
  set(host_file "")
endif()
add_test(NAME saver_resources_test
  COMMAND ${PYRELUME_NATIVE_TOOLS}/saver_resources_test $<TARGET_FILE:pyrelume_scr> ${host_file})
