# SPDX-License-Identifier: Apache-2.0
# zpchj_add_gtest(NAME sources... [LIBS libs...] [LOCALES locales...])
# One GoogleTest executable; each test case becomes a ctest entry. Every test
# runs with the offscreen Qt platform and with a settings folder inside the
# build tree and a system configuration folder of its own (XDG_CONFIG_DIRS),
# so no test can reach the user's real configuration or the desk's, in the
# English messages of an unset locale (LANG=C.UTF-8, nothing that overrides
# it), and with CUPS_SERVER pointed at a socket that does not exist, so no test reaches the
# machine's print server by accident (the CUPS tests start their own).
# With LOCALES, every test case runs once more under each locale named, as
# CASE.LOCALE (e.g. LeadingNumber.Cases.de_DE.UTF-8): LC_ALL set, the program
# taking the locale on before main (tests/support/locale_from_environment.cpp),
# and a settings folder of the run's own.
function(zpchj_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LOCALES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  if(ARG_LOCALES)
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/locale_from_environment.cpp)
  endif()
  zpchj_discover_gtests(${name} ${name} "" "")
  foreach(locale IN LISTS ARG_LOCALES)
    zpchj_discover_gtests(${name} ${name}.${locale} ".${locale}" "LC_ALL=${locale}")
  endforeach()
endfunction()

# zpchj_discover_gtests(TARGET HOME SUFFIX EXTRA_ENV)
# Registers the test cases of TARGET, their names ending in SUFFIX, in the
# common environment with the settings folder test-home/HOME, and EXTRA_ENV.
function(zpchj_discover_gtests target home suffix extra)
  set(cfg ${CMAKE_BINARY_DIR}/test-home/${home})
  file(MAKE_DIRECTORY ${cfg}/config ${cfg}/docs)
  set(env
    "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${cfg}/config;XDG_CONFIG_DIRS=${cfg}/system-config;LANG=C.UTF-8;LC_ALL=;LC_MESSAGES=;LANGUAGE=;HOME=${cfg};CUPS_SERVER=${cfg}/no-cupsd.sock;TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1;ZPCHJ_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZPCHJ_BINARY_DIR=${CMAKE_BINARY_DIR};LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  if(extra)
    list(APPEND env "${extra}")
  endif()
  # GoogleTest's discovery expands the properties unquoted several times on
  # the way to set_tests_properties; unescaped, every variable after the
  # first would be taken as a property name and silently dropped. Seven
  # backslashes survive those expansions as one separator (check with
  # `ctest -VV`, which lists the environment of each test).
  string(REPLACE ";" "\\\\\\\\\\\\\\;" env "${env}")
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    TEST_SUFFIX "${suffix}"
    TEST_LIST ${home}_TESTS
    PROPERTIES ENVIRONMENT "${env}"
    TIMEOUT 300)
endfunction()
include(GoogleTest)

# zpchj_add_script_test(NAME COMMAND command... [ENVIRONMENT VAR=value...])
# A test that runs a script or an interpreter instead of a GoogleTest
# program, in the same environment as zpchj_add_gtest (offscreen Qt, a
# settings folder in the build tree) with ENVIRONMENT added (a later
# VAR=value wins over the common one).
function(zpchj_add_script_test name)
  cmake_parse_arguments(ARG "" "" "COMMAND;ENVIRONMENT" ${ARGN})
  add_test(NAME ${name} COMMAND ${ARG_COMMAND})
  set(cfg ${CMAKE_BINARY_DIR}/test-home/${name})
  file(MAKE_DIRECTORY ${cfg}/config ${cfg}/docs)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${cfg}/config;XDG_CONFIG_DIRS=${cfg}/system-config;LANG=C.UTF-8;LC_ALL=;LC_MESSAGES=;LANGUAGE=;HOME=${cfg};CUPS_SERVER=${cfg}/no-cupsd.sock;TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1;ZPCHJ_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZPCHJ_BINARY_DIR=${CMAKE_BINARY_DIR};LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;${ARG_ENVIRONMENT}"
    TIMEOUT 300)
endfunction()

# zpchj_sanitizer_preload(VAR)
# For a program not built with the sanitizers that loads the library (the
# Python interpreter): in the sanitizer build, VAR is set to the environment
# that loads their runtime first (libstdc++ with it, so that the sanitizer
# finds the exception functions it wraps) and leaves the program's own
# allocations at exit unreported. Empty otherwise.
function(zpchj_sanitizer_preload var)
  set(env "")
  if(ZPCHJ_SANITIZE)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
      OUTPUT_VARIABLE asan OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++.so
      OUTPUT_VARIABLE stdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(env "LD_PRELOAD=${asan}:${stdcxx};ASAN_OPTIONS=detect_leaks=0")
  endif()
  set(${var} "${env}" PARENT_SCOPE)
endfunction()
