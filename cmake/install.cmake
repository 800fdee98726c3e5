# What `cmake --install` puts where, and the Debian package that CPack makes
# of it. Tests, benchmarks and their fixtures install nothing.
if(WIN32)
  return()
endif()

# The platform library lies beside the module, which finds it there; the
# host finds it in the module's folder.
install(TARGETS pyrelume pyrelume_platform LIBRARY DESTINATION ${PYRELUME_MODULE_INSTALL_DIR})
set_target_properties(pyrelume PROPERTIES INSTALL_RPATH "$ORIGIN")
# The dialog's Help button opens this page, found relative to the module.
install(FILES resources/help/readme.html DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(TARGET pyrelume-host)
  install(TARGETS pyrelume-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  # Manual pages are installed compressed, reproducibly (no name, no time).
  set(man_page ${PROJECT_BINARY_DIR}/pyrelume-host.1.gz)
  add_custom_command(OUTPUT ${man_page}
    COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" gzip ${PROJECT_SOURCE_DIR}/host/pyrelume-host.1
            ${man_page}
    DEPENDS ${PROJECT_SOURCE_DIR}/host/pyrelume-host.1 VERBATIM)
  add_custom_target(pyrelume_man_page ALL DEPENDS ${man_page})
  install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  install(FILES host/pyrelume.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  # MATE's and Xfce's screensaver settings list the savers described here,
  # and start the one chosen through the daemon's hack link below.
  install(FILES host/screensavers/pyrelume.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications/screensavers)

  # Where Debian's xscreensaver looks for hacks and for their settings
  # panels' descriptions: the host by the description's name, a link that
  # still finds the module relative to the real program.
  set(saver_link ${PROJECT_BINARY_DIR}/saver-link/pyrelume)
  file(RELATIVE_PATH host_from_hacks /${PYRELUME_SAVER_HACK_DIR} /${CMAKE_INSTALL_BINDIR}/pyrelume-host)
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/saver-link)
  file(CREATE_LINK ${host_from_hacks} ${saver_link} SYMBOLIC)
  install(FILES ${saver_link} DESTINATION ${PYRELUME_SAVER_HACK_DIR})
  install(FILES ${PROJECT_BINARY_DIR}/pyrelume.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
endif()

# The Wayland host beside the X11 one, which hands Wayland runs to it; its
# module and platform library, the null platform's, in a folder of their own.
if(TARGET pyrelume-host-wayland)
  install(TARGETS pyrelume-host-wayland RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # Its options are the host's, on the host's own page.
  set(wayland_man_link ${PROJECT_BINARY_DIR}/man-link/pyrelume-host-wayland.1.gz)
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/man-link)
  file(CREATE_LINK pyrelume-host.1.gz ${wayland_man_link} SYMBOLIC)
  install(FILES ${wayland_man_link} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(TARGETS pyrelume_null pyrelume_platform_null LIBRARY DESTINATION ${PYRELUME_MODULE_INSTALL_DIR}/null)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/debian/debian_files.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pyrelume)
set(CPACK_PACKAGE_VENDOR Quillmoth)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screensaver that sets the desktop on fire")
set(CPACK_PACKAGE_DESCRIPTION
  "Takes a picture of the desktop, or any PNG or JPEG picture, and lets fire\nburn across it.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PYRELUME_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://quillmoth.example/pyrelume/)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The platform library is the package's own, not another package's.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
