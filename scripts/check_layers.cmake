# Keeps the folders true to the layers and every source file short.
#
#   cmake -DROOT=<source tree> -DQT_HEADERS=<Qt include dir> -P scripts/check_layers.cmake
#   cmake -DSELF_TEST=ON -DWORK=<scratch dir> -DQT_HEADERS=<dir> -P scripts/check_layers.cmake
#
# The layers, lowest first; a folder may use its own and those below it:
#   toolkit                   records, layout table, number text, services
#   model, then targets, view the simulation; targets and view build on model,
#                             model uses neither, and they do not use each other
#   cockpit                   the cockpit without a screen
#   telemetry                 the scope's data
#   recorder                  the flight recorder, replay, logbook, flight files
#   lessons                   lesson files, their set-up and the evaluator
#   ui                        the only place for Qt Gui and Qt Widgets
# src/main.cpp and bench/ stand above them all. tests/<folder> has the layer of
# src/<folder>; tests/support and tests/fuzz are GUI-free and may use every
# folder below ui; any test may use tests/support, no source may.
#
# Checked over src/, tests/ and bench/:
#   - outside the ui layer (and above it), no header of Qt Gui, Qt Widgets or
#     the modules built on them, in any spelling: <QColor>, <QtGui/QColor>,
#     <QtGui>, <qcolor.h>; the set is every header installed for them;
#   - no quoted include of a folder above the file's own (or beside it, for
#     targets and view), and no folder outside the order;
#   - no source file longer than 600 lines.
#
# The self-test plants each kind of fault in a scratch tree and shows that the
# check finds it, and that it passes what the layers allow.

cmake_minimum_required(VERSION 3.21)

set(kMaxLines 600)
set(kRank_toolkit 0)
set(kRank_model 1)
set(kRank_targets 2)
set(kRank_view 2)
set(kRank_cockpit 3)
set(kRank_telemetry 4)
set(kRank_recorder 5)
set(kRank_lessons 6)
# The tests' support and the fuzz targets use every folder below ui, the
# lessons too: a rank of their own between the two, not the lessons', where
# a lessons header would lie beside them. CMake compares ranks as numbers.
set(kRankTestSupport 6.5)
set(kRank_ui 7)
set(kRankTop 8)
set(kGuiModules QtGui QtWidgets QtSvg QtSvgWidgets QtCharts QtOpenGL QtOpenGLWidgets QtPrintSupport)

if(NOT QT_HEADERS OR NOT IS_DIRECTORY "${QT_HEADERS}/QtGui" OR NOT IS_DIRECTORY "${QT_HEADERS}/QtWidgets")
  message(FATAL_ERROR "QT_HEADERS must name the Qt include folder holding QtGui and QtWidgets")
endif()

# Every spelling of every GUI header:
# "QColor", "QtGui/QColor", "qcolor.h", "QtGui/qcolor.h", "QtGui".
set(gui_headers "")
foreach(module IN LISTS kGuiModules)
  if(NOT IS_DIRECTORY "${QT_HEADERS}/${module}")
    continue()
  endif()
  file(GLOB entries LIST_DIRECTORIES false RELATIVE "${QT_HEADERS}/${module}" "${QT_HEADERS}/${module}/*")
  foreach(name IN LISTS entries)
    list(APPEND gui_headers "${name}" "${module}/${name}")
  endforeach()
  list(APPEND gui_headers "${module}")
endforeach()
list(REMOVE_DUPLICATES gui_headers)
list(LENGTH gui_headers gui_header_count)
if(gui_header_count LESS 500)
  message(FATAL_ERROR "only ${gui_header_count} Qt Gui and Widgets headers under ${QT_HEADERS}")
endif()

# The layer of a folder name as includes and paths use it, or "" outside the order.
function(folder_rank folder out)
  if(DEFINED kRank_${folder})
    set(${out} ${kRank_${folder}} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# The layer of a file by its path below the root: "" when it lies outside the order.
function(file_rank rel out)
  set(rank "")
  if(rel MATCHES "^src/[^/]+$" OR rel MATCHES "^bench/")
    set(rank ${kRankTop})
  elseif(rel MATCHES "^tests/(support|fuzz)/")
    set(rank ${kRankTestSupport})
  elseif(rel MATCHES "^(src|tests)/([^/]+)/")
    folder_rank("${CMAKE_MATCH_2}" rank)
  endif()
  set(${out} "${rank}" PARENT_SCOPE)
endfunction()

# Checks the tree under `root`; appends one line per fault to `faults_var`
# and sets `count_var` to the number of files read.
function(check_tree root faults_var count_var)
  set(faults "")
  file(GLOB_RECURSE files RELATIVE "${root}"
    "${root}/src/*.cpp" "${root}/src/*.h"
    "${root}/tests/*.cpp" "${root}/tests/*.h"
    "${root}/bench/*.cpp" "${root}/bench/*.h")
  list(LENGTH files count)
  foreach(rel IN LISTS files)
    set(path "${root}/${rel}")

    file(READ "${path}" content)
    string(REGEX MATCHALL "\n" newlines "${content}")
    list(LENGTH newlines lines)
    if(NOT content STREQUAL "" AND NOT content MATCHES "\n$")
      math(EXPR lines "${lines} + 1")  # the last line has no newline
    endif()
    if(lines GREATER kMaxLines)
      list(APPEND faults "${rel}: ${lines} lines, more than ${kMaxLines}")
    endif()

    file_rank("${rel}" rank)
    if(rank STREQUAL "")
      list(APPEND faults "${rel}: its folder has no place in the layer order")
      continue()
    endif()
    string(REGEX MATCH "^[^/]+/([^/]+)/" dir_match "${rel}")
    set(own_folder "${CMAKE_MATCH_1}")

    file(STRINGS "${path}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
      if(NOT line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
        continue()
      endif()
      set(bracket "${CMAKE_MATCH_1}")
      set(header "${CMAKE_MATCH_2}")
      if(bracket STREQUAL "<")
        if(rank LESS kRank_ui)
          list(FIND gui_headers "${header}" at)
          if(at GREATER -1)
            list(APPEND faults "${rel}: includes <${header}>, a Qt Gui or Widgets header, outside the ui layer")
          endif()
        endif()
        continue()
      endif()
      # Quoted: "folder/file.h" names a folder of src/ (or of tests/); a
      # plain "file.h" lies beside the file itself.
      if(NOT header MATCHES "^([^/]+)/")
        continue()
      endif()
      set(folder "${CMAKE_MATCH_1}")
      if(folder STREQUAL "support")
        if(NOT rel MATCHES "^(tests|bench)/")
          list(APPEND faults "${rel}: includes \"${header}\": the tests' support is not for the program")
        endif()
        continue()
      endif()
      folder_rank("${folder}" included)
      if(included STREQUAL "")
        list(APPEND faults "${rel}: includes \"${header}\" from a folder outside the layer order")
      elseif(included GREATER rank)
        list(APPEND faults "${rel}: includes \"${header}\", a layer above its own")
      elseif(included EQUAL rank AND NOT folder STREQUAL own_folder AND rank LESS kRankTop)
        list(APPEND faults "${rel}: includes \"${header}\", beside its own layer")
      endif()
    endforeach()
  endforeach()
  set(${faults_var} "${faults}" PARENT_SCOPE)
  set(${count_var} ${count} PARENT_SCOPE)
endfunction()

if(NOT SELF_TEST)
  if(NOT ROOT OR NOT IS_DIRECTORY "${ROOT}/src")
    message(FATAL_ERROR "ROOT must name the source tree")
  endif()
  check_tree("${ROOT}" faults count)
  if(count LESS 50)
    message(FATAL_ERROR "only ${count} source files under ${ROOT}: the wrong tree?")
  endif()
  if(faults)
    list(JOIN faults "\n" text)
    message(FATAL_ERROR "layer and size check failed:\n${text}")
  endif()
  message(STATUS "${count} files keep to the layers and to ${kMaxLines} lines "
                 "(${gui_header_count} Qt Gui and Widgets header names known)")
  return()
endif()

# ------------------------------------------------------------------ self-test
# Each case: a file planted into an empty tree, and the fault the check must
# report ("" when the file is allowed).
if(NOT WORK)
  message(FATAL_ERROR "WORK must name a scratch folder for the self-test")
endif()

string(REPEAT "x\n" 600 k600)
string(REPEAT "x\n" 601 k601)
string(REPEAT "x\n" 599 k599)
set(cases
  "plain core header|src/model/a.cpp|#include \"toolkit/item.h\"\n#include <QString>\n|"
  "widget in model|src/model/a.cpp|#include <QWidget>\n|<QWidget>, a Qt Gui or Widgets header"
  "gui by module path|src/telemetry/a.h|#include <QtGui/QColor>\n|<QtGui/QColor>, a Qt Gui"
  "gui lowercase header|src/cockpit/a.cpp|#include <qpainter.h>\n|<qpainter.h>, a Qt Gui"
  "widgets umbrella|src/toolkit/a.cpp|#include <QtWidgets>\n|<QtWidgets>, a Qt Gui"
  "spaced directive|src/view/a.cpp|  #  include <QFont>\n|<QFont>, a Qt Gui"
  "svg outside ui|src/telemetry/a.cpp|#include <QSvgRenderer>\n|<QSvgRenderer>, a Qt Gui"
  "painter in ui|src/ui/a.cpp|#include <QPainter>\n#include \"cockpit/cockpit.h\"\n|"
  "widgets in the program|src/main.cpp|#include <QApplication>\n#include \"ui/main_window.h\"\n|"
  "image in a model test|tests/model/test_a.cpp|#include <QImage>\n|<QImage>, a Qt Gui"
  "image in support|tests/support/a.h|#include <QImage>\n|<QImage>, a Qt Gui"
  "widget in a ui test|tests/ui/test_a.cpp|#include <QWidget>\n#include \"support/a.h\"\n|"
  "widget in a benchmark|bench/a.cpp|#include <QWidget>\n|"
  "model uses cockpit|src/model/a.cpp|#include \"cockpit/cockpit.h\"\n|\"cockpit/cockpit.h\", a layer above"
  "toolkit uses model|src/toolkit/a.h|#include \"model/sim.h\"\n|\"model/sim.h\", a layer above"
  "model uses targets|src/model/a.cpp|#include \"targets/lock.h\"\n|\"targets/lock.h\", a layer above"
  "view uses targets|src/view/a.cpp|#include \"targets/lock.h\"\n|\"targets/lock.h\", beside its own"
  "targets use view|src/targets/a.cpp|#include \"view/scene.h\"\n|\"view/scene.h\", beside its own"
  "telemetry uses ui|src/telemetry/a.cpp|#include \"ui/artwork.h\"\n|\"ui/artwork.h\", a layer above"
  "telemetry uses targets|src/telemetry/a.cpp|#include \"targets/lock.h\"\n#include \"model/sim.h\"\n|"
  "cockpit test uses ui|tests/cockpit/test_a.cpp|#include \"ui/main_window.h\"\n|\"ui/main_window.h\", a layer above"
  "support uses ui|tests/support/a.h|#include \"ui/peers.h\"\n|\"ui/peers.h\", a layer above"
  "support uses the recorder|tests/support/a.h|#include \"recorder/tape.h\"\n#include \"cockpit/cockpit.h\"\n|"
  "fuzz target uses the recorder|tests/fuzz/a.cpp|#include \"recorder/replay_engine.h\"\n#include \"support/a.h\"\n|"
  "support uses the lessons|tests/support/a.h|#include \"lessons/lesson_run.h\"\n#include \"recorder/tape.h\"\n|"
  "fuzz target uses the lessons|tests/fuzz/a.cpp|#include \"lessons/lesson_reader.h\"\n|"
  "lessons use the recorder|src/lessons/a.cpp|#include \"recorder/logbook.h\"\n#include \"telemetry/step_follower.h\"\n|"
  "lessons use ui|src/lessons/a.cpp|#include \"ui/main_window.h\"\n|\"ui/main_window.h\", a layer above"
  "recorder uses the lessons|src/recorder/a.cpp|#include \"lessons/lesson.h\"\n|\"lessons/lesson.h\", a layer above"
  "widget in the lessons|src/lessons/a.cpp|#include <QLabel>\n|<QLabel>, a Qt Gui"
  "fuzz target uses ui|tests/fuzz/a.cpp|#include \"ui/peers.h\"\n|\"ui/peers.h\", a layer above"
  "program uses support|src/ui/a.cpp|#include \"support/fake_services.h\"\n|not for the program"
  "unknown include folder|src/model/a.cpp|#include \"gadgets/a.h\"\n|outside the layer order"
  "unknown folder|src/gadgets/a.cpp|// empty\n|no place in the layer order"
  "600 lines|tests/view/test_a.cpp|${k600}|"
  "601 lines|tests/view/test_a.cpp|${k601}|601 lines, more than 600"
  "601 lines, no last newline|src/model/a.h|${k600}x|601 lines, more than 600"
  "long benchmark|bench/a.cpp|${k599}${k601}|1200 lines, more than 600")

set(failed "")
set(index 0)
foreach(row IN LISTS cases)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 name)
  list(GET fields 1 rel)
  list(GET fields 2 text)
  list(GET fields 3 expected)
  math(EXPR index "${index} + 1")
  set(tree "${WORK}/case${index}")
  file(REMOVE_RECURSE "${tree}")
  file(WRITE "${tree}/${rel}" "${text}")
  check_tree("${tree}" faults count)
  list(JOIN faults " / " reported)
  if(NOT count EQUAL 1)
    list(APPEND failed "${name}: read ${count} files, not 1")
  elseif(expected STREQUAL "")
    if(faults)
      list(APPEND failed "${name}: allowed, yet reported: ${reported}")
    endif()
  else()
    string(FIND "${reported}" "${expected}" at)
    if(at EQUAL -1)
      list(APPEND failed "${name}: expected '${expected}', reported '${reported}'")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
if(failed)
  list(JOIN failed "\n" text)
  message(FATAL_ERROR "layer check self-test failed:\n${text}")
endif()
list(LENGTH cases case_count)
message(STATUS "layer check self-test: ${case_count} planted cases as expected")
