# The Windows files that the checks and the tests run on: this build's own,
# or the ones a build elsewhere made, such as the shipped 32-bit files that
# the win32-tests preset names by their module; the saver and the installer
# are taken from beside it, since the three ship together.
set(PYRELUME_MODULE_UNDER_TEST "" CACHE FILEPATH "Module the Windows tests load (empty: this build's)")
if(PYRELUME_MODULE_UNDER_TEST)
  get_filename_component(shipped_dir ${PYRELUME_MODULE_UNDER_TEST} DIRECTORY)
  set(MODULE_UNDER_TEST ${PYRELUME_MODULE_UNDER_TEST})
  set(SAVER_UNDER_TEST ${shipped_dir}/pyrelume.scr)
  set(SETUP_UNDER_TEST ${shipped_dir}/pyrelume-setup.exe)
else()
  set(MODULE_UNDER_TEST $<TARGET_FILE:pyrelume>)
  set(SAVER_UNDER_TEST $<TARGET_FILE:pyrelume_scr>)
  set(SETUP_UNDER_TEST ${PYRELUME_SETUP})
endif()
