# The terminal edition as a Debian package: `cpack -G DEB` in a build
# directory (README, Installing). The program goes to /usr/games and its manual
# page, compressed, to section 6, as Debian lays out games (see
# debian_layout.cmake). CUPS is only recommended: the program loads its
# client library at the first printed sheet and runs without it.
set(QUARTOK_PACKAGE_MAINTAINER "QUARTOK maintainers <maintainers@users.noreply.c-seed-bc6b2536.example>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_PACKAGE_NAME quartok)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${QUARTOK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "character generator for a fantasy role-playing game")
set(CPACK_PACKAGE_DESCRIPTION
    "QUARTOK builds one character for a tabletop fantasy role-playing game on a
full-screen 80 by 25 colour text screen in the terminal: six ability scores
(typed in or rolled), race, class, level with rolled hit points, weapon and
armour. The character can be shown on the screen, printed through CUPS, saved
to a small .PLR text file and loaded again.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_layout.cmake)
# Where the install rules put the two files, for that script.
set(CPACK_QUARTOK_PROGRAM ${CMAKE_INSTALL_BINDIR}/quartok)
set(CPACK_QUARTOK_MANUAL_PAGE ${CMAKE_INSTALL_MANDIR}/man6/quartok.6)

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends from the libraries the program is linked against (libc6 only:
# the C++ runtime is linked in); the architecture is dpkg's own.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libcups2)

include(CPack)

if(QUARTOK_TESTS)
  add_test(NAME DebianPackageInstallsAWorkingProgramAndManualPage
           COMMAND ${CMAKE_SOURCE_DIR}/system/deb_package_test.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(DebianPackageInstallsAWorkingProgramAndManualPage PROPERTIES LABELS system TIMEOUT 120)
endif()
