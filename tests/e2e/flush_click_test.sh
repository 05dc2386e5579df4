#!/usr/bin/env bash
# End to end: a change made by a click on a screen that waits on its buttons shows before the
# change journal's flush, and a click made while that flush is still under way is taken on
# the changed screen, not dropped as one made while the program was busy: the league table's
# stripe colour, and a new deduction on the deductions screen. The program runs in a private
# tmux server at 80 x 50 on a copy of the sample, traced by strace, which stops it (SIGSTOP)
# on entering each fdatasync: the second click is sent while it is stopped there, so it
# certainly comes during the flush, whatever the machine's speed.
#
# Usage: flush_click_test.sh PATH-TO-PITCHKEEPER SOURCE-DIR
set -uo pipefail  # no -e: a failed check is counted and the run goes on
export LC_ALL=C.UTF-8

prog="$(realpath "$1")"
source_dir="$(realpath "$2")"
sample="$source_dir/data/sample"

command -v strace >/dev/null || { echo "strace is needed (scripts/setup.sh --tests)" >&2; exit 1; }

# shellcheck source=e2e_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
e2e_begin flush-click e2e
e2e_need "$prog"
e2e_sample_league
settings_byte() { od -An -tu1 -j "$1" -N 1 "$work/league/Settings.REC" | tr -d ' '; }
colour_before="$(settings_byte 4)"

e2e_server e2e
start_at_main_menu "$work/league" || exit 1
click_when_idle 15 1
wait_for "View league table" "League menu open" || exit 1
click_when_idle 10 4
wait_for "Stripe Colour" "league table shown" || exit 1
pid="$(program_pid)"
[[ -n "$pid" ]] || { echo "the program's process was not found" >&2; exit 1; }
wait_idle "$pid" || exit 1

# trace_flushes: strace attached to the waiting program, stopping it at each fdatasync, its
# trace in $trace; untrace detaches it, the program left running.
trace="$work/trace"
tracer=""
trace_flushes() {
    : >"$trace"
    strace -qq -o "$trace" -p "$pid" -e trace=fdatasync -e inject=fdatasync:signal=STOP &
    tracer=$!
    for _ in $(seq 1000); do traced && return 0; sleep 0.01; done
    fail "strace did not attach"
    return 1
}
traced() { [[ "$(awk '$1 == "TracerPid:" { print $2 }' "/proc/$pid/status")" == "$tracer" ]]; }
untrace() {
    kill "$tracer" 2>/dev/null
    wait "$tracer" 2>/dev/null
    kill -CONT "$pid" 2>/dev/null
}

# stopped_at_flush N: waits up to 10 s until the program is stopped at its Nth fdatasync
# since strace attached (the trace counts the stops, so that one is never taken for the next).
stopped_at_flush() {
    for _ in $(seq 1000); do
        if [[ "$(grep -c -- "--- stopped by SIGSTOP ---" "$trace")" -ge "$1" &&
              "$(awk '{ print $3 }' "/proc/$pid/stat")" == t ]]; then
            return 0
        fi
        sleep 0.01
    done
    fail "the program never stopped at flush number $1"
    return 1
}

trace_flushes || exit 1
before="$(tm capture-pane -e -p -t e2e)"
click 18 47  # the stripe colour's "»"
if stopped_at_flush 1; then
    # The program is stopped in the flush, so a change that comes now was written before it;
    # tmux may take a moment to read it.
    changed=0
    for _ in $(seq 1000); do
        [[ "$(tm capture-pane -e -p -t e2e)" != "$before" ]] && { changed=1; break; }
        sleep 0.01
    done
    ((changed)) && pass "the new stripe colour shows before its flush" ||
        fail "the screen had not changed when the flush began"
    click 18 47  # made while the disk flushes
    kill -CONT "$pid"
    # The second click is taken: its change comes to a flush of its own.
    stopped_at_flush 2 && pass "the click made during the flush was taken"
    kill -CONT "$pid"
fi
wait_idle "$pid"
untrace

click_when_idle 70 43  # Return to Main Menu
wait_for ! "Stripe Colour" "back at the main menu"

# The deductions screen: the first team given 5 points off; a click on "Change Number of
# Points Deducted" made during that flush opens the team chooser.
click_when_idle 15 1
wait_for "Deduct league points" "League menu open" || exit 1
click_when_idle 10 6
wait_for "Points Deducted" "deductions screen shown" || exit 1
click_when_idle 45 12
wait_for "Choose Team" "team chooser shown" || exit 1
click_when_idle 30 13  # the first team
wait_for "Deduct how many points?" "deduction box shown" || exit 1
wait_idle "$pid" || exit 1
trace_flushes || exit 1
tm send-keys -t e2e 5 Enter
if stopped_at_flush 1; then
    # The frame went out before the stop; tmux may still be taking it in.
    wait_for ! "Deduct how many points?" "the deduction box gone before the flush"
    wait_for "Ashbury Town   │ 5│" "the new deduction shows before its flush"
    click 45 12  # made while the disk flushes
    kill -CONT "$pid"
    wait_for "Choose Team" "the click made during the deduction's flush was taken"
fi
untrace
wait_idle "$pid"
if screen | grep -qF "Choose Team"; then
    click_when_idle 27 10  # the chooser's close mark
    wait_for ! "Choose Team" "team chooser closed"
fi
click_when_idle 45 30  # Return to Main Menu
wait_for ! "Points Deducted" "back at the main menu"
click_when_idle 72 12  # Exit
[[ "$(wait_status)" == 0 ]] && pass "Exit, status 0" || fail "Exit gave status '$(cat "$status_file" 2>/dev/null)'"
# The colours' cycle: 5, 6, 1, 4.
cycle=(5 6 1 4)
for k in 0 1 2 3; do [[ "${cycle[k]}" == "$colour_before" ]] && start=$k; done
expected="${cycle[(start + 2) % 4]}"
[[ "$(settings_byte 4)" == "$expected" ]] &&
    pass "two clicks saved: the colour moved from $colour_before to $expected" ||
    fail "the colour saved is $(settings_byte 4); from $colour_before two clicks give $expected"

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all checks passed"
