# kv_layer_check(TARGET [NAME name] DIR dir FORBIDDEN regex WHY text): the target builds only while
# no source under dir includes a header matching regex (module-qualified Qt spellings included).
# Checked again whenever a source of the layer changes. NAME tells apart several checks of one
# target.
function(kv_layer_check target)
  cmake_parse_arguments(L "" "NAME;DIR;FORBIDDEN;WHY" "" ${ARGN})
  if(NOT L_NAME)
    set(L_NAME ${target})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${L_DIR}/*.h ${L_DIR}/*.cpp)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${L_NAME}_layer.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLAYER_DIR=${L_DIR} -DSTAMP=${stamp} "-DFORBIDDEN=${L_FORBIDDEN}" "-DWHY=${L_WHY}"
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayer.cmake
    DEPENDS ${sources} ${PROJECT_SOURCE_DIR}/cmake/CheckLayer.cmake
    COMMENT "Checking the includes of ${L_NAME}"
    VERBATIM)
  add_custom_target(${L_NAME}_layer_check DEPENDS ${stamp})
  add_dependencies(${target} ${L_NAME}_layer_check)
endfunction()

# kv_folder_direction(TARGET ROOT dir PREFIX name RANKS "a b" "c" ...): the subfolders of dir
# keep one direction. Each rank lists folders; a folder includes (as "PREFIX/folder/...") only
# folders of earlier ranks, never one of its own rank or a later one. A subfolder that no rank
# names stops the configuration, so a new folder is given its place before it is built.
function(kv_folder_direction target)
  cmake_parse_arguments(D "" "ROOT;PREFIX" "RANKS" ${ARGN})
  set(all "")
  foreach(rank IN LISTS D_RANKS)
    string(REPLACE " " ";" folders "${rank}")
    list(APPEND all ${folders})
  endforeach()
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${D_ROOT} CONFIGURE_DEPENDS ${D_ROOT}/*)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${D_ROOT}/${child} AND NOT child IN_LIST all)
      message(FATAL_ERROR "${D_PREFIX}/${child} has no place in the direction of ${D_PREFIX}/: add it to the ranks in ${CMAKE_CURRENT_LIST_FILE}")
    endif()
  endforeach()

  list(LENGTH D_RANKS count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    list(GET D_RANKS ${i} rank)
    string(REPLACE " " ";" folders "${rank}")
    set(notBefore "")
    foreach(j RANGE ${i} ${last})
      list(GET D_RANKS ${j} later)
      string(REPLACE " " ";" laterFolders "${later}")
      list(APPEND notBefore ${laterFolders})
    endforeach()
    foreach(folder IN LISTS folders)
      set(forbidden ${notBefore})
      list(REMOVE_ITEM forbidden ${folder})
      if(NOT forbidden OR NOT IS_DIRECTORY ${D_ROOT}/${folder})
        continue()
      endif()
      string(REPLACE ";" "|" alternatives "${forbidden}")
      kv_layer_check(${target} NAME ${D_PREFIX}_${folder} DIR ${D_ROOT}/${folder}
        FORBIDDEN "${D_PREFIX}/(${alternatives})"
        WHY "${D_PREFIX}/${folder} may include only the folders before it (${D_PREFIX}/: ${D_RANKS}); these include a later one")
    endforeach()
  endforeach()
endfunction()
