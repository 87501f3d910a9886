# TRAVENNA_SANITIZE=ON builds every target (the build-time tool travenna_mkdb
# included) with AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# the tool and every test with options that stop at the first finding and
# print its stack. Opt-in and kept in its own build folder (test.sh:
# TRAVENNA_SANITIZE=1 uses build-sanitize/), because it is slower than the
# ordinary build.
option(TRAVENNA_SANITIZE "Build and test with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

# Prepended to a COMMAND that runs one of our own programs at build time.
set(TRAVENNA_TOOL_LAUNCHER "")

if(TRAVENNA_SANITIZE)
  # float-cast-overflow is not part of GCC's "undefined" group: a double too
  # large for the integer it is stored in is exactly the fault to look for
  # in a calculation program.
  set(_checks address,undefined,float-cast-overflow)
  add_compile_options(-fsanitize=${_checks} -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=${_checks})

  # LeakSanitizer stays on: a leak of the program's own objects is a
  # finding. The file lists only third-party libraries' allocations.
  set(_leak_suppressions ${CMAKE_SOURCE_DIR}/cmake/lsan.supp)
  set(TRAVENNA_SANITIZER_ENVIRONMENT
    "ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:report_error_type=1"
    "LSAN_OPTIONS=suppressions=${_leak_suppressions}:print_suppressions=0")
  set(TRAVENNA_TOOL_LAUNCHER ${CMAKE_COMMAND} -E env ${TRAVENNA_SANITIZER_ENVIRONMENT})

  # ctest reads this script before any test of the tree, test discovery
  # included, so every process it starts inherits the options.
  set(_script ${CMAKE_BINARY_DIR}/sanitizer_environment.cmake)
  file(WRITE ${_script} "")
  foreach(_assignment IN LISTS TRAVENNA_SANITIZER_ENVIRONMENT)
    string(REGEX MATCH "^[A-Z_]+" _variable "${_assignment}")
    string(REGEX REPLACE "^[A-Z_]+=" "" _value "${_assignment}")
    file(APPEND ${_script} "set(ENV{${_variable}} \"${_value}\")\n")
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_script})
endif()
