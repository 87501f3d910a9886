include(GoogleTest)

# The locales the suite runs under: C, and the German desktop that is the
# program's main language (its decimal comma reaches the C library through
# QApplication). tools/setup.sh generates de_DE.UTF-8 when it is missing.
set(TRAVENNA_TEST_LOCALES "C.UTF-8" "de_DE.UTF-8")

# travenna_add_test(<name> [GUI | X11] SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One GoogleTest executable, run headless on Qt's offscreen platform. GUI
# tests get a QApplication, the others a QCoreApplication. X11 tests get a
# QApplication on Qt's xcb platform, connected to an X server (Xvfb) that the
# run starts for itself (tests/support/main_x11.cpp): for what only the window
# system's real input shows.
#
# Under each locale of TRAVENNA_TEST_LOCALES every test case becomes its own
# CTest test ("Suite.Case" under C.UTF-8, "Suite.Case/de_DE" under
# de_DE.UTF-8), and the whole executable runs once more as one process
# ("<name>:all", "<name>:all/de_DE"), so that no case leans on what another
# one left behind or set up.
function(travenna_add_test name)
  cmake_parse_arguments(T "GUI;X11" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_X11)
    set(_main travenna_test_main_x11)
    # The main chooses the platform and the display itself.
    set(_platform "")
  elseif(T_GUI)
    set(_main travenna_test_main_gui)
    set(_platform "QT_QPA_PLATFORM=offscreen;")
  else()
    set(_main travenna_test_main_core)
    set(_platform "QT_QPA_PLATFORM=offscreen;")
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} travenna_testsupport ${_main} GTest::gtest GTest::gmock)
  set(_env_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${_env_script} "")
  foreach(_locale IN LISTS TRAVENNA_TEST_LOCALES)
    string(REGEX REPLACE "\\..*$" "" _short "${_locale}")
    # Each way of running writes its pictures and documents into a folder of
    # its own, since the four run at the same time: the cases under C into
    # the test's build folder, the others into de_DE/, all/ and all_de_DE/.
    if(_short STREQUAL "C")
      set(_suffix "")
      set(_cases_dir ${CMAKE_CURRENT_BINARY_DIR})
      set(_all_dir ${CMAKE_CURRENT_BINARY_DIR}/all)
    else()
      set(_suffix "/${_short}")
      set(_cases_dir ${CMAKE_CURRENT_BINARY_DIR}/${_short})
      set(_all_dir ${CMAKE_CURRENT_BINARY_DIR}/all_${_short})
    endif()
    set(_env "${_platform}LC_ALL=${_locale};TRAVENNA_TEST_DATA=${CMAKE_BINARY_DIR}/testdata")
    file(MAKE_DIRECTORY ${_cases_dir} ${_all_dir})
    string(MAKE_C_IDENTIFIER "${name}_${_short}_TESTS" _list)
    # A parametrised case is listed by the name its INSTANTIATE_TEST_SUITE_P
    # gives it (tests/support/CaseName.h), never by its parameter as
    # printed: a struct prints as its raw bytes, and a named case would keep
    # the whole printed value in its name.
    gtest_discover_tests(${name}
      NO_PRETTY_VALUES
      TEST_SUFFIX "${_suffix}"
      TEST_LIST ${_list}
      WORKING_DIRECTORY ${_cases_dir}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60)
    # The environment of every case. It cannot go through the PROPERTIES of
    # gtest_discover_tests, which splits the list and sets only its first
    # entry; a script that ctest includes after the discovered tests sets it
    # whole.
    file(APPEND ${_env_script}
      "if(${_list})\n"
      "  set_tests_properties(\${${_list}} PROPERTIES ENVIRONMENT \"${_env}\")\n"
      "endif()\n")
    add_test(NAME ${name}:all${_suffix} COMMAND ${name} WORKING_DIRECTORY ${_all_dir})
    # The longest tests: started first, beside the single cases.
    set_tests_properties(${name}:all${_suffix} PROPERTIES ENVIRONMENT "${_env}" COST 10000)
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_env_script})
endfunction()
