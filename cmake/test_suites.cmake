# Run by ctest (through the include file tovarin_test writes) to list a test program's tests as
# ctest tests: one per test suite, which runs the suite's tests in one process, and one per test
# of a parameterised suite ("Slices/Table.Test/3"), whose instances are split so that they run
# side by side. Starting a sanitised test program costs more than most tests do, so a process
# per test would spend most of the run starting programs.
#
# Variables: EXE, WORKDIR, OUT (the file of add_test calls to write), ENV (the tests'
# environment, entries separated by "|"), TIMEOUT (seconds per test of a suite), SPLIT (suites,
# separated by "|", whose tests are listed one by one), EACH (ON: every test is listed alone, as
# the builds without TOVARIN_TEST_PER_SUITE want it).
#
# Small suites of one program share a process: consecutive suites are run together, by one
# ctest test named after all of them ("SuiteA+SuiteB"), until the batch holds BATCH tests, since
# a sanitised program's start and exit scan cost about a third of a second each time. A suite of
# BATCH tests or more runs alone.
#
# A suite keeps its processor busy, but a client run mostly waits for its script and server (a
# third of a core on average, with peaks while it starts): a suite counts as SLOTS ctest jobs, a
# client run as one, so that a suite holds the room of two client runs.
set(SLOTS 2)
execute_process(COMMAND "${EXE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKDIR}" OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${result}):\n${listing}")
endif()
string(REPLACE "|" ";" environment "${ENV}")
set(script "")
set(suite "")
set(count 0)
set(BATCH 40)
set(batch "")
set(batch_count 0)

macro(flush_batch)
  if(batch_count GREATER 0)
    math(EXPR limit "${TIMEOUT} * ${batch_count}")
    if(limit GREATER 1500)
      set(limit 1500)
    endif()
    string(REPLACE ";" "+" batch_name "${batch}")
    set(filter "")
    foreach(s IN LISTS batch)
      list(APPEND filter "${s}.*")
    endforeach()
    string(REPLACE ";" ":" filter "${filter}")
    string(APPEND script "add_test([=[${batch_name}]=] \"${EXE}\" [=[--gtest_filter=${filter}]=])\n"
      "set_tests_properties([=[${batch_name}]=] PROPERTIES WORKING_DIRECTORY \"${WORKDIR}\" "
      "ENVIRONMENT [=[${environment}]=] TIMEOUT ${limit} PROCESSORS ${SLOTS})\n")
  endif()
  set(batch "")
  set(batch_count 0)
endmacro()

macro(flush_suite)
  if(suite AND count GREATER_EQUAL BATCH)
    # A large suite runs alone; an open batch stays open for the suites after it.
    set(open_batch "${batch}")
    set(open_count ${batch_count})
    set(batch "${suite}")
    set(batch_count ${count})
    flush_batch()
    set(batch "${open_batch}")
    set(batch_count ${open_count})
  elseif(suite AND count GREATER 0)
    list(APPEND batch "${suite}")
    math(EXPR batch_count "${batch_count} + ${count}")
    if(batch_count GREATER_EQUAL BATCH)
      flush_batch()
    endif()
  endif()
  set(count 0)
endmacro()

string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # Comments ("# GetParam() = ...") are not part of the names.
  string(REGEX REPLACE " *#.*$" "" line "${line}")
  if(line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^ ")
    flush_suite()
    string(REGEX REPLACE "\\.$" "" suite "${line}")
    continue()
  endif()
  string(STRIP "${line}" name)
  if(name MATCHES "^DISABLED_" OR suite MATCHES "^DISABLED_")
    continue()
  endif()
  if(EACH OR suite MATCHES "/" OR (SPLIT AND suite MATCHES "^(${SPLIT})$"))
    # These run the client or walk a table against a server in real time: on a busy machine
    # they take several times as long, so they get more than one test's time. So does a test
    # listed alone in a build that runs slower than ci (ThreadSanitizer's).
    set(full "${suite}.${name}")
    math(EXPR limit "${TIMEOUT} * 5 / 2")
    string(APPEND script "add_test([=[${full}]=] \"${EXE}\" [=[--gtest_filter=${full}]=])\n"
      "set_tests_properties([=[${full}]=] PROPERTIES WORKING_DIRECTORY \"${WORKDIR}\" "
      "ENVIRONMENT [=[${environment}]=] TIMEOUT ${limit})\n")
  else()
    math(EXPR count "${count} + 1")
  endif()
endforeach()
flush_suite()
flush_batch()
file(WRITE "${OUT}" "${script}")
