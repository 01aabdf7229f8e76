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
# one per folder of Qt test programs, and the targets take it from there.
# GCC takes a precompiled header only when the macros defined on the command
# line are the same, and each Qt module defines one: every target that takes a
# header links the same Qt modules as the target that makes it. (Qt Test also
# defines the folder of the target, hence one header per test folder.)
option(VARNEL_PCH "Precompile the Qt headers of the Qt-heavy targets" ON)
set(_varnel_std_headers <algorithm> <array> <cstdint> <functional> <map> <memory> <optional>
  <set> <string> <string_view> <unordered_map> <vector>)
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
  _varnel_pch_maker(varnel_pch_widgets "${_varnel_widget_modules}" "<QtWidgets>;<QtNetwork>" "")
  foreach(target ${ARGN})
    target_link_libraries(${target} PRIVATE ${_varnel_widget_modules})
    target_precompile_headers(${target} REUSE_FROM varnel_pch_widgets)
  endforeach()
endfunction()

# varnel_qt_test_pch(TARGET): a Qt test program takes its folder's header.
function(varnel_qt_test_pch target)
  if(NOT VARNEL_PCH)
    return()
  endif()
  string(MD5 folder "${CMAKE_CURRENT_SOURCE_DIR}")
  string(SUBSTRING "${folder}" 0 10 folder)
  get_target_property(options ${target} COMPILE_OPTIONS)
  set(modules ${_varnel_widget_modules} Qt6::Test)
  _varnel_pch_maker(varnel_pch_tests_${folder} "${modules}" "<QtWidgets>;<QtNetwork>;<QtTest>" "${options}")
  target_link_libraries(${target} PRIVATE ${modules})
  target_precompile_headers(${target} REUSE_FROM varnel_pch_tests_${folder})
  # A Qt test includes its moc output itself, so the moc collection compiled
  # beside it is empty: loading the header would be all its work.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
