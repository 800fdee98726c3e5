# The entry that MATE's and Xfce's screensaver settings list: valid, with no
# remark of the validator but the one every saver's entry gets (its one
# category, Screensaver, is no main category of application menus), and
# starting the hack that the package installs for the daemons.
#   -DENTRY=pyrelume.desktop -DHACK=/usr/libexec/xscreensaver/pyrelume
cmake_minimum_required(VERSION 3.21)
execute_process(COMMAND desktop-file-validate ${ENTRY} RESULT_VARIABLE status OUTPUT_VARIABLE remarks
                ERROR_VARIABLE remarks)
string(REPLACE "${ENTRY}: hint: value \"Screensaver;\" for key \"Categories\" in group \"Desktop Entry\" does not contain a registered main category; application might only show up in a \"catch-all\" section of the application menu\n"
       "" others "${remarks}")
if(NOT status EQUAL 0 OR NOT others STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate (${status}):\n${remarks}")
endif()

file(STRINGS ${ENTRY} lines)
foreach(wanted "Type=Application" "Name=Pyrelume" "Exec=${HACK} --root" "TryExec=${HACK}"
               "Categories=Screensaver;" "OnlyShowIn=MATE;XFCE;")
  if(NOT wanted IN_LIST lines)
    message(FATAL_ERROR "the entry lacks ${wanted}:\n${lines}")
  endif()
endforeach()
if(NOT lines MATCHES ";Comment=[^;]+;")
  message(FATAL_ERROR "the entry has no one-line description:\n${lines}")
endif()
