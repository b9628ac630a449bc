# Unity builds: the sources of a target are compiled up to eight at a time in one unit, so
# the headers, inline functions and templates a unit needs are parsed and generated once per
# eight sources instead of once per source. That is most of a unit's time in this tree.
option(VEYRA_UNITY "Compile the sources of a target in shared units" ON)
if(VEYRA_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
  # Every source of a unit is an included file there, so g++ would warn of each test class
  # whose fixture lives in the source's anonymous namespace.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-subobject-linkage)
  endif()
endif()

# Sources compiled on their own. File-local names that clash with another source of the
# target are renamed instead (a test wraps its own code in a namespace named after its file);
# the import folder's sources wait for that. Two stay for other reasons: the tests' main(),
# which in a unit of its own is linked only into test programs that have no main() of their
# own, and the image model's second source, which instantiates the model's templates for the
# members it defines (two explicit instantiations cannot share a unit).
set(VEYRA_UNITY_APART
  src/document/models/model_line_files.cpp
  src/plugins/import/readers/picture/jpeg/jpeg_decoder.cpp
  src/plugins/import/readers/picture/png/png_decoder.cpp
  src/plugins/import/readers/picture/png/png_interlaced.cpp
  src/plugins/import/readers/picture/tga/tga_decoder.cpp
  src/plugins/import/readers/tests/own_reader_test.cpp
  src/plugins/import/readers/tests/pattern_proxy_picture_test.cpp
  src/plugins/import/readers/tests/raster_colour_test.cpp
  src/plugins/import/readers/tests/raster_reader_test.cpp
  src/plugins/import/readers/tests/standard_colour_test.cpp
  src/plugins/import/readers/tests/standard_reader_test.cpp
  src/testsupport/test_main.cpp
)

function(_veyra_unity_apart target)
  get_target_property(sources ${target} SOURCES)
  if(NOT sources)
    return()
  endif()
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE path)
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE relative)
    if(relative IN_LIST VEYRA_UNITY_APART)
      set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# Marks the sources of VEYRA_UNITY_APART once every target exists.
function(veyra_unity_apart)
  if(VEYRA_UNITY)
    veyra_all_targets(targets ${CMAKE_SOURCE_DIR})
    foreach(target IN LISTS targets)
      _veyra_unity_apart(${target})
    endforeach()
  endif()
endfunction()
