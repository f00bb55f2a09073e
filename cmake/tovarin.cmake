# Small helpers shared by every folder.

# Adds every child folder of DIR that has a CMakeLists.txt; searches deeper in those that have none.
function(tovarin_add_subdirs dir)
  if(NOT IS_DIRECTORY ${dir})
    return()
  endif()
  file(GLOB children LIST_DIRECTORIES true ${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child})
      if(EXISTS ${child}/CMakeLists.txt)
        add_subdirectory(${child})
      else()
        tovarin_add_subdirs(${child})
      endif()
    endif()
  endforeach()
endfunction()

# tovarin_library(NAME [DEPS ...]): a static library of every .cpp in the current folder.
# Includes are written from the top of the tree: #include "platform/win32/profile.h".
function(tovarin_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(NOT srcs)
    # A folder whose code is still all in headers.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# tovarin_test(NAME [DEPS ...]): one GoogleTest program of every .cpp in the current folder.
# Tests run headless, from their build folder, with the fixtures folder in TOVARIN_FIXTURES and
# the test's own source folder in TOVARIN_TEST_SOURCE_DIR (__FILE__ may be relative to the build
# folder when the compiler cache rewrites paths).
function(tovarin_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs} ${PROJECT_SOURCE_DIR}/cmake/headless_test_env.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    TOVARIN_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    TOVARIN_BUILD_DIR="${PROJECT_BINARY_DIR}"
    TOVARIN_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1" TIMEOUT 120)
endfunction()

# tovarin_fuzz(NAME SOURCE [DEPS ...]): a fuzz target. Under clang with TOVARIN_LIBFUZZER it is a
# libFuzzer program, listed for scripts/fuzz in fuzz-targets/NAME of the build folder; otherwise it
# replays its corpus (fuzz/corpus/NAME, kept finds included) as an ordinary test.
function(tovarin_fuzz name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(TOVARIN_LIBFUZZER)
    add_executable(${name} ${source} ${PROJECT_SOURCE_DIR}/fuzz/sanitizer_options.cpp)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/fuzz-targets/${name} CONTENT "$<TARGET_FILE:${name}>\n")
  else()
    add_executable(${name} ${source} ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
    add_test(NAME ${name}_corpus COMMAND ${name} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# tovarin_bench(NAME SOURCE [DEPS ...]): a Google Benchmark program; never part of the tests.
function(tovarin_bench name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${source})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark_main)
endfunction()
