# What keeps a cold build of every tree short on a small machine.
#
# The linker: lld links the hundred test programs several times faster than
# the default linker, when it is installed (scripts/setup.sh installs it).
find_program(VARNEL_LLD ld.lld)
if(VARNEL_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Precompiled headers: parsing the Qt headers is most of the time a window's
# source takes to compile. One header is made for all the widget libraries and
# one for all the Qt test programs, and the targets take it from there. The
# header holds the Qt classes the sources include most, not whole modules: a
# smaller header is made sooner and loaded faster by every source.
# GCC takes a precompiled header only when the macros defined on the command
# line are the same, and each Qt module defines one: every target that takes a
# header links the same Qt modules as the target that makes it.
option(VARNEL_PCH "Precompile the Qt headers of the Qt-heavy targets" ON)
set(_varnel_std_headers <algorithm> <array> <cstdint> <functional> <map> <memory> <optional>
  <set> <string> <string_view> <unordered_map> <vector>)
set(_varnel_qt_headers <QAction> <QActionGroup> <QApplication> <QButtonGroup> <QByteArray>
  <QCheckBox> <QColor> <QComboBox> <QCoreApplication> <QDialog> <QDir> <QElapsedTimer> <QFile>
  <QFileInfo> <QFrame> <QGridLayout> <QGroupBox> <QHBoxLayout> <QImage> <QKeyEvent> <QLabel>
  <QLineEdit> <QListWidget> <QMenu> <QMouseEvent> <QObject> <QPainter> <QPointer>
  <QProgressBar> <QPushButton> <QRadioButton> <QScrollBar> <QSignalBlocker> <QStatusBar>
  <QString> <QStringList> <QTabBar> <QTabWidget> <QTcpServer> <QTcpSocket> <QTimer>
  <QToolButton> <QUdpSocket> <QVBoxLayout> <QWidget>)
set(_varnel_widget_modules Qt6::Widgets Qt6::Network Qt6::SerialPort)

# _varnel_pch_maker(NAME MODULES HEADERS OPTIONS): the target that makes one header.
function(_varnel_pch_maker name modules headers options)
  if(TARGET ${name})
    return()
  endif()
  add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch_anchor.cpp)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_link_libraries(${name} PRIVATE ${modules})
  target_precompile_headers(${name} PRIVATE ${headers} ${_varnel_std_headers})
  if(options)
    target_compile_options(${name} PRIVATE ${options})
  endif()
endfunction()

# varnel_widgets_pch(TARGET...): widget libraries share one header.
function(varnel_widgets_pch)
  if(NOT VARNEL_PCH)
    return()
  endif()
  _varnel_pch_maker(varnel_pch_widgets "${_varnel_widget_modules}" "${_varnel_qt_headers}" "")
  foreach(target ${ARGN})
    target_link_libraries(${target} PRIVATE ${_varnel_widget_modules})
    target_precompile_headers(${target} REUSE_FROM varnel_pch_widgets)
  endforeach()
endfunction()

# varnel_qt_test_pch(TARGET): every Qt test program takes one header.
# Qt Test defines the folders of each test's build and source; no test looks
# up data files by them, so they are set to the tests' root for every program
# and one header serves them all.
function(varnel_qt_test_pch target)
  if(NOT VARNEL_PCH)
    return()
  endif()
  set(modules ${_varnel_widget_modules} Qt6::Test)
  set(same_folders -UQT_TESTCASE_SOURCEDIR "-DQT_TESTCASE_SOURCEDIR=\"${PROJECT_SOURCE_DIR}/tests\"")
  if(NOT TARGET varnel_pch_tests)
    get_target_property(options ${target} COMPILE_OPTIONS)
    if(NOT options)
      set(options "")
    endif()
    _varnel_pch_maker(varnel_pch_tests "${modules}" "${_varnel_qt_headers};<QtTest>;<QTemporaryDir>"
      "${options};${same_folders}")
    set_target_properties(varnel_pch_tests PROPERTIES QT_TESTCASE_BUILDDIR ${CMAKE_BINARY_DIR}/tests)
  endif()
  set_target_properties(${target} PROPERTIES QT_TESTCASE_BUILDDIR ${CMAKE_BINARY_DIR}/tests)
  target_compile_options(${target} PRIVATE ${same_folders})
  target_link_libraries(${target} PRIVATE ${modules})
  target_precompile_headers(${target} REUSE_FROM varnel_pch_tests)
endfunction()
