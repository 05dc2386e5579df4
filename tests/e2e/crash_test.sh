#!/usr/bin/env bash
# End to end: the real program in a private tmux server at 80 x 50, killed with SIGKILL in the
# save after the click that ends the run and after the click that changes league. The kills
# are chosen from what the program does: a run that is not killed is traced (strace attached
# just before the click) to list the file operations of the save, each an open, read, write,
# flush, rename, link, remove or close as the file services number them; then one run is
# stopped just before each of them in turn (strace -e inject=CALL:signal=KILL:when=N, counted
# from the same point), and the trace of the killed run shows that it stopped at that one.
# A few more runs are killed at random moments spread over the time an untraced run takes
# from the click to its end. After each kill the leagues are looked at as the next start
# finds them (pk_league_check makes good a broken-off save as start-up does, then loads every
# league and compares its table with its scores): every file must be its old or its new
# version as a whole, the files of one save all old or all new, and every table must agree
# with its scores.
#
# Usage: crash_test.sh PATH-TO-PITCHKEEPER SOURCE-DIR PATH-TO-PK_LEAGUE_CHECK [RANDOM-KILLS]
set -euo pipefail

prog="$(realpath "$1")"
source_dir="$(realpath "$2")"
checker="$(realpath "$3")"
random_kills="${4:-40}"
sample="$source_dir/data/sample"

[[ -x "$prog" && -x "$checker" ]] || { echo "no program or checker" >&2; exit 1; }
command -v strace >/dev/null || { echo "strace is needed (scripts/setup.sh --tests)" >&2; exit 1; }

# shellcheck source=e2e_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
e2e_begin crash crash
e2e_need
# The system calls of the file services' numbered operations.
file_calls=openat,read,write,fsync,fdatasync,close,rename,renameat,renameat2,link,linkat
file_calls+=,unlink,unlinkat

# The sample with the same numbers laid out otherwise, so that every file a save writes
# differs in its bytes from the one it replaces: the scores on one line, a record past the
# last team in the table (dropped on writing), the league information one number a line,
# and a current team in the settings that the start takes from the league information.
prepare() {
    rm -rf "$work/league"
    mkdir "$work/league"
    cp "$sample"/* "$work/league/"
    (
        cd "$work/league"
        tr '\r\n' '  ' <Scores.PRM >x && mv x Scores.PRM
        head -c 54 /dev/zero >>LeagTabl.PRM
        { head -n 1 LeagInfo.PRM; tail -n +2 LeagInfo.PRM | tr -d '\r' | tr ' ' '\n' |
            sed 's/$/\r/'; } >x && mv x LeagInfo.PRM
        printf '\007' | dd of=Settings.REC bs=1 count=1 conv=notrunc status=none
    )
}

# Starts the program on $work/league and leaves it at the main menu; sets `pid`.
start() {
    rm -f "$status_file"
    tm respawn-pane -k -t crash -c "$work/league" \
        "sh -c '\"$prog\"; echo \$? > \"$status_file\"; exec sleep 600'"
    wait_closely "Version 1.2" || return 1
    pid="$(pgrep -P "$(tm display -p -t crash '#{pane_pid}')" -x pitchkeeper || true)"
    [[ -n "$pid" ]] || { fail "no program process"; return 1; }
    click 40 33
    wait_closely ! "Version 1.2"
}

wait_status() {
    for _ in $(seq 500); do
        [[ -s "$status_file" ]] && { cat "$status_file"; return 0; }
        sleep 0.02
    done
    echo none
}

# attach LOG [INJECTION]: strace holds the program from now on, logging its file calls to LOG
# and making the injection given; waits until it does. Sets `tracer`.
attach() {
    local log="$1" inject=()
    [[ -n "${2:-}" ]] && inject=(-e "inject=$2")
    strace -q -o "$log" -e trace="$file_calls" -e signal=none "${inject[@]}" -p "$pid" \
        2>"$log.err" &
    tracer=$!
    for _ in $(seq 500); do
        [[ "$(awk '/^TracerPid:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)" == "$tracer" ]] &&
            return 0
        kill -0 "$tracer" 2>/dev/null || break
        sleep 0.01
    done
    fail "strace could not hold the program: $(cat "$log.err")"
    return 1
}

# The file operations in a trace, one a line: its number among them, the call, the call's
# own number in the trace (what strace's when= counts), what it works on (a name with its
# random part masked, or a descriptor), and "killed" for the one the program died in. Only
# the calls on the league folder's files count: a read, write, flush or close on a
# descriptor opened within the trace, an open of a name not starting with "/"; the
# terminal's own reads and writes are passed over (but still counted by when=).
file_ops() {
    awk '
        match($0, /^[a-z0-9_]+\(/) {
            call = substr($0, 1, RLENGTH - 1)
            args = substr($0, RLENGTH + 1)
            count[call]++
            result = $0
            sub(/.*\) += /, "", result)
            on = ""
            if (call == "openat") {
                split(args, a, ", ")
                on = a[2]
                # Only the league folder'"'"'s own files, not a runtime'"'"'s look at /proc.
                if (on ~ /^"\//) next
                if (result ~ /^[0-9]/) { fd = result; sub(/ .*/, "", fd); opened[fd] = 1 }
            } else if (call ~ /^(rename|renameat|renameat2|link|linkat|unlink|unlinkat)$/) {
                on = args
                sub(/\).*/, "", on)
            } else {
                fd = args
                sub(/[,)].*/, "", fd)
                if (!(fd in opened)) next
                on = "fd " fd
                if (call == "close") delete opened[fd]
            }
            gsub(/\.[A-Za-z0-9]+/, ".*", on)  # the random part of a temporary name
            gsub(/ /, "_", on)
            print ++n, call, count[call], on, (result == "?" ? "killed" : "done")
        }' "$1"
}

# Clicks through the League menu up to the item of the other league; the click on it is
# left to the caller.
open_change_league() {
    click 15 1
    wait_closely "Change to a different league" || return 1
    click 10 9
    wait_closely "CANCEL"
}

# same_as FILE VERSION: whether FILE holds the same as VERSION of it. The league information
# holds the day it was saved on (its fourth line), which differs between two runs on either
# side of midnight: there that line counts only as being a day and a month.
same_as() {
    if [[ "$(basename "$1")" == LeagInfo.* ]]; then
        cmp -s <(saved_day_masked "$1") <(saved_day_masked "$2")
    else
        cmp -s "$1" "$2"
    fi
}
saved_day_masked() {
    sed '4s/^[0-9]\{1,2\} [0-9]\{1,2\}\r$/DAY MONTH\r/' "$1"
}

# Which version each file of $work/league is: old, new or neither, one "NAME VERSION" a line.
versions() {
    local f new_dir="$1"
    for f in "$work/old"/*; do
        f="$(basename "$f")"
        if cmp -s "$work/old/$f" "$work/league/$f"; then echo "$f old"
        elif same_as "$work/league/$f" "$new_dir/$f"; then echo "$f new"
        else echo "$f neither"; fi
    done
}

# The click that starts the save: Exit, or the other league in the change-league menu.
save_click() {
    if [[ "$1" == switch ]]; then click 30 13; else click 72 12; fi
}

# The end of a run after its save click: a shutdown ends by itself; a switch is killed once
# the other league is shown. Fails when the program is still there after 10 s.
run_end() {
    if [[ "$1" == switch ]]; then
        wait_closely "Northern Counties League, Season" || return 1
        kill -KILL "$pid" 2>/dev/null || true
    fi
    for _ in $(seq 500); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.02
    done
    fail "$1: the program did not end"
    kill -KILL "$pid" 2>/dev/null || true
    return 1
}

# Waits up to 10 s for the program to end, then ends it.
gone() {
    for _ in $(seq 500); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.02
    done
    kill -KILL "$pid" 2>/dev/null || true
}

# One traced run of a scenario that is not killed: its file operations in $work/ops-SCENARIO.
run_traced() {
    prepare
    start || return 1
    if [[ "$1" == switch ]]; then open_change_league || return 1; fi
    attach "$work/trace" || return 1
    save_click "$1"
    run_end "$1" || return 1
    wait "$tracer" || true
    wait_status >/dev/null
    file_ops "$work/trace" >"$work/ops-$1"
}

# Microseconds from the click to the end of an untraced run, the longest of three.
run_timed() {
    local longest=0 began took
    for _ in 1 2 3; do
        prepare
        start || return 1
        if [[ "$1" == switch ]]; then open_change_league || return 1; fi
        began="${EPOCHREALTIME/./}"
        save_click "$1"
        if [[ "$1" == switch ]]; then
            wait_closely "Northern Counties League, Season" || return 1
        else
            while kill -0 "$pid" 2>/dev/null; do sleep 0.001; done
        fi
        took=$((${EPOCHREALTIME/./} - began))
        ((took > longest)) && longest="$took"
        run_end "$1" >/dev/null
        wait_status >/dev/null
    done
    echo "$longest"
}

# A run stopped just before file operation ORDINAL (CALL number WHEN in the trace); prints
# the exit status, and fails when the trace shows that it died elsewhere.
run_stopped() {
    local scenario="$1" ordinal="$2" call="$3" when="$4" on="$5" last status o c w n d
    prepare
    start || return 1
    if [[ "$scenario" == switch ]]; then open_change_league || return 1; fi
    attach "$work/trace" "$call:signal=KILL:when=$when" || return 1
    save_click "$scenario"
    gone
    wait "$tracer" || true
    status="$(wait_status)"
    last="$(file_ops "$work/trace" | tail -n 1)"
    read -r o c w n d <<<"$last"
    echo "$status"
    [[ "$o $c $n $d" == "$ordinal $call $on killed" ]] || return 2
}

# After a run that did not stop where it should: "+1" when its trace shows that the kill came
# before operation ORDINAL (on a call of the same kind of the terminal's own), "-1" when it
# came after it or never came.
missed_by() {
    local ordinal="$1" o=0 c w n d
    if ! grep -q '= ?$' "$work/trace"; then echo -1; return; fi
    read -r o c w n d <<<"$(file_ops "$work/trace" | tail -n 1)"
    if ((${o:-0} >= ordinal)); then echo -1; else echo +1; fi
}

# A run killed `micros` microseconds after its save click begins; prints the exit status.
run_killed() {
    local scenario="$1" micros="$2" killer
    prepare
    start || return 1
    if [[ "$scenario" == switch ]]; then open_change_league || return 1; fi
    (
        sleep "$(printf '%d.%06d' $((micros / 1000000)) $((micros % 1000000)))"
        kill -KILL "$pid" 2>/dev/null || true
    ) &
    killer=$!
    save_click "$scenario"
    wait "$killer"
    gone
    wait_status
}

# check_leagues SCENARIO SAVED-FILES WHAT STATUS: the leagues as a kill described by WHAT left
# them; counts the outcome in the tallies below.
check_leagues() {
    local scenario="$1" saved="$2" what="$3" status="$4" found report f v first=""
    if [[ "$status" == 0 ]]; then
        finished=$((finished + 1))
    elif [[ "$status" != 137 ]]; then
        fail "$scenario, $what: exit status $status"
        return 0
    fi
    found="$("$checker" "$work/league" 2>"$work/problems")" ||
        fail "$scenario, $what: $(cat "$work/problems")"
    report="$(versions "$work/new-$scenario")"
    if grep -q ' neither$' <<<"$report"; then
        fail "$scenario, $what: a file is neither old nor new: $report"
        lost=$((lost + 1))
    fi
    for f in $saved; do
        v="$(grep "^$f " <<<"$report" | cut -d' ' -f2)"
        [[ -z "$first" ]] && first="$v"
        [[ "$v" == "$first" ]] || {
            fail "$scenario, $what: the saved files differ in version: $report"
            lost=$((lost + 1))
        }
    done
    case "$found" in
        journal) journal=$((journal + 1)) ;;
        dotfiles) dotfiles=$((dotfiles + 1)) ;;
    esac
    if [[ "$status" == 0 ]]; then :
    elif [[ "$first" == old && "$found" == clean ]]; then before=$((before + 1))
    elif [[ "$first" == new && "$found" == clean ]]; then after=$((after + 1))
    else during=$((during + 1)); fi
}

# Stops a scenario at each of its file operations, then kills it at random moments, checking
# after each run.
kill_scenario() {
    local scenario="$1" saved="$2" ordinal call when on done status window i micros
    local before=0 during=0 after=0 journal=0 dotfiles=0 finished=0 lost=0 stopped=0
    # The new versions: what a run that is not killed writes.
    prepare
    rm -rf "$work/old" "$work/new-$scenario"
    cp -a "$work/league" "$work/old"
    run_traced "$scenario" || return 1
    cp -a "$work/league" "$work/new-$scenario"
    [[ -s "$work/ops-$scenario" ]] || { fail "$scenario: the trace shows no file operation"; return 1; }
    while read -r ordinal call when on done; do
        local tries=0 at="$when"
        while :; do
            tries=$((tries + 1))
            if status="$(run_stopped "$scenario" "$ordinal" "$call" "$at" "$on")"; then break; fi
            # Another run of the same clicks may make a terminal read or write more or fewer
            # before the operation, which moves its number: its trace says which way.
            if ((tries == 8)); then
                fail "$scenario: no run stopped at operation $ordinal ($call $when on $on)"
                continue 2
            fi
            at=$((at $(missed_by "$ordinal")))
            ((at >= 1)) || at=1
        done
        stopped=$((stopped + 1))
        check_leagues "$scenario" "$saved" "stopped before operation $ordinal ($call on $on)" \
            "$status"
    done <"$work/ops-$scenario"
    local operations
    operations="$(wc -l <"$work/ops-$scenario")"
    window="$(run_timed "$scenario")" || return 1
    for i in $(seq "$random_kills"); do
        micros=$(((RANDOM * 32768 + RANDOM) % (window + 1)))
        status="$(run_killed "$scenario" "$micros")" || {
            fail "$scenario: random run $i did not reach its save"
            continue
        }
        check_leagues "$scenario" "$saved" "killed $micros us after the click" "$status"
    done
    echo "$scenario: stopped at $stopped of $operations file operations; $random_kills killed at" \
        "random in the $((window / 1000)) ms an untraced run takes, $finished of them ended first;" \
        "$before kills before the save began, $during during it [$journal with the journal," \
        "$dotfiles with dot-files only], $after after it; $lost lost"
    ((stopped == operations)) || fail "$scenario: stopped at $stopped of $operations operations"
    ((during > 0)) || fail "$scenario: no kill landed during the save"
}
e2e_server crash

kill_scenario shutdown "LeagTabl.PRM Scores.PRM Settings.REC"
kill_scenario switch "LeagTabl.PRM Scores.PRM LeagInfo.PRM"

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all crash checks passed"
