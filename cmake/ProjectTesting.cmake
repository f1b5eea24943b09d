# Tests: GoogleTest cases registered with CTest under the labels
# unit, process, e2e and slow; `tsan` marks the ones that `make test` also
# runs under the thread sanitizer. Fuzz builds carry only the fuzz targets;
# a build of the deliverables against a TV's SDK carries no tests (they need
# the host's stand-ins and simulators).
if(KORAL_SDK)
  set(BUILD_TESTING OFF)
elseif(BUILD_FUZZERS)
  set(BUILD_TESTING OFF)
  enable_testing()  # the fuzz runs are ctest tests of their own
else()
  include(CTest)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# koral_add_test(NAME SOURCES... LIBS... LABELS... [TIMEOUT s])
function(koral_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set(env "")
  if(SANITIZE MATCHES "thread")
    set(env ENVIRONMENT "TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/tsan.supp:die_after_fork=0")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT ${T_TIMEOUT} ${env})
  # The labels are set once the cases are known: a list does not survive the
  # discovery's PROPERTIES.
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  file(WRITE ${script}
    "foreach(t IN LISTS ${name}_TESTS)\n  set_tests_properties(\"\${t}\" PROPERTIES LABELS \"${T_LABELS}\")\nendforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# koral_add_fuzzer(NAME SOURCES... LIBS...): a libFuzzer target, run by ctest
# for FUZZ_SECONDS (environment, default 20) seconds.
function(koral_add_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  add_test(NAME ${name}
    COMMAND sh -c "mkdir -p corpus-${name} && exec ./${name} -max_total_time=\${FUZZ_SECONDS:-20} -rss_limit_mb=2048 corpus-${name}")
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 600)
endfunction()
