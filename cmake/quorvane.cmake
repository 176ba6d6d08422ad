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

# qv_test(<folder> SOURCES ... DEPS ... [LABELS ...] [TIMEOUT seconds]): one GoogleTest
# program per library, registered with CTest test by test. Every test gets a time
# limit (120 s unless given), so that a hang fails the run instead of stalling it.
find_package(GTest REQUIRED)
include(GoogleTest)
function(qv_test folder)
  cmake_parse_arguments(QV "" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  string(REPLACE "/" "_" name "${folder}")
  set(target qv_${name}_tests)
  if(NOT QV_TIMEOUT)
    set(QV_TIMEOUT 120)
  endif()
  # Every program resets the process-wide state before each of its tests.
  add_executable(${target} ${QV_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/fresh_process_state.cpp)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE ${QV_WARNINGS})
  target_link_libraries(${target} PRIVATE ${QV_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # The checkout's paths go only to the sources that use them (or the header that
  # does), so that the other objects are the same in every clone and ccache shares
  # them (CCACHE_BASEDIR).
  foreach(source ${QV_SOURCES})
    get_filename_component(path ${source} ABSOLUTE)
    file(STRINGS ${path} uses REGEX "QV_SOURCE_DIR|QV_TEST_DATA_DIR|support/ring_corpus\\.h" LIMIT_COUNT 1)
    if(uses)
      set_property(SOURCE ${source} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_DEFINITIONS
        QV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" QV_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
    endif()
  endforeach()
  if(NOT QV_LABELS)
    set(QV_LABELS unit)
  endif()
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES LABELS "${QV_LABELS}" TIMEOUT ${QV_TIMEOUT}
    DISCOVERY_TIMEOUT 60)
endfunction()

# qv_bench(<name> SOURCES ... DEPS ...): a Google Benchmark program under bench/.
function(qv_bench name)
  cmake_parse_arguments(QV "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(bench_${name} ${QV_SOURCES})
  target_compile_options(bench_${name} PRIVATE ${QV_WARNINGS})
  target_link_libraries(bench_${name} PRIVATE ${QV_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# qv_check_links_no_ui(<target> ...): stops the configure when a target's link
# closure holds the window, GL or Dear ImGui (the user-interface half of platform or
# the packages under it), so that the chemistry below the user interface and its
# tests keep building and running without a display stack.
function(qv_check_links_no_ui)
  foreach(start ${ARGN})
    set(queue ${start})
    set(seen "")
    while(queue)
      list(POP_FRONT queue item)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
      if(item IN_LIST seen OR item MATCHES "^\\$<")
        continue()
      endif()
      list(APPEND seen ${item})
      if(item MATCHES "^(qv_platform_ui|PkgConfig::QV_IMGUI|PkgConfig::QV_SDL2|OpenGL::.*)$"
         OR item MATCHES "(^|/|-l)(lib)?(imgui|SDL2|GL|OpenGL)(\\.|$)")
        message(FATAL_ERROR "${start} links ${item}: it must link no user-interface library")
      endif()
      if(TARGET ${item})
        get_target_property(imported ${item} IMPORTED)
        if(imported)
          get_target_property(deps ${item} INTERFACE_LINK_LIBRARIES)
        else()
          get_target_property(deps ${item} LINK_LIBRARIES)
        endif()
        if(deps)
          list(APPEND queue ${deps})
        endif()
      endif()
    endwhile()
  endforeach()
endfunction()
