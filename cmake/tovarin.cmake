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

# tovarin_library(NAME [DEPS ...] [PRIVATE_DEPS ...]): a static library of every .cpp in the
# current folder. Includes are written from the top of the tree: #include "platform/win32/profile.h".
# A folder under client/ is not a library of its own but one part of the client library (see
# tovarin_client_part below); its NAME stays usable and stands for the whole client.
function(tovarin_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  if(CMAKE_CURRENT_SOURCE_DIR MATCHES "^${PROJECT_SOURCE_DIR}/client/")
    tovarin_client_part(${name} DEPS ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
    return()
  endif()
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

# The client library.
#
# The client's folders (shell, ui, net, login, dispatch, actor, stubs, ...) call each other in
# cycles: the shell runs the screens and the screens call the shell. Rather than have every
# program repeat the folders' libraries in a resolving order, all of them are one static library,
# tovarin_client, whose archive the linker searches until nothing more resolves, so no order
# matters. Each folder is compiled on its own (an object library, keeping the folder's own
# settings) and adds its objects and its outside libraries to it.
#
# A program or test links the client with one call: tovarin_link_client(TARGET), or
# tovarin_client_test(NAME [DEPS ...]) for a test folder. Only the members a program needs are
# taken from the archive, so a test of one folder links no more than before.

# tovarin_client_part(NAME [DIR folder] [DEPS ...]): a folder's .cpp files (by default the current
# folder's) as a part of the client library. Called by tovarin_library for every folder under
# client/, and by client/CMakeLists.txt for a folder that has no CMakeLists.txt of its own. DEPS
# that name client folders (client_*) need nothing: they are in the same library.
function(tovarin_client_part name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(outside ${ARG_DEPS})
  list(FILTER outside EXCLUDE REGEX "^(client_.*|tovarin_client)$")
  if(NOT TARGET ${name})
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE tovarin_client)
  endif()
  # Every part sees the headers and settings of every part's outside libraries, since a folder's
  # headers include other folders' headers.
  if(NOT TARGET tovarin_client_usage)
    add_library(tovarin_client_usage INTERFACE)
    target_include_directories(tovarin_client_usage INTERFACE ${PROJECT_SOURCE_DIR})
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.c)
  if(srcs)
    add_library(${name}_objects OBJECT ${srcs})
    target_link_libraries(${name}_objects PUBLIC tovarin_client_usage)
    set_property(GLOBAL APPEND PROPERTY TOVARIN_CLIENT_OBJECTS ${name}_objects)
  endif()
  set_property(GLOBAL APPEND PROPERTY TOVARIN_CLIENT_DEPS ${outside})
endfunction()

# tovarin_client_library(): makes tovarin_client of every part added so far (client/CMakeLists.txt
# calls it once, after adding the client's folders).
function(tovarin_client_library)
  get_property(parts GLOBAL PROPERTY TOVARIN_CLIENT_OBJECTS)
  get_property(deps GLOBAL PROPERTY TOVARIN_CLIENT_DEPS)
  list(REMOVE_DUPLICATES deps)
  add_library(tovarin_client STATIC)
  foreach(part ${parts})
    target_sources(tovarin_client PRIVATE $<TARGET_OBJECTS:${part}>)
  endforeach()
  target_link_libraries(tovarin_client_usage INTERFACE ${deps})
  target_link_libraries(tovarin_client PUBLIC tovarin_client_usage)
  if(TOVARIN_PCH)
    # The parts' shared precompiled header, compiled with the settings every part has.
    add_library(tovarin_client_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch_anchor.cpp)
    target_link_libraries(tovarin_client_pch PRIVATE tovarin_client_usage)
    target_precompile_headers(tovarin_client_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/std_pch.h)
  endif()
endfunction()

# tovarin_link_client(TARGET): links a program or test with the whole client.
function(tovarin_link_client target)
  target_link_libraries(${target} PRIVATE tovarin_client)
endfunction()

# tovarin_client_test(NAME [DEPS ...]): tovarin_test (below) of a test that uses the client.
function(tovarin_client_test name)
  tovarin_test(${name} ${ARGN})
  tovarin_link_client(${name})
endfunction()

# tovarin_call_seams(TARGET): links a test program's calls of the client functions listed here
# through the call seams of tests/support/call_seams.cpp, which log each call for the test.
set(TOVARIN_CALL_SEAMS
  _ZN8CMapGrid8SetBlockEiii _ZN8CMapGrid10ClearBlockEii _ZN8CMapGrid9AddToCellEiiP10CCharacteri
  _ZN8CMapGrid14RemoveFromCellEiiP10CCharacter _ZN8CMapGrid10MoveToTileEiiP10CCharacteri
  _ZN8CMapGrid14RemoveFromTileEiiP10CCharacter _ZN8CMapGrid10UpdateViewEii _Z19UpdateViewAndGroundP8CWinGameiib
  _ZN8CMapGrid4LoadEPKc _ZN8CMapGrid18LoadExtraPositionsEPKc _ZN10CCharacter16ReleaseResourcesEv
  _ZN10CCharacter12SetStealthedEh _ZN10CCharacter13LoadAnimationEv _ZN10COthersWnd15OnChatLineAddedEi
  _Z19NetClientDisconnectv _Z16NetClientSuspendv _Z15NetClientResumev)
function(tovarin_call_seams target)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/call_seams.cpp)
  foreach(symbol ${TOVARIN_CALL_SEAMS})
    target_link_options(${target} PRIVATE -Wl,--wrap=${symbol})
  endforeach()
endfunction()

# tovarin_test(NAME [DEPS ...] [SPLIT_SUITES suite...] [TSAN_SOURCES file...]): one GoogleTest
# program of every .cpp in the current folder; in the ThreadSanitizer build (TOVARIN_TSAN), of the
# TSAN_SOURCES alone when they are given: the files whose tests run threads, which that build runs. With TOVARIN_TEST_PER_SUITE (the ci preset) each test suite is one ctest
# test; the SPLIT_SUITES (tests that take seconds each, such as whole client runs) stay one ctest
# test per test, so that they run side by side.
# Tests run headless, from their build folder, with the fixtures folder in TOVARIN_FIXTURES and
# the test's own source folder in TOVARIN_TEST_SOURCE_DIR (__FILE__ may be relative to the build
# folder when the compiler cache rewrites paths).
# Programs that make a game folder (mkgame's MakeGameFolder) under test keep one made copy of its
# content per set of options in the build folder, and copy it from there on later runs. The copy
# is named after the libraries that make the content, so all programs built with them share it.
set(TOVARIN_MKGAME_CACHE_ENV "TOVARIN_MKGAME_CACHE=${PROJECT_BINARY_DIR}/mkgame-cache;TOVARIN_MKGAME_CACHE_KEY=$<TARGET_FILE:tools_mkgame>:$<TARGET_FILE:tools_imgcodec>")

# Test programs compile the test framework's header once, in tovarin_test_pch, and reuse it; they
# take TOVARIN_TEST_COMPILE_OPTIONS (the ci preset compiles tests unoptimised: the code they test is
# in the libraries, and the tests' own code only drives it).
function(tovarin_test name)
  cmake_parse_arguments(ARG "" "" "DEPS;SPLIT_SUITES;TSAN_SOURCES" ${ARGN})
  if(TOVARIN_TSAN AND ARG_TSAN_SOURCES)
    list(TRANSFORM ARG_TSAN_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE srcs)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} tovarin_test_env GTest::gtest_main GTest::gmock Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -pthread ${TOVARIN_TEST_COMPILE_OPTIONS})
  # A folder that drops the project's compile definitions (libtorrent's headers need OpenSSL's
  # deprecated names) parses the header itself: a precompiled header only serves code compiled
  # with the definitions it was made with.
  get_directory_property(folder_definitions COMPILE_DEFINITIONS)
  if("OPENSSL_NO_DEPRECATED" IN_LIST folder_definitions)
    target_precompile_headers(${name} REUSE_FROM tovarin_test_pch)
  endif()
  target_compile_definitions(${name} PRIVATE
    TOVARIN_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    TOVARIN_BUILD_DIR="${PROJECT_BINARY_DIR}"
    TOVARIN_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  set(environment "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1;${TOVARIN_MKGAME_CACHE_ENV}")
  # The tests are listed when ctest starts, again only after the program or this listing changed:
  # with TOVARIN_TEST_PER_SUITE one ctest test per test suite (see cmake/test_suites.cmake), otherwise
  # one per test. The environment goes to the listing whole, separated by "|": each of its
  # entries is a value of the one ENVIRONMENT property.
  if(TOVARIN_TEST_PER_SUITE)
    set(each OFF)
  else()
    set(each ON)
  endif()
  string(REPLACE ";" "|" env_arg "${environment}")
  string(REPLACE ";" "|" split "${ARG_SPLIT_SUITES}")
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(exe [==[$<TARGET_FILE:${name}>]==])
if(EXISTS \"\${exe}\")
  if(NOT EXISTS [==[${list_file}]==] OR NOT [==[${list_file}]==] IS_NEWER_THAN \"\${exe}\"
     OR NOT [==[${list_file}]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")
    execute_process(COMMAND [==[${CMAKE_COMMAND}]==] -DEXE=\${exe} [==[-DWORKDIR=${CMAKE_CURRENT_BINARY_DIR}]==]
      [==[-DOUT=${list_file}]==] [==[-DENV=${env_arg}]==] -DTIMEOUT=120 [==[-DSPLIT=${split}]==] -DEACH=${each}
      -P [==[${PROJECT_SOURCE_DIR}/cmake/test_suites.cmake]==] RESULT_VARIABLE listed)
    if(NOT listed EQUAL 0)
      file(REMOVE [==[${list_file}]==])
      add_test(${name}_NOT_LISTED ${name}_NOT_LISTED)
      return()
    endif()
  endif()
  include([==[${list_file}]==])
else()
  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# What every test program shares: the headless environment (one object for all) and the
# precompiled test framework header (with the standard headers the code under test includes). The
# header is compiled as the test programs are (position independent executable code, -pthread,
# which some libraries' flags add, and the test options), so that each of them can use it.
add_library(tovarin_test_env OBJECT ${PROJECT_SOURCE_DIR}/cmake/headless_test_env.cpp)
add_library(tovarin_test_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch_anchor.cpp)
foreach(target tovarin_test_env tovarin_test_pch)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(${target} PRIVATE -fPIE -pthread ${TOVARIN_TEST_COMPILE_OPTIONS})
  target_link_libraries(${target} PRIVATE GTest::gtest)
endforeach()
target_precompile_headers(tovarin_test_pch PRIVATE <gtest/gtest.h> ${PROJECT_SOURCE_DIR}/cmake/std_pch.h)

# tovarin_use_pch(DIR): gives every library and program defined in DIR and below a precompiled
# header of the standard headers (cmake/std_pch.h). The parts of the client library share one,
# compiled in tovarin_client_pch with their common settings; other targets of three or more source
# files compile their own; test programs already share theirs. A source file with options of its
# own (another instruction set) parses the headers itself, since a precompiled header only serves
# code compiled as it was.
function(tovarin_use_pch dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  get_property(client_parts GLOBAL PROPERTY TOVARIN_CLIENT_OBJECTS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    if(reused OR own OR target STREQUAL "tovarin_client_pch")
      continue()
    endif()
    get_target_property(srcs ${target} SOURCES)
    set(cxx_srcs "")
    foreach(src ${srcs})
      if(src MATCHES "\\.cpp$")
        list(APPEND cxx_srcs ${src})
        get_source_file_property(options ${src} TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
        if(options)
          set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
      endif()
    endforeach()
    # The project's definitions are the folder's (add_compile_definitions), not the target's.
    get_directory_property(definitions DIRECTORY ${dir} COMPILE_DEFINITIONS)
    if(target IN_LIST client_parts AND "OPENSSL_NO_DEPRECATED" IN_LIST definitions)
      target_precompile_headers(${target} REUSE_FROM tovarin_client_pch)
    else()
      list(LENGTH cxx_srcs count)
      if(count GREATER_EQUAL 3)
        target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/std_pch.h)
      endif()
    endif()
  endforeach()
  foreach(subdir ${subdirs})
    tovarin_use_pch(${subdir})
  endforeach()
endfunction()

# tovarin_fuzz(NAME SOURCE [DEPS ...]): a fuzz target. Under clang with TOVARIN_LIBFUZZER it is a
# libFuzzer program, listed for scripts/fuzz in fuzz-targets/NAME of the build folder; otherwise it
# replays its corpus (fuzz/corpus/NAME, kept finds included) as an ordinary test.
function(tovarin_fuzz name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(TOVARIN_LIBFUZZER)
    add_executable(${name} ${source} ${PROJECT_SOURCE_DIR}/fuzz/sanitizer_options.cpp
                   ${PROJECT_SOURCE_DIR}/fuzz/headless_env.cpp)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/fuzz-targets/${name} CONTENT "$<TARGET_FILE:${name}>\n")
  else()
    # The replaying main is the same for every target: compiled once, linked into each.
    if(NOT TARGET tovarin_fuzz_replay)
      add_library(tovarin_fuzz_replay OBJECT ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp
                  ${PROJECT_SOURCE_DIR}/fuzz/headless_env.cpp)
    endif()
    add_executable(${name} ${source} $<TARGET_OBJECTS:tovarin_fuzz_replay>)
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
