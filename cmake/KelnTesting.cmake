# keln_add_test(<name> SOURCES <files...> [LIBS <targets...>] [LABELS <labels...>]
#               [EACH_CASE])
#
# One GoogleTest program, run by CTest as one test: the whole program in one
# process, so its start-up (sandbox, QApplication, engine) is paid once, not
# once a case. A failure names its cases in the program's "[  FAILED  ]"
# lines, which ctest --output-on-failure prints; one case alone runs as
# `GTEST_FILTER=Suite.Case ctest -R <name>` or through the program itself
# (`bin/<name> --gtest_filter=Suite.Case`). Every test program links the
# hermetic main (temporary HOME and XDG folders, fixed locale).
#
# LABELS thread marks the tests that CI also runs under ThreadSanitizer (the
# target keln_thread_tests builds just those programs); LABELS slow the long
# runs that ./test.sh leaves out unless KELN_SLOW_TESTS is set (CI sets
# KELN_SLOW_TESTS=thread: the slow tests that are also labelled thread run
# there under both sanitizers; a slow test that is not labelled thread is
# left out of the sanitizer and release builds' default targets, and the
# target keln_slow_tests builds it, as ./test.sh does when it runs it; the
# default preset builds it with everything, KELN_SLOW_TESTS_IN_ALL, so a
# change that breaks its compile is seen there); LABELS display the widget
# tests that run on a private X server (keln_x11_test_env starts Xvfb
# itself), so `ctest -L display` runs them.
#
# EACH_CASE registers every case as a CTest test <name>.Suite.Case of its
# own in a fresh process, for a program whose cases leave process-wide state
# behind that a later case must not meet.
include(GoogleTest)
find_package(GTest REQUIRED)

add_custom_target(keln_thread_tests)
add_custom_target(keln_slow_tests)
option(KELN_SLOW_TESTS_IN_ALL "A build of everything compiles the slow test programs too" OFF)

# How long one CTest test may run: a whole program, under the sanitizers, on
# a machine busy with other builds (the longest take about 150 s there).
set(KELN_TEST_TIMEOUT 900)

function(keln_add_test name)
  cmake_parse_arguments(ARG "EACH_CASE" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE keln_test_main GTest::gtest GTest::gmock ${ARG_LIBS})
  # The sanitizer build's leak suppressions (cmake/lsan.supp).
  if(TARGET keln_lsan_suppressions)
    target_link_libraries(${name} PRIVATE keln_lsan_suppressions)
  endif()
  # The labels the suites select by (thread, slow, display), every one the
  # test declares, so a slow test stays out of the default run whatever else
  # it is; unit for the others.
  set(label "")
  foreach(known thread slow display)
    if(known IN_LIST ARG_LABELS)
      list(APPEND label ${known})
    endif()
  endforeach()
  if(NOT label)
    set(label unit)
  endif()
  if("thread" IN_LIST ARG_LABELS)
    add_dependencies(keln_thread_tests ${name})
  elseif("slow" IN_LIST ARG_LABELS)
    # Run by hand only: CI's builds of everything do not compile it.
    if(NOT KELN_SLOW_TESTS_IN_ALL)
      set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
    add_dependencies(keln_slow_tests ${name})
  endif()
  if(ARG_EACH_CASE)
    gtest_discover_tests(${name}
      TEST_PREFIX ${name}.
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS "${label}" TIMEOUT 300)
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${label}" TIMEOUT ${KELN_TEST_TIMEOUT})
  endif()
endfunction()

# keln_add_fuzz_target(<name> SOURCES <files...> [LIBS <targets...>])
#
# A libFuzzer program over hostile input (LLVMFuzzerTestOneInput). Built only
# by clang, which the asan preset uses, so CI builds it with the sanitizers
# it already builds every test with.
function(keln_add_fuzz_target name)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR KELN_SANITIZE STREQUAL "thread")
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # The sanitizers come with the asan preset's own flags; without them the
  # target asks for them itself.
  set(sanitizers fuzzer)
  if(NOT KELN_SANITIZE STREQUAL "address")
    set(sanitizers fuzzer,address,undefined)
  endif()
  target_compile_options(${name} PRIVATE -fsanitize=${sanitizers})
  # libFuzzer goes in as a library after the program's own code: linked by
  # -fsanitize=fuzzer it comes with the C++ library ahead of the shared
  # sanitizer runtime, which then refuses to start.
  string(REPLACE "fuzzer" "fuzzer-no-link" link_sanitizers ${sanitizers})
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.fuzzer-x86_64.a
    OUTPUT_VARIABLE libfuzzer OUTPUT_STRIP_TRAILING_WHITESPACE)
  target_link_options(${name} PRIVATE -fsanitize=${link_sanitizers})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ${libfuzzer})
endfunction()

add_subdirectory(${CMAKE_SOURCE_DIR}/testsupport ${CMAKE_BINARY_DIR}/testsupport)
