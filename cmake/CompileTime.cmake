# Most of a cold build is spent parsing the same Qt headers again for every source. They are
# parsed once per kind of target instead: a library precompiles the headers of its layer, and the
# tests and benchmarks share one precompiled header per set of compile flags.
#
# A precompiled header makes every header in it visible to every source, so a forgotten include
# goes unnoticed. Building with -DKVIZMARA_PCH=OFF shows it; the build must pass both ways.
option(KVIZMARA_PCH "Precompile the Qt headers most sources include" ON)

# What QtCore and QtSql give every layer. The ui list leaves out QSqlQuery, which ui must not use.
set(kv_pch_qtcore
  <QString> <QStringList> <QList> <QHash> <QSet> <QVariant> <QObject> <QByteArray> <QPointer>
  <QDir> <QFile> <QFileInfo> <QDateTime> <QCoreApplication> <QTimer>
  <QAbstractItemModel> <QItemSelectionModel> <QModelIndex>
  <algorithm> <functional> <memory> <optional> <utility> <vector>)
set(kv_pch_qtsql <QSqlDatabase> <QSqlRecord> <QSqlError>)
set(kv_pch_qtwidgets
  <QApplication> <QWidget> <QDialog> <QLabel> <QPushButton> <QToolButton> <QLineEdit>
  <QPlainTextEdit> <QComboBox> <QCheckBox> <QTreeView> <QTableView> <QHeaderView> <QAction>
  <QMenu> <QToolBar> <QToolBox> <QMessageBox> <QStyledItemDelegate> <QPainter> <QKeyEvent>
  <QVBoxLayout> <QHBoxLayout> <QGridLayout>)
set(kv_pch_qttest <QtTest> <QAbstractItemModelTester> <QSignalSpy> <QTemporaryDir> <QProcess>)

# kv_precompile(TARGET HEADERS...): the target precompiles these headers, unless switched off.
function(kv_precompile target)
  if(KVIZMARA_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# kv_share_precompiled(FIRST TARGETS...): the targets reuse the precompiled header of FIRST. A
# header precompiled under other definitions is refused by the compiler, so only targets whose
# flags match FIRST's are passed here.
function(kv_share_precompiled first)
  if(KVIZMARA_PCH)
    foreach(target IN LISTS ARGN)
      target_precompile_headers(${target} REUSE_FROM ${first})
    endforeach()
  endif()
endfunction()

# kv_precompile_executables([DONOR library]): at the end of the calling directory, its executables
# share precompiled headers by kind: whether they are tests, whether they link widgets, and which
# Qt definitions they compile with (a header precompiled under other ones is refused). The first
# of a kind precompiles, the others reuse it; a DONOR library stands first for its kind. The
# compiler refuses a header precompiled with a definition the source lacks, so a DONOR with
# definitions of its own is not taken. A kind of one executable alone is left as it is:
# precompiling would cost more than it saves.
function(kv_precompile_executables)
  if(KVIZMARA_PCH)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL kv_precompile_executables_now ${ARGN})")
  endif()
endfunction()

function(kv_pch_kind target out)
  get_target_property(libs ${target} LINK_LIBRARIES)
  get_target_property(defs ${target} COMPILE_DEFINITIONS)
  set(kind "")
  foreach(lib IN LISTS libs)
    if(lib MATCHES "^(kvizmara_testsupport|Qt6::Test)$")
      list(APPEND kind test)
    elseif(lib MATCHES "^(kvizmara_ui|kvizmara_uitestsupport|Qt6::Widgets)$")
      list(APPEND kind widgets)
    endif()
  endforeach()
  foreach(def IN LISTS defs)
    if(def MATCHES "^QT_")
      list(APPEND kind ${def})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES kind)
  list(SORT kind)
  string(REPLACE ";" "+" kind "plain;${kind}")
  set(${out} ${kind} PARENT_SCOPE)
endfunction()

function(kv_precompile_executables_now)
  cmake_parse_arguments(P "" "DONOR" "" ${ARGN})
  get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  if(P_DONOR)
    get_target_property(donorDefinitions ${P_DONOR} COMPILE_DEFINITIONS)
    if(donorDefinitions)
      set(P_DONOR "")
    endif()
  endif()
  set(kinds "")
  foreach(target IN LISTS P_DONOR targets)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "EXECUTABLE" AND NOT target STREQUAL P_DONOR)
      continue()
    endif()
    kv_pch_kind(${target} kind)
    string(MAKE_C_IDENTIFIER ${kind} id)
    if(NOT id IN_LIST kinds)
      list(APPEND kinds ${id})
      set(kind_${id} ${kind})
    endif()
    list(APPEND members_${id} ${target})
  endforeach()
  foreach(id IN LISTS kinds)
    list(REMOVE_DUPLICATES members_${id})
    list(LENGTH members_${id} count)
    if(count LESS 2)
      continue()
    endif()
    set(headers ${kv_pch_qtcore} ${kv_pch_qtsql} <QSqlQuery>)
    if(kind_${id} MATCHES "widgets")
      list(APPEND headers ${kv_pch_qtwidgets})
    endif()
    if(kind_${id} MATCHES "test")
      list(APPEND headers ${kv_pch_qttest})
    endif()
    list(POP_FRONT members_${id} first)
    target_precompile_headers(${first} PRIVATE ${headers})
    kv_share_precompiled(${first} ${members_${id}})
    foreach(target IN ITEMS ${first} ${members_${id}})
      kv_moc_without_pch(${target})
    endforeach()
  endforeach()
endfunction()

# An executable's classes are moc'ed into the sources that include their output, so the file that
# gathers the rest of its moc output is empty; loading the precompiled header into it would cost
# two seconds an executable for nothing.
function(kv_moc_without_pch target)
  get_target_property(type ${target} TYPE)
  get_target_property(automoc ${target} AUTOMOC)
  if(NOT type STREQUAL "EXECUTABLE" OR NOT automoc)
    return()
  endif()
  get_target_property(dir ${target} AUTOGEN_BUILD_DIR)
  if(NOT dir)
    get_target_property(binaryDir ${target} BINARY_DIR)
    set(dir ${binaryDir}/${target}_autogen)
  endif()
  set_source_files_properties(${dir}/mocs_compilation.cpp PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# Linking some ninety executables with the libraries' debug information takes a fifth of a cold
# build with the default linker; lld links each in a quarter of the time.
option(KVIZMARA_LLD "Link with lld when the compiler can use it" ON)
if(KVIZMARA_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld kv_have_lld)
  if(kv_have_lld)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# The libraries of many small sources compile them in batches, one compiler run per batch, which
# spares parsing their common headers again. Names private to a source (an anonymous namespace, a
# static function) meet the other sources of its batch, so they must not repeat across a library.
option(KVIZMARA_UNITY "Compile the sources of the large libraries in batches" ON)
function(kv_unity target)
  if(KVIZMARA_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
  endif()
endfunction()
