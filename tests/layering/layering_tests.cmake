# Who may include whom, checked on the sources themselves; and that the
# check catches a break and a known exception that no longer holds.
add_test(NAME layering_test
  COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/layering_test.cmake)
add_test(NAME layering_check_test
  COMMAND ${CMAKE_COMMAND} -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/layering_check_test
          -P ${CMAKE_CURRENT_LIST_DIR}/layering_test.cmake)
# The platform layer defined once in a process: by its library, not by the
# host or the module that link it.
if(NOT WIN32 AND TARGET pyrelume-host)
  add_test(NAME platform_once_test
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/platform_once.sh $<TARGET_FILE:pyrelume_platform>
            $<TARGET_FILE:pyrelume-host> $<TARGET_FILE:pyrelume>)
endif()
