# Helpers that keep each component's CMakeLists.txt to a few lines.
set(VEYRA_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# Test code is built for debugging rather than speed in the default build (-Og) and with line
# tables only (-g1): backtraces, sanitizer reports and breakpoints by line still work, and a
# test unit compiles in about half the time. What tests measure runs in the components, which
# keep -O2 and their full debug information; Debug builds keep -O0 -g for tests too.
set(VEYRA_TEST_COMPILE_OPTIONS $<$<CONFIG:RelWithDebInfo>:-Og> $<$<CONFIG:RelWithDebInfo>:-g1>)

# Every test of the tree needs the temporary folder's fixture: the folder listed before the
# run and checked after it (Suite.* in src/testsupport/). The test suites' tests get it where
# they are listed (below); every other test here.
macro(add_test)
  _add_test(${ARGV})
  if("${ARGV0}" STREQUAL "NAME" AND NOT "${ARGV1}" MATCHES "^Suite\\.")
    set_property(TEST "${ARGV1}" APPEND PROPERTY FIXTURES_REQUIRED veyra_temporary_folder)
  endif()
endmacro()

# veyra_test(<name> [IN <program>] SOURCES ... LIBS ...)
# A GoogleTest executable; every test suite becomes a CTest test `<name>.<suite>` (see
# VeyraTestSuites.cmake). Tests run with their own temporary configuration, data and runtime
# folders so that nothing on the machine leaks in and no two test processes share files.
# With IN, the sources are compiled into the test executable <program> that several such
# programs share (made by the first of them): each is a compile and a link less, and its suites
# keep their names. <name> is then an INTERFACE library that hands its LIBS, and the definitions,
# include folders and dependencies the folder gives it, to <program>. Programs share one only
# when nothing of theirs acts before a test starts (a global test environment, an own main(),
# static registrations, resources) and none is run whole by a test of its own.
function(veyra_test name)
  if(NOT VEYRA_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "IN" "SOURCES;LIBS" ${ARGN})
  if(NOT T_IN)
    _veyra_test_executable(${name})
    target_sources(${name} PRIVATE ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS})
    _veyra_register_suites(${name} "")
    return()
  endif()
  if(NOT TARGET ${T_IN})
    _veyra_test_executable(${T_IN})
    set(map "${CMAKE_CURRENT_BINARY_DIR}/${T_IN}_programs.cmake")
    _veyra_register_suites(${T_IN} "${map}")
    # The map of the programs and their sources is written once every folder has added its own
    # (a deferred call evaluates its arguments when it runs, hence the code written out here).
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]]
                                            CALL _veyra_write_program_map [[${T_IN}]] [[${map}]])")
  endif()
  set(sources "")
  foreach(source IN LISTS T_SOURCES)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE path)
    list(APPEND sources ${path})
  endforeach()
  target_sources(${T_IN} PRIVATE ${sources})
  # An object library's objects reach only what links it itself, and one may hold a global test
  # environment (veyra_design_process), which every case of the executable would then run in:
  # the programs of one executable link the same object libraries.
  set(objects "")
  foreach(lib IN LISTS T_LIBS)
    if(TARGET ${lib})
      get_target_property(type ${lib} TYPE)
      if(type STREQUAL "OBJECT_LIBRARY")
        list(APPEND objects ${lib})
      endif()
    endif()
  endforeach()
  get_target_property(shared ${T_IN} VEYRA_TEST_OBJECTS)
  if(NOT shared)
    set(shared "")
  endif()
  get_target_property(others ${T_IN} VEYRA_TEST_PROGRAMS)
  if(others AND NOT "${objects}" STREQUAL "${shared}")
    message(FATAL_ERROR "${name} links the object libraries [${objects}], the other programs of ${T_IN} [${shared}]")
  elseif(NOT others)
    set_target_properties(${T_IN} PROPERTIES VEYRA_TEST_OBJECTS "${objects}")
    target_link_libraries(${T_IN} PRIVATE ${objects})
  endif()
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${T_LIBS})
  target_link_libraries(${T_IN} PRIVATE ${name})
  set_target_properties(${name} PROPERTIES VEYRA_TEST_SOURCES "${sources}"
                                           VEYRA_TEST_WORKING_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  set_property(TARGET ${T_IN} APPEND PROPERTY VEYRA_TEST_PROGRAMS ${name})
endfunction()

function(_veyra_test_executable name)
  add_executable(${name})
  target_link_libraries(${name} PRIVATE veyra_testsupport GTest::gtest GTest::gmock)
  target_compile_options(${name} PRIVATE ${VEYRA_TEST_COMPILE_OPTIONS})
  # Component libraries register their classes while they load; a test that only creates
  # them by class id must still load them.
  target_link_options(${name} PRIVATE "LINKER:--no-as-needed")
  # A test program's units are twice the components' size: a test unit's fixed cost (the
  # test header, GoogleTest's templates) is larger, and few edits touch a test program.
  set_target_properties(${name} PROPERTIES VEYRA_IS_TEST TRUE UNITY_BUILD_BATCH_SIZE 16)
endfunction()

# For the executable <program> that several test programs share: each program's name, the
# folder its tests run in and its sources (relative to the tree), which tell the suites apart.
function(_veyra_write_program_map program map)
  get_target_property(programs ${program} VEYRA_TEST_PROGRAMS)
  set(text "set(VEYRA_PROGRAMS ${programs})\n")
  foreach(name IN LISTS programs)
    get_target_property(dir ${name} VEYRA_TEST_WORKING_DIR)
    get_target_property(sources ${name} VEYRA_TEST_SOURCES)
    string(APPEND text "set(VEYRA_DIR_${name} \"${dir}\")\n")
    foreach(source IN LISTS sources)
      cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE relative)
      string(APPEND text "set(\"VEYRA_OWNER_${relative}\" ${name})\n")
    endforeach()
  endforeach()
  file(CONFIGURE OUTPUT "${map}" CONTENT "${text}" @ONLY)
endfunction()

# Lists the suites of a test program once it is linked and includes them in the folder's tests;
# CTest lists them again when the program, the listing script or the program map is newer than
# the list. Every suite gets the same environment; a test main() that finds every case of its run
# skipped ends with 77, which CTest reports as skipped (a suite of child-process halves run on
# their own).
function(_veyra_register_suites name map)
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${name}")
  set(script "${VEYRA_CMAKE_DIR}/VeyraTestSuites.cmake")
  add_custom_command(TARGET ${name} POST_BUILD
    BYPRODUCTS "${base}_suites.cmake"
    COMMAND "${CMAKE_COMMAND}" -D "TEST_PROGRAM=${name}" -D "TEST_EXECUTABLE=$<TARGET_FILE:${name}>"
            -D "TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}" -D "CTEST_FILE=${base}_suites.cmake"
            -D "TEST_PROGRAM_MAP=${map}" -D "TEST_SOURCE_ROOT=${CMAKE_SOURCE_DIR}"
            -D "TEST_DISCOVERY_TIMEOUT=60" -P "${script}"
    VERBATIM)
  set(environment "QT_QPA_PLATFORM=offscreen" "VEYRA_PLUGIN_DIR=${VEYRA_PLUGIN_DIR}" "VEYRA_ALL_SKIPPED_EXIT=77")
  set(newer "")
  if(map)
    set(newer " OR \"${map}\" IS_NEWER_THAN \"\${CTEST_FILE}\"")
  endif()
  string(CONCAT content
    "set(TEST_PROGRAM \"${name}\")\n"
    "set(TEST_EXECUTABLE \"$<TARGET_FILE:${name}>\")\n"
    "set(TEST_WORKING_DIR \"${CMAKE_CURRENT_BINARY_DIR}\")\n"
    "set(CTEST_FILE \"${base}_suites.cmake\")\n"
    "set(TEST_PROGRAM_MAP \"${map}\")\n"
    "set(TEST_SOURCE_ROOT \"${CMAKE_SOURCE_DIR}\")\n"
    "set(TEST_DISCOVERY_TIMEOUT 60)\n"
    "if(NOT EXISTS \"\${TEST_EXECUTABLE}\")\n"
    "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\n"
    "  return()\n"
    "endif()\n"
    "if(NOT EXISTS \"\${CTEST_FILE}\" OR \"\${TEST_EXECUTABLE}\" IS_NEWER_THAN \"\${CTEST_FILE}\"\n"
    "   OR \"${script}\" IS_NEWER_THAN \"\${CTEST_FILE}\"${newer})\n"
    "  include(\"${script}\")\n"
    "endif()\n"
    "include(\"\${CTEST_FILE}\")\n"
    "if(VEYRA_SUITES)\n"
    "  set_tests_properties(\${VEYRA_SUITES} PROPERTIES ENVIRONMENT \"${environment}\"\n"
    "                       SKIP_RETURN_CODE 77 TIMEOUT 300 FIXTURES_REQUIRED veyra_temporary_folder)\n"
    "endif()\n")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# veyra_plugin(<name> SOURCES ... LIBS ...)
# A plug-in: a MODULE library placed in the plug-in folder and found at run time.
function(veyra_plugin name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  set_target_properties(${name} PROPERTIES
    PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${VEYRA_PLUGIN_DIR})
endfunction()

# veyra_fuzz_target(<name> CORPUS <folder> SOURCES ... LIBS ...)
# A libFuzzer target of the fuzz preset (clang only) and the folder of its seeds. Every
# target is listed in <build>/fuzz_targets.txt ("name<TAB>seed folder"), which scripts/fuzz
# runs; the seeds are also replayed by a CTest of the component in every build.
function(veyra_fuzz_target name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(STATUS "fuzz target ${name} needs clang; skipped")
    return()
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  # A driver includes from the tree's root whether or not its component hands the root on.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  # A precompiled header built without -fsanitize=fuzzer is refused by such a unit.
  set_target_properties(${name} PROPERTIES VEYRA_IS_FUZZ ON)
  # Components created by class id only must load all the same.
  target_link_options(${name} PRIVATE -fsanitize=fuzzer "LINKER:--no-as-needed")
  cmake_path(ABSOLUTE_PATH F_CORPUS BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE corpus)
  set_property(GLOBAL APPEND PROPERTY VEYRA_FUZZ_TARGETS "${name}\t${corpus}")
endfunction()

# Writes the list of fuzz targets once every folder has added its own.
function(veyra_write_fuzz_list)
  get_property(targets GLOBAL PROPERTY VEYRA_FUZZ_TARGETS)
  list(JOIN targets "\n" text)
  # Kept as it is when unchanged, like every file the configure step writes.
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/fuzz_targets.txt CONTENT "${text}\n" @ONLY)
endfunction()

# veyra_all_targets(<out> <dir>): every target defined in <dir> and the folders below it, for
# settings applied once all targets exist.
function(veyra_all_targets out dir)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    veyra_all_targets(below ${sub})
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
