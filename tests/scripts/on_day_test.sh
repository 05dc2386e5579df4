#!/usr/bin/env bash
# scripts/on_day.sh starts a command on another day even where a killed faketime wrapper has
# left its semaphore and counter under the number that the next wrapper draws: the number is
# the script's own, so the test leaves such a pair under it and then becomes the script.
#
# Usage: on_day_test.sh SOURCE-DIR
set -euo pipefail
on_day="$(realpath "$1")/scripts/on_day.sh"

head -c 32 /dev/zero >"/dev/shm/sem.faketime_sem_$$"
head -c 8 /dev/zero >"/dev/shm/faketime_shm_$$"
exec bash "$on_day" "2040-02-29 12:00:00" bash -c '
    day="$(date +%F)"
    [[ "$day" == 2040-02-29 ]] || { echo "FAIL: the command saw $day" >&2; exit 1; }
    echo "ok: the command saw $day"'
