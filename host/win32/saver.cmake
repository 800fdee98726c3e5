# pyrelume.scr, the screen saver that Windows starts, beside the module it
# loads; like the module, its runtimes are inside and it is stripped.
add_executable(pyrelume_scr WIN32
  ${PROJECT_SOURCE_DIR}/host/saver_main.cpp
  ${PROJECT_SOURCE_DIR}/host/saver_arguments.cpp
  ${PROJECT_SOURCE_DIR}/host/module_path_win32.cpp
  ${PROJECT_SOURCE_DIR}/host/module_loader.cpp
  ${PROJECT_SOURCE_DIR}/host/module_driver.cpp
  ${PROJECT_SOURCE_DIR}/host/window_run.cpp
  ${PROJECT_SOURCE_DIR}/host/frame_pacer.cpp
  ${PROJECT_SOURCE_DIR}/host/drawable_limits.cpp
  ${PROJECT_SOURCE_DIR}/host/gl_window_win32.cpp
  ${PROJECT_SOURCE_DIR}/host/host_win32.cpp)
target_include_directories(pyrelume_scr PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(pyrelume_scr PRIVATE PYRELUME_MODULE_FILE="$<TARGET_FILE_NAME:pyrelume>")
target_link_libraries(pyrelume_scr PRIVATE pyrelume_saver_resources pyrelume_platform ${PYRELUME_GL_LIBS})
target_link_options(pyrelume_scr PRIVATE -static -static-libgcc -static-libstdc++ -s)
set_target_properties(pyrelume_scr PROPERTIES OUTPUT_NAME pyrelume SUFFIX .scr
  RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
add_dependencies(pyrelume_scr pyrelume)
