#!/usr/bin/env bash
# scripts/on_day.sh runs a program on another day, and runs it where a killed faketime left
# its semaphore under the program's process number: the program becomes that number's
# process by exec from a subshell that leaves the files under its own number first.
#
# Usage: on_day_test.sh SOURCE-DIR
set -euo pipefail
on_day="$(realpath "$1")/scripts/on_day.sh"

pid_file="$(mktemp)"
trap 'p="$(cat "$pid_file")"; rm -f "$pid_file" "/dev/shm/sem.faketime_sem_$p" "/dev/shm/faketime_shm_$p"' EXIT
day="$(
    me="$BASHPID"  # not in a redirection, expanded after the fork for the command
    echo "$me" >"$pid_file"
    head -c 32 /dev/zero >"/dev/shm/sem.faketime_sem_$me"
    head -c 8 /dev/zero >"/dev/shm/faketime_shm_$me"
    exec bash "$on_day" "2040-02-29 12:00:00" date +%F
)" || { echo "FAIL: the program did not run" >&2; exit 1; }
[[ "$day" == 2040-02-29 ]] || { echo "FAIL: the program saw $day" >&2; exit 1; }
echo "ok: the program saw $day"
