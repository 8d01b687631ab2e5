# kv_layer_check(TARGET dir FORBIDDEN regex WHY text): the target builds only while no source
# under dir includes a header matching regex (module-qualified Qt spellings included). Checked
# again whenever a source of the layer changes.
function(kv_layer_check target)
  cmake_parse_arguments(L "" "DIR;FORBIDDEN;WHY" "" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${L_DIR}/*.h ${L_DIR}/*.cpp)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_layer.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLAYER_DIR=${L_DIR} -DSTAMP=${stamp} "-DFORBIDDEN=${L_FORBIDDEN}" "-DWHY=${L_WHY}"
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayer.cmake
    DEPENDS ${sources} ${PROJECT_SOURCE_DIR}/cmake/CheckLayer.cmake
    COMMENT "Checking the layer of ${target}"
    VERBATIM)
  add_custom_target(${target}_layer_check DEPENDS ${stamp})
  add_dependencies(${target} ${target}_layer_check)
endfunction()
