# pyrelume.scr, the screen saver that Windows starts, which finds the module
# where the installer put it; like the module, its runtimes are inside and
# it is stripped.
add_executable(pyrelume_scr WIN32
  ${CMAKE_CURRENT_LIST_DIR}/saver_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/saver_arguments.cpp
  ${CMAKE_CURRENT_LIST_DIR}/saver_module.cpp
  ${CMAKE_CURRENT_LIST_DIR}/secure_wallpaper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wallpaper_layout.cpp)
target_compile_definitions(pyrelume_scr PRIVATE PYRELUME_MODULE_FILE="$<TARGET_FILE_NAME:pyrelume>")
target_link_libraries(pyrelume_scr PRIVATE pyrelume_saver_resources pyrelume_host_win32)
target_link_options(pyrelume_scr PRIVATE -static -static-libgcc -static-libstdc++ -s)
set_target_properties(pyrelume_scr PROPERTIES OUTPUT_NAME pyrelume SUFFIX .scr
  RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
add_dependencies(pyrelume_scr pyrelume)
