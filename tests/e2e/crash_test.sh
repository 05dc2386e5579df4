#!/usr/bin/env bash
# End to end: the real program in a private tmux server at 80 x 50, killed with SIGKILL at
# random moments after the click that ends the run and after the click that changes league,
# many times. After each kill the leagues are looked at as the next start finds them
# (pk_league_check makes good a broken-off save as start-up does, then loads every league and
# compares its table with its scores): every file must be its old or its new version as a
# whole, the files of one save all old or all new, and every table must agree with its scores.
#
# Usage: crash_test.sh PATH-TO-PITCHKEEPER SOURCE-DIR PATH-TO-PK_LEAGUE_CHECK [KILLS-EACH]
set -euo pipefail

prog="$(realpath "$1")"
source_dir="$(realpath "$2")"
checker="$(realpath "$3")"
kills_each="${4:-80}"
sample="$source_dir/data/sample"

[[ -x "$prog" && -x "$checker" ]] || { echo "no program or checker" >&2; exit 1; }

# shellcheck source=e2e_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
e2e_begin crash crash
e2e_need
status_file="$work/status"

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

# Clicks through the League menu up to the item of the other league; the click on it is
# left to the caller.
open_change_league() {
    click 15 1
    wait_closely "Change to a different league" || return 1
    click 10 9
    wait_closely "CANCEL"
}

# Which version each file of $work/league is: old, new or neither, one "NAME VERSION" a line.
versions() {
    local f new_dir="$1"
    for f in "$work/old"/*; do
        f="$(basename "$f")"
        if cmp -s "$work/old/$f" "$work/league/$f"; then echo "$f old"
        elif cmp -s "$new_dir/$f" "$work/league/$f"; then echo "$f new"
        else echo "$f neither"; fi
    done
}

# The click that starts the save: Exit, or the other league in the change-league menu.
save_click() {
    if [[ "$1" == switch ]]; then click 30 13; else click 72 12; fi
}

# One run of a scenario ("shutdown" or "switch") that is not killed.
run_through() {
    prepare
    start || return 1
    if [[ "$1" == switch ]]; then open_change_league || return 1; fi
    save_click "$1"
    if [[ "$1" == switch ]]; then
        wait_closely "Northern Counties League, Season" || return 1
        kill -KILL "$pid"
    fi
    wait_status >/dev/null
}

# One run killed `micros` microseconds after its save click begins (the press and release
# take a few milliseconds to reach the program); prints the exit status.
run_killed() {
    local scenario="$1" micros="$2" killer
    prepare
    start || return 1
    if [[ "$scenario" == switch ]]; then open_change_league || return 1; fi
    (
        sleep "$(printf '0.%06d' "$micros")"
        kill -KILL "$pid" 2>/dev/null || true
    ) &
    killer=$!
    save_click "$scenario"
    wait "$killer"
    wait_status
}

# Kills a scenario `kills_each` times, checking after each one.
kill_scenario() {
    local scenario="$1" saved="$2" i delay status found report before=0 during=0 after=0
    local journal=0 dotfiles=0 finished=0 lost=0
    # The new versions: what a run that is not killed writes.
    prepare
    rm -rf "$work/old" "$work/new-$scenario"
    cp -a "$work/league" "$work/old"
    run_through "$scenario" || return 1
    cp -a "$work/league" "$work/new-$scenario"
    for i in $(seq "$kills_each"); do
        # A random moment 5 to 15 ms after the click begins, where the save falls here.
        delay=$((5000 + (RANDOM * 32768 + RANDOM) % 10000))
        status="$(run_killed "$scenario" "$delay")" || {
            fail "$scenario: run $i did not reach its save"
            continue
        }
        if [[ "$status" == 0 ]]; then
            finished=$((finished + 1))
        elif [[ "$status" != 137 ]]; then
            fail "$scenario, kill after $delay us: exit status $status"
            continue
        fi
        found="$("$checker" "$work/league" 2>"$work/problems")" ||
            fail "$scenario, kill after $delay us: $(cat "$work/problems")"
        report="$(versions "$work/new-$scenario")"
        if grep -q ' neither$' <<<"$report"; then
            fail "$scenario, kill after $delay us: a file is neither old nor new: $report"
            lost=$((lost + 1))
        fi
        local f v first=""
        for f in $saved; do
            v="$(grep "^$f " <<<"$report" | cut -d' ' -f2)"
            [[ -z "$first" ]] && first="$v"
            [[ "$v" == "$first" ]] || {
                fail "$scenario, kill after $delay us: the saved files differ in version: $report"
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
    done
    local killed=$((kills_each - finished))
    echo "$scenario: $killed killed ($before before the save began, $during during it" \
        "[$journal with the journal, $dotfiles with dot-files only], $after after it)," \
        "$finished ended first; $lost lost"
    ((killed >= kills_each * 3 / 4)) || fail "$scenario: only $killed of $kills_each runs were killed"
    ((during > 0)) || fail "$scenario: no kill landed during the save"
}

tm new-session -d -x 80 -y 50 -s crash "sleep 600"
tm set -sg escape-time 10
if infocmp tmux-256color >/dev/null 2>&1; then
    tm set -g default-terminal tmux-256color
else
    tm set -g default-terminal screen
fi

kill_scenario shutdown "LeagTabl.PRM Scores.PRM Settings.REC"
kill_scenario switch "LeagTabl.PRM Scores.PRM LeagInfo.PRM"

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all crash checks passed"
