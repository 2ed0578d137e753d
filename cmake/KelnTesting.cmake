# keln_add_test(<name> SOURCES <files...> [LIBS <targets...>] [LABELS <labels...>])
#
# One GoogleTest program, registered with CTest test by test. Every test
# program links the hermetic main (temporary HOME and XDG folders, fixed
# locale). LABELS thread marks the tests that CI also runs under
# ThreadSanitizer; LABELS slow the long runs that ./test.sh leaves out unless
# KELN_SLOW_TESTS=1.
include(GoogleTest)
find_package(GTest REQUIRED)

function(keln_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE keln_test_main GTest::gtest GTest::gmock ${ARG_LIBS})
  # One label a test: the discovered tests' properties lose every list
  # separator, so "unit;thread" would arrive as one label "unit thread".
  set(label unit)
  if("thread" IN_LIST ARG_LABELS)
    set(label thread)
  elseif("slow" IN_LIST ARG_LABELS)
    set(label slow)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${label} TIMEOUT 300)
endfunction()

add_subdirectory(${CMAKE_SOURCE_DIR}/testsupport ${CMAKE_BINARY_DIR}/testsupport)
