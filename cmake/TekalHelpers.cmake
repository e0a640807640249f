# Helpers shared by every directory of the build.

# Adds every immediate subdirectory of the current directory that has a CMakeLists.txt.
function(tekal_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# The standard headers most of the program's files include: precompiled once
# (tekal_lib_pch) for every library of the tree (tekal_reuse_lib_pch).
set(TEKAL_LIB_PCH_HEADERS
  <algorithm> <atomic> <chrono> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
  <fstream> <functional> <map> <memory> <mutex> <optional> <set> <sstream> <stdexcept>
  <string> <string_view> <utility> <vector>)

# Gives every library defined in `dir` and below it that has no precompiled header of its
# own the libraries' one (a file of the program spends most of its compile time in the
# standard headers), and compiles each library's files in batches.
function(tekal_reuse_lib_pch dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(SHARED|STATIC|MODULE|OBJECT)_LIBRARY$" AND NOT t STREQUAL "tekal_lib_pch")
      get_target_property(own ${t} PRECOMPILE_HEADERS)
      get_target_property(reuse ${t} PRECOMPILE_HEADERS_REUSE_FROM)
      if(NOT own AND NOT reuse)
        set_property(TARGET ${t} PROPERTY PRECOMPILE_HEADERS_REUSE_FROM tekal_lib_pch)
        add_dependencies(${t} tekal_lib_pch)
      endif()
      # Its files compile in batches of eight (one translation unit a batch): most of a
      # file's cost is the headers it shares with its neighbours, and a cold build spent
      # about half of the libraries' compile time parsing them again. As in the tests, a
      # helper in one file's anonymous namespace must not share its name with another
      # file's of the same library.
      set_target_properties(${t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    tekal_reuse_lib_pch(${sub})
  endforeach()
endfunction()

# A library that nearly every test runs through, optimised in the sanitizer build (the same
# sanitizers): unoptimised, the data layer alone took a tenth of the tests' time, optimised a
# fifth of that, for half a minute more of building. It gets a precompiled header of its own,
# as the libraries' one is built without optimisation.
function(tekal_optimise_under_sanitizers target)
  if(TEKAL_SANITIZE)
    target_compile_options(${target} PRIVATE -O1)
    target_precompile_headers(${target} PRIVATE ${TEKAL_LIB_PCH_HEADERS})
  endif()
endfunction()

# The headers every test parses: precompiled once (tekal_test_pch) for all of them.
set(TEKAL_TEST_PCH_HEADERS
  <gtest/gtest.h> <filesystem> <fstream> <functional> <map> <string> <vector>)

# The test environment: Qt without a display and with its private runtime folder, the
# sanitizers' options (leak suppressions for system libraries) and where the run's template
# database cluster is named, set by CTest itself on each test (no launcher process of its
# own: a test's start costs what the test costs). The leak check does not follow the thread
# storage of libraries loaded at run time (Qt's plugins): this compiler's leak checker reads
# the C library's table of it wrongly and crashes at exit ("Tracer caught signal 11");
# without it a leak is still found, and a block held only there would be reported, never
# missed.
set(TEKAL_PG_TEMPLATE_FILE "${TEKAL_BINARY_DIR}/pg-template")
set(TEKAL_TEST_ENV "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${TEKAL_BINARY_DIR}/xdg-runtime;ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0;LSAN_OPTIONS=suppressions=${TEKAL_SOURCE_DIR}/testsupport/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1;TSAN_OPTIONS=die_after_fork=0;TEKAL_PG_TEMPLATE=${TEKAL_PG_TEMPLATE_FILE}")

# tekal_add_fixture_test(NAME name SETUP|CLEANUP fixture COMMAND command args...)
# A test that sets up or takes down what every suite requires (the suites name the fixture
# `tekal_pg` in cmake/TekalSuites.cmake), in the tests' environment.
function(tekal_add_fixture_test)
  cmake_parse_arguments(F "" "NAME;SETUP;CLEANUP" "COMMAND" ${ARGN})
  add_test(NAME ${F_NAME} COMMAND ${F_COMMAND})
  set_tests_properties(${F_NAME} PROPERTIES ENVIRONMENT "${TEKAL_TEST_ENV}")
  if(F_SETUP)
    set_tests_properties(${F_NAME} PROPERTIES FIXTURES_SETUP ${F_SETUP} TIMEOUT 300)
  else()
    set_tests_properties(${F_NAME} PROPERTIES FIXTURES_CLEANUP ${F_CLEANUP} TIMEOUT 60)
  endif()
endfunction()

# tekal_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS l] [PCH h1 h2]
#                [ENV NAME=VALUE ...])
# One GoogleTest executable; each of its suites becomes a CTest test. It reuses the tests'
# precompiled header, or with PCH has one of its own made of those headers and the
# tests' (for a test whose libraries change its compile options, as Qt's do). ENV adds
# to or overrides the test environment below.
function(tekal_add_test)
  if(NOT TEKAL_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS;PCH;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  # Test files compile in batches (one translation unit a batch): most of a test's cost
  # is the program's headers, parsed once a batch. Helpers and fixtures in one file's
  # anonymous namespace must not share a name with another file's of the same executable.
  set_target_properties(${T_NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  # Every suite requires the run's template cluster, which this tool makes: a test built
  # alone can be run by `ctest -R`.
  add_dependencies(${T_NAME} tekal_pg_template)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(T_PCH)
    target_precompile_headers(${T_NAME} PRIVATE ${TEKAL_TEST_PCH_HEADERS} ${T_PCH})
  else()
    target_precompile_headers(${T_NAME} REUSE_FROM tekal_test_pch)
  endif()
  # Qt wants a private runtime folder; tests get one in the build tree.
  if(NOT EXISTS ${TEKAL_BINARY_DIR}/xdg-runtime)
    file(MAKE_DIRECTORY ${TEKAL_BINARY_DIR}/xdg-runtime)
    execute_process(COMMAND chmod 700 ${TEKAL_BINARY_DIR}/xdg-runtime)
  endif()
  if(NOT T_LABELS)
    set(T_LABELS ${T_NAME})
  endif()
  set(env ${TEKAL_TEST_ENV} ${T_ENV})
  # The suites are listed once the executable is linked, beside it, in the build's parallel
  # steps (CTest reads the list when it starts, and lists again only an executable newer
  # than its list).
  set(suites "$<TARGET_FILE:${T_NAME}>.suites")
  add_custom_command(TARGET ${T_NAME} POST_BUILD
    COMMAND ${CMAKE_COMMAND} "-DEXE=$<TARGET_FILE:${T_NAME}>" "-DOUT=${suites}"
      "-DENV=${env}" -P ${TEKAL_SOURCE_DIR}/cmake/TekalListSuites.cmake
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} VERBATIM)
  # Non-position-independent test executables: the loader relocates less of them at each
  # start, and the leak check scans less (about 40 ms of each test process's 180 under the
  # sanitizers). The libraries stay position-independent.
  target_link_options(${T_NAME} PRIVATE -no-pie)
  # One CTest test per suite, listed when CTest starts (cmake/TekalSuites.cmake).
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_suites.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(_tekal_exe [==[$<TARGET_FILE:${T_NAME}>]==])
set(_tekal_name [==[${T_NAME}]==])
set(_tekal_env [==[${env}]==])
set(_tekal_dir [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(_tekal_timeout 300)
set(_tekal_cmake [==[${CMAKE_COMMAND}]==])
set(_tekal_labels [==[${T_LABELS}]==])
include([==[${TEKAL_SOURCE_DIR}/cmake/TekalSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# tekal_add_bench(NAME name SOURCES a.cpp LIBS lib1)
# In a build with the tests, the benchmark is also the test bench:<name>: every case run
# once, briefly, in the tests' environment (cmake/TekalBenchRun.cmake; TEKAL_BENCH_BRIEF
# set: bench/common/breve.h), so that a benchmark that aborts, reports an error or runs no
# case fails the run.
function(tekal_add_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark)
  # breve.h: the brief run's sizes, counts and times.
  target_include_directories(${B_NAME} PRIVATE ${TEKAL_SOURCE_DIR}/bench/common)
  if(TEKAL_TESTS)
    add_dependencies(${B_NAME} tekal_pg_template)
    add_test(NAME bench:${B_NAME}
      COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:${B_NAME}>
              -DOUT=${CMAKE_CURRENT_BINARY_DIR}/${B_NAME}.json
              -P ${TEKAL_SOURCE_DIR}/cmake/TekalBenchRun.cmake)
    set_tests_properties(bench:${B_NAME} PROPERTIES
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} TIMEOUT 600 LABELS bench
      ENVIRONMENT "${TEKAL_TEST_ENV};TEKAL_BENCH_BRIEF=1" FIXTURES_REQUIRED tekal_pg)
  endif()
endfunction()
