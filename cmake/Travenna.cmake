include(GoogleTest)

# travenna_add_test(<name> [GUI] SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One GoogleTest executable; every test case becomes its own CTest test and runs
# headless on Qt's offscreen platform. GUI tests get a QApplication, the
# others a QCoreApplication.
function(travenna_add_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_GUI)
    set(_main travenna_test_main_gui)
  else()
    set(_main travenna_test_main_core)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} travenna_testsupport ${_main} GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60)
  # The environment of every test. It cannot go through the PROPERTIES of
  # gtest_discover_tests, which splits the list and sets only its first entry;
  # a script that ctest includes after the discovered tests sets it whole.
  set(_env_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${_env_script}
    "if(${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT\n"
    "    \"QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;TRAVENNA_TEST_DATA=${CMAKE_BINARY_DIR}/testdata\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_env_script})
endfunction()
