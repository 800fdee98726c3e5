# What Debian asks of every package besides its programs: the copyright,
# a changelog (this package is its own source, a "native" one), both in
# the package's doc folder, and the reasons for what lintian reports and
# is so on purpose. The changelog is compressed reproducibly.
set(PYRELUME_MAINTAINER "Quillmoth <pyrelume@quillmoth.example>")
set(changelog ${PROJECT_BINARY_DIR}/debian/changelog)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${changelog} @ONLY)
add_custom_command(OUTPUT ${changelog}.gz
  COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" gzip ${changelog} ${changelog}.gz
  DEPENDS ${changelog} VERBATIM)
add_custom_target(pyrelume_changelog ALL DEPENDS ${changelog}.gz)
install(FILES ${changelog}.gz ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME pyrelume)
