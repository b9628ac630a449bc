# The Debian package of the installed tree (scripts/package): the runtime component under
# /usr, its dependencies computed from the installed programs and libraries. The desktop's
# caches (MIME types, desktop entries, icons) are brought up to date by the triggers that
# shared-mime-info, desktop-file-utils and the icon cache declare on their folders, so the
# package needs no maintainer scripts of its own.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veyra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Veyra")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "textile design and pre-press workstation")
# CPack indents each line of the long description by one blank itself.
set(CPACK_PACKAGE_DESCRIPTION
    "Designs as stacks of colour separations and vector objects inside a repeat,\ncolours, colorways, output device calibration, proofs and data for engraving\nmachines.")
set(CPACK_PACKAGE_CONTACT "Veyra developers <developers@veyra-workstation.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL OFF)
set(CPACK_COMPONENTS_ALL runtime)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};runtime;/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the program loads at run time without linking it: Qt's SQLite driver (the system
# database) and window platform, and the sRGB display profile it starts with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-qpa-plugins, colord-data")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libqt6sql6-psql")
# The private libraries of lib/veyra are the package's own, found by their $ORIGIN paths.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/lib)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
