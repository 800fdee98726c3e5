# The Debian package made from this build: its fields, exactly the files
# it should hold, what lintian says of it, and the host unpacked into a scratch root, run from
# there, finding its module relative to itself and writing frames.
#   -DCPACK= -DCONFIG=CPackConfig.cmake -DSCRATCH=folder -DVERSION=
#   -DBINDIR= -DMODULEDIR= -DDATADIR= -DMANDIR= -DHACKDIR=   (install folders, relative)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/config)

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

run("cpack" ${CPACK} -G DEB --config ${CONFIG} -B ${SCRATCH}/package)
file(GLOB packages ${SCRATCH}/package/*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package, found: ${packages}")
endif()

foreach(field Package Version Maintainer)
  run("dpkg-deb --field" dpkg-deb --field ${packages} ${field})
  string(STRIP "${output}" value)
  set(${field} "${value}")
endforeach()
if(NOT Package STREQUAL "pyrelume" OR NOT Version STREQUAL "${VERSION}"
   OR NOT Maintainer STREQUAL "Quillmoth <pyrelume@quillmoth.example>")
  message(FATAL_ERROR "fields: Package ${Package}, Version ${Version}, Maintainer ${Maintainer}")
endif()
# Computed from what the module and the host link.
run("dpkg-deb --field" dpkg-deb --field ${packages} Depends)
foreach(library libglfw3 libjpeg62-turbo libpng16-16 libglu1-mesa libx11-6)
  if(NOT output MATCHES "(^|[ ,])${library}[ ,(\n]")
    message(FATAL_ERROR "Depends lacks ${library}: ${output}")
  endif()
endforeach()

run("dpkg-deb --contents" dpkg-deb --contents ${packages})
string(REPLACE "\n" ";" lines "${output}")
set(files)
foreach(line IN LISTS lines)
  if(line MATCHES "^-.* \\./(.+)$")
    list(APPEND files "/${CMAKE_MATCH_1}")
  endif()
endforeach()
list(SORT files)
set(expected
  /usr/${BINDIR}/pyrelume-host
  /usr/${BINDIR}/pyrelume-host-wayland
  /usr/${MODULEDIR}/null/pyrelume.so
  /usr/${MODULEDIR}/null/libpyrelume_platform_null.so
  /usr/${MODULEDIR}/pyrelume.so
  /usr/${MODULEDIR}/libpyrelume_platform.so
  /usr/${DATADIR}/applications/pyrelume.desktop
  /usr/${DATADIR}/applications/screensavers/pyrelume.desktop
  /usr/${MANDIR}/man1/pyrelume-host.1.gz
  /usr/${DOCDIR}/readme.html
  /usr/${DOCDIR}/changelog.gz
  /usr/${DOCDIR}/copyright
  /usr/${DATADIR}/lintian/overrides/pyrelume
  /usr/${DATADIR}/xscreensaver/config/pyrelume.xml)
list(SORT expected)
if(NOT files STREQUAL expected)
  message(FATAL_ERROR "package files differ\n expected: ${expected}\n found:    ${files}")
endif()
# The daemon starts the hack by the description's name, from its own folder.
if(NOT output MATCHES "\\./usr/${HACKDIR}/pyrelume -> \\.\\./\\.\\./${BINDIR}/pyrelume-host")
  message(FATAL_ERROR "no link to the host among the daemon's hacks:\n${output}")
endif()

# Debian's own checks of a package: any error or warning fails it; what
# is so on purpose is overridden in the package, with the reason.
run("lintian" lintian --fail-on error,warning --no-tag-display-limit ${packages})
if(output MATCHES "(^|\n)[EW]: ")
  message(FATAL_ERROR "lintian:\n${output}")
endif()

set(root ${SCRATCH}/root)
run("dpkg-deb --extract" dpkg-deb --extract ${packages} ${root})
run("the unpacked host"
  ${CMAKE_COMMAND} -E env XDG_CONFIG_HOME=${SCRATCH}/config
  ${root}/usr/${BINDIR}/pyrelume-host --headless --frames 3 --window 64x48 --out ${SCRATCH}/frames)
if(NOT output MATCHES "module: Pyrelume Screensaver")
  message(FATAL_ERROR "the host did not load the module:\n${output}")
endif()
file(GLOB frames RELATIVE ${SCRATCH}/frames ${SCRATCH}/frames/*)
list(SORT frames)
if(NOT frames STREQUAL "frame_0000.png;frame_0001.png;frame_0002.png")
  message(FATAL_ERROR "frames written: ${frames}")
endif()
message(STATUS "${Package} ${Version}: ${files}")
