# The Debian package that scripts/package.sh makes: CPack's DEB generator over the install
# rules. The staging step (package_staging.cmake) strips the programs, compresses the man
# pages, adds the copyright file, the changelog and lintian's overrides and sets Debian's file
# modes, in the package's tree only, so that `cmake --install` lays out the same tree as
# before.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pitchkeeper)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
# The package's own revision: a new one, and a new changelog entry, for a package of the same
# program made again.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The same name signs cmake/debian/changelog.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Pitchkeeper authors <pitchkeeper@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the two programs link (the C library, ncursesw), found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Stripped in the staging step, with the options Debian strips its programs with.
set(CPACK_PITCHKEEPER_STRIP "${CMAKE_STRIP}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "football league table keeper in 80x50 text screens")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
Pitchkeeper keeps the league table of a football league season. Results are
entered as the season goes on; it keeps every team's home, away and overall
record, goal difference and points, orders the table by points and the
league's tie-break rule, and marks champions, promoted and relegated teams
once their fate is certain. It lists fixtures by team and by date, takes
points deductions, and prints the table and the fixtures.

It works in 80x50 colour text screens driven by the mouse in today's
terminals, and by the keyboard alone with --keyboard.

The companion tool pitchkeeper-league makes a new league from a list of
teams, imports results from CSV, exports and checks a league, rearranges
matches and makes a web site of the table.

A sample league and the help file are in /usr/share/pitchkeeper.]=])

set(CPACK_PITCHKEEPER_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_PITCHKEEPER_MAN_SUBDIR "${CMAKE_INSTALL_MANDIR}")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/package_staging.cmake")

# The changelog's newest entry must be this package's version.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/debian/changelog" pk_changelog_top LIMIT_COUNT 1)
set(pk_package_version "${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
if(NOT pk_changelog_top MATCHES "^pitchkeeper \\(${pk_package_version}\\) ")
    message(FATAL_ERROR "cmake/debian/changelog starts with \"${pk_changelog_top}\": "
                        "give the package ${pk_package_version} an entry of its own")
endif()

include(CPack)
