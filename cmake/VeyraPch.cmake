# Precompiled headers: the standard library, Qt Core and (for tests) GoogleTest are parsed
# once for the whole tree instead of once per source file. Two precompiled headers are built
# (components, tests) and every target of three or more sources reuses one of them, so the
# components' CMakeLists.txt stay free of it. -Winvalid-pch makes a rejected header visible.
option(VEYRA_PCH "Precompile the common standard, Qt and test headers" ON)

# Every unit loads the whole header, and g++ spends time in proportion to its size doing so.
# <QFile> (with QObject, QIODevice and the meta types) would make it a quarter larger for every
# unit, though only the units that use files need it: they include it themselves.
set(VEYRA_PCH_COMMON
  <algorithm> <array> <atomic> <cmath> <cstdint> <cstring> <functional> <memory> <mutex>
  <optional> <string> <vector> <QByteArray> <QString> <QStringList>)
# GoogleTest only: GoogleMock is used by few tests, and every unit pays for what the header holds.
set(VEYRA_PCH_TESTS <gtest/gtest.h>)

function(_veyra_pch_host name)
  # Written only when its text changes: a source newer at each configure would rebuild the
  # precompiled header and everything that reuses it.
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/${name}.cpp
       CONTENT "// Builds the precompiled header ${name}.\n" @ONLY)
  add_library(${name} STATIC ${CMAKE_BINARY_DIR}/${name}.cpp)
  target_link_libraries(${name} PRIVATE Qt6::Core ${ARGN})
  target_compile_options(${name} PRIVATE -Winvalid-pch)
endfunction()

function(_veyra_pch_target target)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$"
     OR target MATCHES "^veyra_pch_")
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  list(LENGTH sources count)
  if(count LESS 3)
    return()
  endif()
  get_target_property(is_fuzz ${target} VEYRA_IS_FUZZ)
  if(is_fuzz)
    return()
  endif()
  get_target_property(is_test ${target} VEYRA_IS_TEST)
  if(is_test)
    target_precompile_headers(${target} REUSE_FROM veyra_pch_tests)
  else()
    target_precompile_headers(${target} REUSE_FROM veyra_pch_components)
  endif()
  target_compile_options(${target} PRIVATE -Winvalid-pch)
endfunction()

function(veyra_precompile_headers)
  if(NOT VEYRA_PCH)
    return()
  endif()
  _veyra_pch_host(veyra_pch_components)
  target_precompile_headers(veyra_pch_components PRIVATE ${VEYRA_PCH_COMMON})
  _veyra_pch_host(veyra_pch_tests GTest::gtest)
  target_precompile_headers(veyra_pch_tests PRIVATE ${VEYRA_PCH_COMMON} ${VEYRA_PCH_TESTS})
  # Built with the tests' own options, or they could not use it.
  target_compile_options(veyra_pch_tests PRIVATE ${VEYRA_TEST_COMPILE_OPTIONS})
  veyra_all_targets(targets ${CMAKE_SOURCE_DIR})
  foreach(target IN LISTS targets)
    _veyra_pch_target(${target})
  endforeach()
endfunction()
