# Helpers shared by every library, test and benchmark target.

set(QV_WARNINGS -Wall -Wextra)

# qv_library(<folder> SOURCES ... DEPS ... [SYSTEM_DEPS ...] [PRIVATE_DEPS ...]):
# static library qv_<folder>, with "naming/n2s" becoming qv_naming_n2s. Headers are
# included as "core/graph.h". PRIVATE_DEPS are for libraries none of our headers
# expose: their headers stay out of the includers' compiles.
function(qv_library folder)
  cmake_parse_arguments(QV "" "" "SOURCES;DEPS;SYSTEM_DEPS;PRIVATE_DEPS" ${ARGN})
  string(REPLACE "/" "_" name "${folder}")
  set(target qv_${name})
  add_library(${target} STATIC ${QV_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE ${QV_WARNINGS})
  target_link_libraries(${target} PUBLIC ${QV_DEPS} ${QV_SYSTEM_DEPS})
  if(QV_PRIVATE_DEPS)
    target_link_libraries(${target} PRIVATE ${QV_PRIVATE_DEPS})
  endif()
endfunction()

# qv_test(<folder> SOURCES ... DEPS ... [LABELS ...]): one GoogleTest program per
# library, registered with CTest test by test.
find_package(GTest REQUIRED)
include(GoogleTest)
function(qv_test folder)
  cmake_parse_arguments(QV "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  string(REPLACE "/" "_" name "${folder}")
  set(target qv_${name}_tests)
  add_executable(${target} ${QV_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE ${QV_WARNINGS})
  target_link_libraries(${target} PRIVATE ${QV_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    QV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" QV_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  if(NOT QV_LABELS)
    set(QV_LABELS unit)
  endif()
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES LABELS "${QV_LABELS}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# qv_bench(<name> SOURCES ... DEPS ...): a Google Benchmark program under bench/.
function(qv_bench name)
  cmake_parse_arguments(QV "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(bench_${name} ${QV_SOURCES})
  target_compile_options(bench_${name} PRIVATE ${QV_WARNINGS})
  target_link_libraries(bench_${name} PRIVATE ${QV_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
