# varnel_add_gtest(NAME SOURCES... LIBS... [LABELS...] [TIMEOUT s])
#   One GoogleTest executable registered as one CTest test.
# varnel_add_qtest(NAME SOURCES... LIBS... [LABELS...] [TIMEOUT s])
#   One QtTest executable, run with the offscreen platform.
function(_varnel_add_test kind name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS;LOCKS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  # Shared test doubles are included from tests/ ("support/fake_device.h").
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  if(kind STREQUAL "gtest")
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main)
  else()
    target_link_libraries(${name} PRIVATE Qt6::Test)
  endif()
  # A test declares its Qt objects in its own source and includes their moc
  # output ("name.moc"): moc runs on just those sources, instead of the
  # automatic scan of the whole target and its collection file.
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
  set(moc_dir ${CMAKE_CURRENT_BINARY_DIR}/${name}_moc)
  foreach(source ${T_SOURCES})
    file(READ ${source} text)
    if(text MATCHES "Q_OBJECT")
      get_filename_component(base ${source} NAME_WE)
      qt_generate_moc(${CMAKE_CURRENT_SOURCE_DIR}/${source} ${moc_dir}/${base}.moc TARGET ${name})
      target_sources(${name} PRIVATE ${moc_dir}/${base}.moc)
      target_include_directories(${name} PRIVATE ${moc_dir})
    endif()
  endforeach()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(VARNEL_SANITIZE)
    # The test programs' own code is checked as fully at -O0, and its large
    # test functions compile in a third less time; the code under test keeps -O1.
    target_compile_options(${name} PRIVATE -O0)
  endif()
  if(kind STREQUAL "qtest")
    varnel_qt_test_pch(${name})
  endif()
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0")
  if(T_LOCKS)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${T_LOCKS}")
  endif()
  # The end-to-end tests take longest, mostly waiting on a device: started
  # first, they do not leave the run waiting on them at its end.
  if("e2e" IN_LIST T_LABELS)
    set_tests_properties(${name} PROPERTIES COST 10)
  endif()
endfunction()

function(varnel_add_gtest name)
  _varnel_add_test(gtest ${name} ${ARGN})
endfunction()

function(varnel_add_qtest name)
  _varnel_add_test(qtest ${name} ${ARGN})
endfunction()
