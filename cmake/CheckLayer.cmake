# Fails the build when a source of one layer includes what belongs to another.
#   LAYER_DIR  the folder checked (its .h and .cpp files, recursively)
#   FORBIDDEN  a regular expression matched against the include's target
#   WHY        what the layer must stay free of, for the message
#   STAMP      written when the check passes
file(GLOB_RECURSE sources "${LAYER_DIR}/*.h" "${LAYER_DIR}/*.cpp")
set(offenders "")
foreach(f IN LISTS sources)
  file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${FORBIDDEN})[/>\"]")
  if(lines)
    list(APPEND offenders "${f}: ${lines}")
  endif()
endforeach()
if(offenders)
  string(REPLACE ";" "\n" msg "${offenders}")
  message(FATAL_ERROR "${WHY}:\n${msg}")
endif()
file(WRITE "${STAMP}" "ok\n")
