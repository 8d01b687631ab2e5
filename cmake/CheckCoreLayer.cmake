# Fails the build when a core source reaches for the GUI: core must run and be tested
# without a display. Core links only QtCore and QtSql, so <QWidget>-style includes fail
# by themselves; the module-qualified spellings below would still resolve through the
# common Qt include root, so they are refused here.
file(GLOB_RECURSE sources "${CORE_DIR}/*.h" "${CORE_DIR}/*.cpp")
set(offenders "")
foreach(f IN LISTS sources)
  file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](QtGui|QtWidgets|QtOpenGL|QtPrintSupport)[/>\"]")
  if(lines)
    list(APPEND offenders "${f}: ${lines}")
  endif()
endforeach()
if(offenders)
  string(REPLACE ";" "\n" msg "${offenders}")
  message(FATAL_ERROR "core must not include GUI headers:\n${msg}")
endif()
file(WRITE "${STAMP}" "ok\n")
