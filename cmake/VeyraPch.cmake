# Precompiled headers: the standard library, Qt Core and (for tests) GoogleTest are parsed
# once for the whole tree instead of once per unit. Every target reuses one of four headers
# (components or tests, each with or without Qt Gui and Widgets), so the components'
# CMakeLists.txt stay free of it. -Winvalid-pch makes a rejected header visible.
option(VEYRA_PCH "Precompile the common standard, Qt and test headers" ON)

# Every unit loads the whole header, and g++ spends time in proportion to its size doing so.
# <QFile> (with QObject, QIODevice and the meta types) would make it a quarter larger for every
# unit, though only the units that use files need it: they include it themselves.
set(VEYRA_PCH_COMMON
  <algorithm> <array> <atomic> <cmath> <cstdint> <cstring> <functional> <memory> <mutex>
  <optional> <string> <vector> <QByteArray> <QString> <QStringList>)
# The Qt Gui and Widgets classes a third of the units use, for the targets that reach Qt
# Widgets. Loading them costs such a unit a fifth of a second more and saves one that
# names them about a second and a half of parsing; the targets below Qt Widgets (the
# framework, the services, the thumbnailer's readers) keep the smaller header.
set(VEYRA_PCH_WIDGETS
  <QObject> <QPointer> <QList> <QMap> <QPoint> <QRect> <QSize> <QSizeF> <QTimer>
  <QCoreApplication> <QImage> <QTransform> <QPainter> <QPen> <QWidget> <QApplication> <QDialog>)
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
  if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
     OR target MATCHES "^veyra_pch_")
    return()
  endif()
  # A target of one source gains as much as a larger one: the header is built once for the
  # tree, and loading it costs a unit a fraction of what parsing its text does.
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(NOT sources)
    return()
  endif()
  get_target_property(is_fuzz ${target} VEYRA_IS_FUZZ)
  if(is_fuzz)
    return()
  endif()
  # Every header holds Qt Core; a target without it (a simulator, an X11 probe) is left as it is.
  _veyra_reaches(core ${target} Qt6::Core)
  if(NOT core)
    return()
  endif()
  get_target_property(is_test ${target} VEYRA_IS_TEST)
  if(is_test)
    set(host veyra_pch_tests)
  else()
    set(host veyra_pch_components)
  endif()
  _veyra_reaches(widgets ${target} Qt6::Widgets)
  if(widgets)
    string(APPEND host _widgets)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${host})
  target_compile_options(${target} PRIVATE -Winvalid-pch)
endfunction()

# Whether the usage requirements of <lib> (its include folders, its definitions such as
# QT_WIDGETS_LIB, which a precompiled header must see as it was built) reach <target>: <target>
# links <lib> itself or a library that hands it on. What a library links only privately
# ($<LINK_ONLY:…>) does not reach the targets above it.
function(_veyra_reaches out target lib)
  get_target_property(libs ${target} LINK_LIBRARIES)
  set(found OFF)
  foreach(dependency IN LISTS libs)
    _veyra_hands_on(found ${dependency} ${lib})
    if(found)
      break()
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(_veyra_hands_on out dependency lib)
  if(dependency STREQUAL lib)
    set(${out} ON PARENT_SCOPE)
    return()
  endif()
  if(NOT TARGET ${dependency})
    set(${out} OFF PARENT_SCOPE)
    return()
  endif()
  get_property(known GLOBAL PROPERTY "VEYRA_HANDS_ON_${dependency}_${lib}" SET)
  if(NOT known)
    set(found OFF)
    get_target_property(libs ${dependency} INTERFACE_LINK_LIBRARIES)
    foreach(next IN LISTS libs)
      if(next MATCHES "^\\$<")
        continue()
      endif()
      _veyra_hands_on(found ${next} ${lib})
      if(found)
        break()
      endif()
    endforeach()
    set_property(GLOBAL PROPERTY "VEYRA_HANDS_ON_${dependency}_${lib}" ${found})
  endif()
  get_property(found GLOBAL PROPERTY "VEYRA_HANDS_ON_${dependency}_${lib}")
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(veyra_precompile_headers)
  if(NOT VEYRA_PCH)
    return()
  endif()
  _veyra_pch_host(veyra_pch_components)
  target_precompile_headers(veyra_pch_components PRIVATE ${VEYRA_PCH_COMMON})
  _veyra_pch_host(veyra_pch_components_widgets Qt6::Widgets)
  target_precompile_headers(veyra_pch_components_widgets PRIVATE ${VEYRA_PCH_COMMON} ${VEYRA_PCH_WIDGETS})
  if(VEYRA_BUILD_TESTS)
    _veyra_pch_host(veyra_pch_tests GTest::gtest)
    target_precompile_headers(veyra_pch_tests PRIVATE ${VEYRA_PCH_COMMON} ${VEYRA_PCH_TESTS})
    _veyra_pch_host(veyra_pch_tests_widgets GTest::gtest Qt6::Widgets)
    target_precompile_headers(veyra_pch_tests_widgets PRIVATE ${VEYRA_PCH_COMMON} ${VEYRA_PCH_WIDGETS}
                              ${VEYRA_PCH_TESTS})
    # Built with the tests' own options, or they could not use them.
    foreach(host veyra_pch_tests veyra_pch_tests_widgets)
      target_compile_options(${host} PRIVATE ${VEYRA_TEST_COMPILE_OPTIONS})
    endforeach()
  endif()
  veyra_all_targets(targets ${CMAKE_SOURCE_DIR})
  foreach(target IN LISTS targets)
    _veyra_pch_target(${target})
  endforeach()
endfunction()
