#!/usr/bin/env bash
# Runs a command with its clock, and that of every process it starts, beginning at a given
# moment and running on from there.
#
# Usage: on_day.sh "YYYY-MM-DD HH:MM:SS" COMMAND [ARG...]
#
# The faketime wrapper keeps a semaphore and a shared counter in /dev/shm, named by its own
# process number, and leaves them behind when it is killed; a later wrapper that draws the
# same number will not start ("sem_open: File exists"). The wrapper's number is this
# script's, once it has become the wrapper, so any pair under it is stale and is cleared
# first.
set -euo pipefail

(($# >= 2)) || {
    echo "usage: on_day.sh 'YYYY-MM-DD HH:MM:SS' COMMAND [ARG...]" >&2
    exit 64
}
command -v faketime >/dev/null || {
    echo "faketime is needed (scripts/setup.sh --tests)" >&2
    exit 1
}
rm -f "/dev/shm/sem.faketime_sem_$$" "/dev/shm/faketime_shm_$$"
# The wrapper preloads its library before a sanitized program's runtime, which that runtime
# takes for a fault unless told that the order is meant.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
exec faketime "$@"
