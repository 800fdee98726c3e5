# pyrelume-setup.exe, made by NSIS from installer/pyrelume.nsi with this
# build's screen saver and module: the 32-bit build's is the one we ship;
# the 64-bit build's twin is the one the tests install under wine64.
find_program(PYRELUME_MAKENSIS makensis REQUIRED)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(nsis_target x86-unicode)
else()
  set(nsis_target amd64-unicode)
endif()
set(PYRELUME_SETUP ${PROJECT_BINARY_DIR}/pyrelume-setup.exe)
set(help_page ${PROJECT_SOURCE_DIR}/resources/help/readme.html)
add_custom_command(OUTPUT ${PYRELUME_SETUP}
  COMMAND ${PYRELUME_MAKENSIS} -V2 -DTARGET=${nsis_target} -DDEFINES=${PYRELUME_INSTALLER_DEFINES}
          -DSAVER=$<TARGET_FILE:pyrelume_scr> -DMODULE=$<TARGET_FILE:pyrelume>
          -DMODULE_FILE=$<TARGET_FILE_NAME:pyrelume> -DHELP=${help_page}
          -DOUTFILE=${PYRELUME_SETUP} ${PROJECT_SOURCE_DIR}/installer/pyrelume.nsi
  DEPENDS pyrelume pyrelume_scr pyrelume_resource_files ${PYRELUME_INSTALLER_DEFINES} ${help_page}
          ${PROJECT_SOURCE_DIR}/installer/pyrelume.nsi
  COMMENT "Making the installer ${PYRELUME_SETUP}"
  VERBATIM)
add_custom_target(pyrelume_setup ALL DEPENDS ${PYRELUME_SETUP})
