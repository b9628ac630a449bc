# The suites of an executable that several test programs share (`veyra_test(… IN …)`), each
# named after the program whose sources define it: `<program>.<suite>`, run in that program's
# folder as `<executable> --gtest_filter=<suite>.*`. GoogleTest's JSON listing names the file of
# every case; TEST_PROGRAM_MAP names the program of every source. A suite whose cases come from
# two programs, or from a file of none, stops the build: the programs must then stay apart.
include("${TEST_PROGRAM_MAP}")
set(listing_file "${CTEST_FILE}.json")
execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests "--gtest_output=json:${listing_file}"
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  TIMEOUT ${TEST_DISCOVERY_TIMEOUT}
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT EXISTS "${listing_file}")
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${output}\n${errors}")
endif()
file(READ "${listing_file}" listing)
file(REMOVE "${listing_file}")

set(script "")
set(names "")
string(JSON suite_count LENGTH "${listing}" testsuites)
if(suite_count GREATER 0)
  math(EXPR last_suite "${suite_count} - 1")
  foreach(i RANGE ${last_suite})
    string(JSON entry GET "${listing}" testsuites ${i})
    string(JSON suite GET "${entry}" name)
    string(JSON case_count LENGTH "${entry}" testsuite)
    math(EXPR last_case "${case_count} - 1")
    set(owner "")
    foreach(j RANGE ${last_case})
      string(JSON case GET "${entry}" testsuite ${j} name)
      string(JSON file GET "${entry}" testsuite ${j} file)
      if(IS_ABSOLUTE "${file}")
        cmake_path(RELATIVE_PATH file BASE_DIRECTORY "${TEST_SOURCE_ROOT}")
      endif()
      set(program "${VEYRA_OWNER_${file}}")
      if(NOT program)
        message(FATAL_ERROR "${TEST_EXECUTABLE}: ${suite}.${case} is defined in ${file}, a source of none of its "
                            "programs (${VEYRA_PROGRAMS})")
      endif()
      if(owner AND NOT owner STREQUAL program)
        message(FATAL_ERROR "${TEST_EXECUTABLE}: the suite ${suite} holds cases of ${owner} and ${program}; "
                            "keep the two programs apart or rename one suite")
      endif()
      set(owner "${program}")
    endforeach()
    _veyra_bracket(name "${owner}.${suite}")
    _veyra_bracket(filter "--gtest_filter=${suite}.*")
    string(APPEND script "add_test(${name} \"${TEST_EXECUTABLE}\" ${filter})\n")
    # As for a program of its own: the larger suites start first until CTest has timed a run.
    math(EXPR cost "${case_count} - 1000000")
    string(APPEND script "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY \"${VEYRA_DIR_${owner}}\""
           " COST ${cost})\n")
    string(APPEND names " ${name}")
  endforeach()
endif()
string(APPEND script "set(VEYRA_SUITES${names})\n")
file(WRITE "${CTEST_FILE}" "${script}")
