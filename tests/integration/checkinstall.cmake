# Installs the build into a fresh prefix and checks what a desktop and a user find there:
# the programs, the plug-in where the program looks for it, a valid desktop entry and metainfo,
# the icons and the manual page; then runs the installed command-line program.
# -DBUILD=<build tree> -DPREFIX=<scratch folder>
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

foreach(file bin/kvizmara bin/kvizmara-cli lib/kvizmara/xml2base.so
             share/applications/kvizmara.desktop share/metainfo/kvizmara.metainfo.xml
             share/icons/hicolor/scalable/apps/kvizmara.svg share/icons/hicolor/16x16/apps/kvizmara.png
             share/icons/hicolor/48x48/apps/kvizmara.png share/icons/hicolor/256x256/apps/kvizmara.png
             share/man/man1/kvizmara-cli.1)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

file(READ ${PREFIX}/share/applications/kvizmara.desktop entry)
foreach(line "Name[ru]=Квизмара" "Categories=Office;Education;" "Icon=kvizmara" "Exec=kvizmara")
  string(FIND "${entry}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${PREFIX}/share/applications/kvizmara.desktop
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR out MATCHES "error:")
  message(FATAL_ERROR "desktop-file-validate: ${out}")
endif()
find_program(APPSTREAMCLI appstreamcli REQUIRED)
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${PREFIX}/share/metainfo/kvizmara.metainfo.xml
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate: ${out}")
endif()

# The installed command-line program runs from its prefix.
execute_process(COMMAND ${PREFIX}/bin/kvizmara-cli --help RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "kvizmara-cli export")
  message(FATAL_ERROR "the installed kvizmara-cli --help: ${rc} ${out}")
endif()
# The installed program keeps its data in the user's data folder, never among its own files.
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${PREFIX}/userdata ${PREFIX}/bin/kvizmara-cli check
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(FIND "${out}" "${PREFIX}/userdata/kvizmara/database.abs" at)
if(rc EQUAL 0 OR at EQUAL -1 OR NOT IS_DIRECTORY ${PREFIX}/userdata/kvizmara)
  message(FATAL_ERROR "the installed kvizmara-cli does not default to the user's data folder: ${rc} ${out}")
endif()
if(EXISTS ${PREFIX}/bin/database.abs)
  message(FATAL_ERROR "the installed program wrote a database beside itself")
endif()
file(REMOVE_RECURSE ${PREFIX})
