# Run by CPack on the package's staging tree before it packs it: the programs stripped as
# Debian strips them, the man pages compressed, and the copyright file and the changelog a
# Debian package carries in /usr/share/doc/pitchkeeper, and lintian's overrides (the tags the
# README explains).
set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc "${usr}/share/doc/${CPACK_PACKAGE_NAME}")
set(debian "${CPACK_PITCHKEEPER_SOURCE_DIR}/cmake/debian")

function(run)
    execute_process(COMMAND ${ARGN} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

foreach(program pitchkeeper pitchkeeper-league)
    run("${CPACK_PITCHKEEPER_STRIP}" --remove-section=.comment --remove-section=.note
        --strip-unneeded "${usr}/bin/${program}")
endforeach()

# gzip -9n: the most compression, and no name or time stamp in the file.
file(GLOB pages "${usr}/${CPACK_PITCHKEEPER_MAN_SUBDIR}/man1/*.1")
foreach(page IN LISTS pages)
    run(gzip -9nf "${page}")
endforeach()

# Debian's machine-readable copyright format, the licence's text from LICENSE.
file(READ "${CPACK_PITCHKEEPER_SOURCE_DIR}/LICENSE" licence)
string(REGEX REPLACE "^MIT License\n\n[^\n]*\n\n" "" licence "${licence}")
string(REGEX REPLACE "\n+$" "" licence "${licence}")
string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REGEX REPLACE "\n" "\n " licence "${licence}")
file(MAKE_DIRECTORY "${doc}")
file(WRITE "${doc}/copyright"
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Pitchkeeper

Files: *
Copyright: 2026 the Pitchkeeper authors
License: Expat
Comment: The MIT licence, in the wording Debian names Expat.

License: Expat
 ${licence}
")
file(COPY_FILE "${debian}/changelog" "${doc}/changelog.Debian")
run(gzip -9nf "${doc}/changelog.Debian")
set(overrides "${usr}/share/lintian/overrides")
file(MAKE_DIRECTORY "${overrides}")
file(COPY_FILE "${debian}/lintian-overrides" "${overrides}/${CPACK_PACKAGE_NAME}")

# The modes Debian wants, whatever the umask of the build: programs 0755, other files 0644,
# folders 0755.
run(find "${CPACK_TEMPORARY_DIRECTORY}" -type d -exec chmod 0755 {} +)
run(find "${CPACK_TEMPORARY_DIRECTORY}" -type f -exec chmod 0644 {} +)
run(chmod 0755 "${usr}/bin/pitchkeeper" "${usr}/bin/pitchkeeper-league")
