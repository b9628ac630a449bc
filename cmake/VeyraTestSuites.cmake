# Lists the GoogleTest cases of a test program and writes one CTest test per test suite, named
# `<program>.<suite>` and run as `<program> --gtest_filter=<suite>.*`. Run in script mode after
# the program is linked, or included by CTest when the list is older than the program.
#
# One process per suite rather than per case: a test process spends about 0.1 s of CPU loading
# its libraries before its first case runs, often more than the case itself. A failing suite
# shows GoogleTest's output, which names every failed case.
#
# Input: TEST_PROGRAM, TEST_EXECUTABLE, TEST_WORKING_DIR, CTEST_FILE (written),
# TEST_DISCOVERY_TIMEOUT (seconds), and for an executable that several test programs share,
# TEST_PROGRAM_MAP (their names, folders and sources) and TEST_SOURCE_ROOT. The file also sets
# VEYRA_SUITES, the names of its tests, for the properties that every test of the program shares
# (see `veyra_test`).

# A CMake argument in bracket form, so that any character of a suite name is kept.
function(_veyra_bracket out text)
  set(eq "")
  while(text MATCHES "]${eq}]")
    string(APPEND eq "=")
  endwhile()
  set(${out} "[${eq}[${text}]${eq}]" PARENT_SCOPE)
endfunction()

if(TEST_PROGRAM_MAP)
  include("${CMAKE_CURRENT_LIST_DIR}/VeyraTestSuitesShared.cmake")
  return()
endif()

execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  TIMEOUT ${TEST_DISCOVERY_TIMEOUT}
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${listing}\n${errors}")
endif()

# Suite lines start in column 0 and end in "." (a "  # TypeParam = …" comment may follow);
# case lines are indented. Only the count of cases per suite is needed.
set(suites "")
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(count_${suite} 0)
  elseif(line MATCHES "^  [^ ]" AND DEFINED suite)
    math(EXPR count_${suite} "${count_${suite}} + 1")
  endif()
endforeach()

set(script "")
set(names "")
foreach(suite IN LISTS suites)
  _veyra_bracket(name "${TEST_PROGRAM}.${suite}")
  _veyra_bracket(filter "--gtest_filter=${suite}.*")
  string(APPEND script "add_test(${name} \"${TEST_EXECUTABLE}\" ${filter})\n")
  # Until CTest has timed a run, it starts tests by their COST, highest first. Suites stay below
  # 0, the cost of a test added whole (an end-to-end script, a whole program against a server),
  # which takes longest; among suites the larger start first.
  math(EXPR cost "${count_${suite}} - 1000000")
  string(APPEND script "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY \"${TEST_WORKING_DIR}\""
         " COST ${cost})\n")
  string(APPEND names " ${name}")
endforeach()
string(APPEND script "set(VEYRA_SUITES${names})\n")
file(WRITE "${CTEST_FILE}" "${script}")
