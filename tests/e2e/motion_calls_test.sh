#!/usr/bin/env bash
# End to end: a mouse motion report costs the real program one poll and one read, over a
# screen where nothing changes (the main screen's button bar) and across a menu's items: the
# look for a key between two reports takes the keys already read and asks the terminal for
# nothing more. The program runs in a private tmux server at 80 x 50 on a copy of the sample;
# its poll and read calls are counted by strace while the reports come one at a time, each
# taken in before the next is sent. Counts, not times: nothing here depends on the speed.
#
# Usage: motion_calls_test.sh PATH-TO-PITCHKEEPER SOURCE-DIR
set -uo pipefail  # no -e: a failed check is counted and the run goes on
export LC_ALL=C.UTF-8

prog="$(realpath "$1")"
source_dir="$(realpath "$2")"
sample="$source_dir/data/sample"
reports=40

command -v strace >/dev/null || { echo "strace is needed (scripts/setup.sh --tests)" >&2; exit 1; }

# shellcheck source=e2e_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
e2e_begin motion-calls e2e
e2e_need "$prog"
e2e_sample_league
e2e_program_session xterm-256color

# A click, taken in and answered.
click_settled() {
    local input
    wait_idle "$pid"
    input="$(bytes_read "$pid")"
    click "$1" "$2"
    wait_idle "$pid" "$input"
}

# One motion report (no button held) at a cell, taken in before this returns.
motion() {
    local input bytes
    input="$(bytes_read "$pid")"
    bytes="$(printf '\033[<35;%d;%dM' "$1" "$2" | od -An -tx1)"
    # shellcheck disable=SC2086  # one argument per byte
    tm send-keys -t e2e -H $bytes
    wait_idle "$pid" "$input"
}

# count_calls WHAT CELLS...: the poll and read calls while a report goes to each cell ("C R")
# in turn; at most one poll more than reads, for the wait that strace comes into or leaves.
count_calls() {
    local what="$1" log="$work/strace.$RANDOM" tracer cell polls reads
    shift
    wait_idle "$pid"
    strace -q -c -f -o "$log" -e trace=poll,ppoll,read -p "$pid" 2>"$log.err" &
    tracer=$!
    for _ in $(seq 500); do
        [[ "$(awk '$1 == "TracerPid:" { print $2 }' "/proc/$pid/status")" == "$tracer" ]] && break
        sleep 0.01
    done
    for cell in "$@"; do
        # shellcheck disable=SC2086  # column and row
        motion $cell
    done
    kill -INT "$tracer"
    wait "$tracer"
    # The poll strace left goes on as restart_syscall, which wait_idle does not know: one
    # report more brings the program to a poll of its own.
    # shellcheck disable=SC2086
    motion $cell
    polls="$(awk '$NF == "poll" || $NF == "ppoll" { n += $4 } END { print n + 0 }' "$log")"
    reads="$(awk '$NF == "read" { n += $4 } END { print n + 0 }' "$log")"
    if ((reads >= $# && polls <= reads + 1)); then
        pass "$what: $# reports, $polls polls, $reads reads"
    else
        fail "$what: $# reports, $polls polls, $reads reads (a poll and a read each)"
    fi
}

click_settled 40 33
wait_for "Exit" "the main screen" || exit 1
cells=()
for ((i = 0; i < reports; ++i)); do cells+=("$((2 + i % 60)) $((20 + i % 20))"); done
count_calls "over the main screen" "${cells[@]}"

click_settled 24 1
wait_for "What's new" "Help menu opened" || exit 1
cells=()
for ((i = 0; i < reports; ++i)); do cells+=("20 $((4 + i % 3))"); done
count_calls "across the Help menu's items" "${cells[@]}"
click_settled 17 1
wait_for ! "What's new" "Help menu closed"

click 72 12
[[ "$(wait_status)" == 0 ]] && pass "Exit, status 0" || fail "Exit gave status '$(cat "$status_file" 2>/dev/null)'"

((failures == 0)) || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all motion call checks passed"
