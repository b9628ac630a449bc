# The installed tree (component "runtime"), laid out as a desktop program's:
#   bin/                   veyra, veyra-thumbnailer, veyra-board
#   lib/veyra/             the component libraries the programs and plug-ins load
#   lib/veyra/plugins/     the plug-ins of the product's plug-in folder
#   share/veyra/           the product's data files
#   share/{applications,mime/packages,thumbnailers,icons/hicolor}/  the desktop's files
# What is installed is found from the programs themselves: every shared library they or an
# installed plug-in link, however indirectly. Test programs, test plug-ins, benchmarks and
# libraries only tests link are never installed. Search paths are relative to $ORIGIN, so an
# installed tree runs from any prefix.
#
# The target `workstation` builds exactly what the runtime component installs (scripts/veyra
# builds it): every target an install rule names, and every target that makes an installed
# file, recorded by the functions below as the rules are made, so the two lists cannot drift.
include(GNUInstallDirs)

set(VEYRA_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/veyra)
set(VEYRA_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/veyra)
set(VEYRA_INSTALLED_PROGRAMS veyra veyra-thumbnailer veyra-board veyra-pellacor)

# Records <targets...> as parts of the installed product (the `workstation` target).
function(_veyra_product_part)
  set_property(GLOBAL APPEND PROPERTY VEYRA_PRODUCT_TARGETS ${ARGN})
endfunction()

# veyra_install_target(<target> DESTINATION <dir>): a library or program installed as it is.
function(veyra_install_target target)
  cmake_parse_arguments(T "" "DESTINATION" "" ${ARGN})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    install(TARGETS ${target} RUNTIME DESTINATION ${T_DESTINATION} COMPONENT runtime)
  else()
    install(TARGETS ${target} LIBRARY DESTINATION ${T_DESTINATION} COMPONENT runtime)
  endif()
  _veyra_product_part(${target})
endfunction()

# veyra_install_files(<files...> DESTINATION <dir> [MADE_BY <target>]): files of the product;
# MADE_BY names the target that writes those of them that the build makes.
function(veyra_install_files)
  cmake_parse_arguments(F "" "DESTINATION;MADE_BY" "" ${ARGN})
  install(FILES ${F_UNPARSED_ARGUMENTS} DESTINATION ${F_DESTINATION} COMPONENT runtime)
  if(F_MADE_BY)
    _veyra_product_part(${F_MADE_BY})
  endif()
endfunction()

# veyra_install_data(<files...> [DESTINATION <below share/veyra>] [MADE_BY <target>]): a data
# file of the product.
function(veyra_install_data)
  cmake_parse_arguments(D "" "DESTINATION;MADE_BY" "" ${ARGN})
  set(made_by "")
  if(D_MADE_BY)
    set(made_by MADE_BY ${D_MADE_BY})
  endif()
  veyra_install_files(${D_UNPARSED_ARGUMENTS} DESTINATION ${VEYRA_INSTALL_DATADIR}/${D_DESTINATION} ${made_by})
endfunction()

# The shared libraries <target> links, directly or through static libraries, into <out>.
function(_veyra_linked_shared target out)
  set(found ${${out}})
  get_target_property(links ${target} LINK_LIBRARIES)
  if(NOT links)
    set(links "")
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
  endif()
  foreach(link IN LISTS links)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
    if(NOT TARGET "${link}" OR "${link}" IN_LIST found)
      continue()
    endif()
    get_target_property(imported ${link} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(alias ${link} ALIASED_TARGET)
    if(alias)
      set(link ${alias})
    endif()
    list(APPEND found ${link})
    _veyra_linked_shared(${link} found)
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Installs the programs, the product's plug-ins and every shared library they need; called
# once all targets exist.
function(veyra_install_runtime)
  veyra_all_targets(all ${PROJECT_SOURCE_DIR}/src)
  set(roots ${VEYRA_INSTALLED_PROGRAMS})
  foreach(t IN LISTS all)
    get_target_property(type ${t} TYPE)
    get_target_property(dir ${t} LIBRARY_OUTPUT_DIRECTORY)
    if(type STREQUAL "MODULE_LIBRARY" AND dir STREQUAL VEYRA_PLUGIN_DIR)
      list(APPEND roots ${t})
      set_target_properties(${t} PROPERTIES INSTALL_RPATH "$ORIGIN/..")
      veyra_install_target(${t} DESTINATION ${VEYRA_INSTALL_LIBDIR}/plugins)
    endif()
  endforeach()
  set(linked "")
  foreach(root IN LISTS roots)
    _veyra_linked_shared(${root} linked)
  endforeach()
  foreach(t IN LISTS linked)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      set_target_properties(${t} PROPERTIES INSTALL_RPATH "$ORIGIN")
      veyra_install_target(${t} DESTINATION ${VEYRA_INSTALL_LIBDIR})
    endif()
  endforeach()
  foreach(program IN LISTS VEYRA_INSTALLED_PROGRAMS)
    set_target_properties(${program} PROPERTIES INSTALL_RPATH "$ORIGIN/../${VEYRA_INSTALL_LIBDIR}")
    veyra_install_target(${program} DESTINATION ${CMAKE_INSTALL_BINDIR})
  endforeach()
  get_property(parts GLOBAL PROPERTY VEYRA_PRODUCT_TARGETS)
  list(REMOVE_DUPLICATES parts)
  add_custom_target(workstation)
  add_dependencies(workstation ${parts})
endfunction()
