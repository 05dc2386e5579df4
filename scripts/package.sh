#!/usr/bin/env bash
# Builds the Debian package of Pitchkeeper: a Release build of the two programs with the
# flags Debian builds its packages with (dpkg-buildflags, all hardening on), packed by CPack's
# DEB generator and checked with lintian. The last line printed is the package's path.
#   scripts/package.sh [BUILD-DIR]      (default: build-release)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" --package
build="$(realpath -m "${1:-$root/build-release}")"
cd "$root"  # dpkg-buildflags maps the build's file names relative to here

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# No debugging information: the package's programs are stripped.
export DEB_CXXFLAGS_MAINT_STRIP=-g
# -O2 as in Debian's own builds, in place of CMake's -O3 for Release (at which GCC 12 also
# warns of string overflows that cannot happen, through the link-time optimisation).
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPK_TESTS=OFF -DPK_BENCH=OFF \
    -DPK_FUZZ=OFF -DPK_SANITIZE=OFF \
    "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    "-DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG" \
    "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j "${PK_JOBS:-$(nproc)}"

out="$build/package"
rm -f "$out"/*.deb
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=("$out"/*.deb)
[[ -f "${deb[0]}" ]] || { echo "no package was made in $out" >&2; exit 1; }

# Errors and warnings fail; the info tags lintian shows too are named in the README.
status=0
tags="$(lintian --fail-on error,warning --display-info --no-tag-display-limit "${deb[0]}" \
    2>"$build/lintian.log")" || status=$?
[[ -z "$tags" ]] || echo "$tags"
if ((status != 0)); then
    grep -v "running with root privileges" "$build/lintian.log" >&2 || true
    echo "lintian ended with status $status on ${deb[0]}" >&2
    exit 1
fi
echo "${deb[0]}"
