# What is installed with the host: its manual page, its desktop entry, and
# the Debian package of the whole, unpacked and run; and the check that a
# fresh machine gets every package the build used.
if(NOT TARGET pyrelume-host)
  return()
endif()

# The fresh-machine check, on this build and an installer that forgets
# two packages the host's window header needs (once: nothing here is
# for the sanitizers).
if(NOT PYRELUME_SANITIZE)
  add_test(NAME fresh_machine_check_test
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/fresh_machine_check_test.sh ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
endif()

add_test(NAME man_page_test
  COMMAND ${CMAKE_COMMAND} -DLIST=$<TARGET_FILE:list_host_options>
          -DPAGE=${PROJECT_SOURCE_DIR}/host/pyrelume-host.1 -P ${CMAKE_CURRENT_LIST_DIR}/man_page_test.cmake)
set_tests_properties(man_page_test PROPERTIES ENVIRONMENT "${SANITIZER_ENV}")

# Any remark of the validator, even a hint, fails the entry.
add_test(NAME desktop_entry_test
  COMMAND desktop-file-validate ${PROJECT_SOURCE_DIR}/host/pyrelume.desktop)
set_tests_properties(desktop_entry_test PROPERTIES FAIL_REGULAR_EXPRESSION ".")
# The savers' entry, as the package installs it.
add_test(NAME saver_entry_test
  COMMAND ${CMAKE_COMMAND} -DENTRY=${PROJECT_SOURCE_DIR}/host/screensavers/pyrelume.desktop
          -DHACK=/usr/${PYRELUME_SAVER_HACK_DIR}/pyrelume -P ${CMAKE_CURRENT_LIST_DIR}/saver_entry_test.cmake)

add_test(NAME package_test
  COMMAND ${WITH_DISPLAY} ${CMAKE_COMMAND} -DCPACK=${CMAKE_CPACK_COMMAND}
          -DCONFIG=${PROJECT_BINARY_DIR}/CPackConfig.cmake -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/package_test
          -DVERSION=${PROJECT_VERSION} -DBINDIR=${CMAKE_INSTALL_BINDIR}
          -DMODULEDIR=${PYRELUME_MODULE_INSTALL_DIR} -DDATADIR=${CMAKE_INSTALL_DATADIR}
          -DMANDIR=${CMAKE_INSTALL_MANDIR} -DDOCDIR=${CMAKE_INSTALL_DOCDIR}
          -DHACKDIR=${PYRELUME_SAVER_HACK_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/package_test.cmake)
set_tests_properties(package_test PROPERTIES FIXTURES_REQUIRED xvfb RESOURCE_LOCK root_window
  ENVIRONMENT "${DISPLAY_SANITIZER_ENV}" TIMEOUT 600)

# The description that xscreensaver's settings panel reads for the host.
add_test(NAME saver_description_test
  COMMAND ${WITH_DISPLAY} ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:pyrelume-host>
          -DXML=${PROJECT_BINARY_DIR}/pyrelume.xml -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/saver_description_test
          -P ${CMAKE_CURRENT_LIST_DIR}/saver_description_test.cmake)
set_tests_properties(saver_description_test PROPERTIES FIXTURES_REQUIRED xvfb
  ENVIRONMENT "${DISPLAY_SANITIZER_ENV}" TIMEOUT 600)
