#!/usr/bin/env bash
# Runs one program with its clock beginning at a given moment and running on from there,
# so that it takes that day for today.
#
# Usage: on_day.sh "YYYY-MM-DD HH:MM:SS" PROGRAM [ARG...]
#
# libfaketime is preloaded into the program alone, not through the faketime wrapper. The
# wrapper shares one clock among every process under it through a semaphore in /dev/shm
# that each process takes as it starts: a process killed just then leaves it taken, and
# every later one waits for ever; and a wrapper killed leaves the semaphore behind under its
# process number, so that a later wrapper drawing the same number will not start
# ("sem_open: File exists"). Tests kill programs, so only the program under test is given
# the other day. It becomes PROGRAM (the same process), and the library keeps its clock to
# itself: a semaphore left under that number by a process long gone is only passed over.
set -euo pipefail

(($# >= 2)) || {
    echo "usage: on_day.sh 'YYYY-MM-DD HH:MM:SS' PROGRAM [ARG...]" >&2
    exit 64
}
library=""
for candidate in /usr/lib/*/faketime/libfaketime.so.1; do
    [[ -e "$candidate" ]] && library="$candidate" && break
done
[[ -n "$library" ]] || {
    echo "libfaketime is needed (the faketime package: scripts/setup.sh --tests)" >&2
    exit 1
}
# "@": the clock starts at the moment and runs on.
export FAKETIME="@$1" LD_PRELOAD="$library${LD_PRELOAD:+:$LD_PRELOAD}"
unset FAKETIME_SHARED
# The library comes before a sanitized program's runtime, which that runtime takes for a
# fault unless told that the order is meant.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
shift
exec "$@"
