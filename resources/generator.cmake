# The resource generator, a program of the machine that builds: part of the
# Linux build itself, and of the native helper build of a cross build.
find_package(Freetype REQUIRED)
get_filename_component(PYRELUME_GENERATOR_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
add_executable(make_resources
  ${PYRELUME_GENERATOR_ROOT}/resources/make_resources.cpp
  ${PYRELUME_GENERATOR_ROOT}/resources/picture.cpp
  ${PYRELUME_GENERATOR_ROOT}/resources/font_raster.cpp
  ${PYRELUME_GENERATOR_ROOT}/resources/pictures.cpp
  ${PYRELUME_GENERATOR_ROOT}/resources/resource_script.cpp
  ${PYRELUME_GENERATOR_ROOT}/settings/dialog_template.cpp)
target_include_directories(make_resources PRIVATE ${PYRELUME_GENERATOR_ROOT})
target_link_libraries(make_resources PRIVATE Freetype::Freetype)
