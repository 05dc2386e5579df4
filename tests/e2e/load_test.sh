#!/usr/bin/env bash
# End to end under load: the real program in a private tmux server at 80 x 50, on copies of
# the sample leagues. Two copies run side by side, one with the League menu open and one on
# the league table's button bar, while the mouse moves over each: 24 000 reports each, one a
# millisecond at most (two minutes at 200 a second, half a minute at 800; a slow machine sends
# them more slowly). Afterwards each must have read every report and come to wait for input (no
# backlog), answer a click, use no more memory than before, and have acted on nothing but
# the clicks it was given; a storm of clicks then counts exactly, and keys typed while a
# screen waits for the mouse never reach a later box.
#
# Usage: load_test.sh PATH-TO-PITCHKEEPER SOURCE-DIR [MOTION-REPORTS]   (default 24000)
set -euo pipefail

prog="$(realpath "$1")"
source_dir="$(realpath "$2")"
motion_reports="${3:-24000}"
sample="$source_dir/data/sample"

[[ -x "$prog" ]] || { echo "no program at $prog" >&2; exit 1; }
[[ -f "$sample/Settings.REC" ]] || { echo "no sample league in $sample" >&2; exit 1; }

# shellcheck source=e2e_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
e2e_begin load
e2e_need

screen() { tm capture-pane -p -t "$1"; }
row() { screen "$1" | sed -n "${2}p"; }
now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }

# Waits up to 10 s until session $1 shows (or, with "!" before it, no longer shows) a text.
# Prints how long it took in ms.
wait_ms() {
    local session="$1" negate=0 start
    shift
    if [[ "$1" == "!" ]]; then negate=1; shift; fi
    start="$(now_ms)"
    while (($(now_ms) - start < 10000)); do
        if screen "$session" | grep -qF -- "$1"; then
            ((negate == 0)) && { echo $(($(now_ms) - start)); return 0; }
        else
            ((negate == 1)) && { echo $(($(now_ms) - start)); return 0; }
        fi
        sleep 0.01
    done
    return 1
}
wait_for() {
    local session="$1" what="${*: -1}"
    wait_ms "${@:1:$#-1}" >/dev/null && pass "$session: $what" ||
        { fail "$session: $what (waited 10 s)"; screen "$session" >&2; return 1; }
}

click() { tmux_click "$@"; }

# The program's own process: the one child of the shell that runs it in the pane.
program_pid() {
    local shell_pid
    shell_pid="$(tm display -p -t "$1" '#{pane_pid}')"
    tr -d ' ' <"/proc/$shell_pid/task/$shell_pid/children"
}
# A "VmRSS" or "VmHWM" figure in kB.
memory_kb() { awk -v f="$2:" '$1 == f { print $2 }' "/proc/$1/status"; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Starts the program for session $1 on a fresh copy of the sample and passes the About box.
start() {
    local session="$1" dir="$work/$1"
    rm -rf "$dir"
    mkdir -p "$dir/league"
    cp "$sample"/* "$dir/league/"
    tm new-session -d -x 80 -y 50 -s "$session" -c "$dir/league" \
        "sh -c '\"$prog\"; echo \$? > \"$dir/status\"; exec sleep 600'"
    wait_for "$session" "Version 1.2" "About box shown" || return 1
    click "$session" 40 33
    wait_for "$session" ! "Version 1.2" "main menu reached"
}

# Ends the program of session $1 with the main menu's exit button; true when its status is 0.
exit_program() {
    local status_file="$work/$1/status"
    click "$1" 72 12
    for _ in $(seq 100); do
        [[ -s "$status_file" ]] && break
        sleep 0.1
    done
    [[ "$(cat "$status_file" 2>/dev/null)" == 0 ]] && pass "$1: Exit, status 0" ||
        fail "$1: Exit gave status '$(cat "$status_file" 2>/dev/null)'"
}

# Sends $2 SGR motion reports (no button held) to session $1, one after each pause of $3
# seconds, sweeping the pointer to and fro over columns $4..$5 and rows $6..$7. One
# control-mode client carries them all, since a tmux command per report would cost a process
# each. The milliseconds it took are left in $work/$1.took.
send_motion() {
    local session="$1" reports="$2" pause="$3" left="$4" right="$5" top="$6" bottom="$7"
    local pause_fd began
    exec {pause_fd}<> <(:)  # a pipe nobody writes: `read -t` on it sleeps without a process
    began="$(now_ms)"
    {
        local -a hex
        local n digits i column="$left" row="$top" step=1 sent=0
        for ((n = 1; n <= 80; n++)); do
            digits="$n" hex[n]=""
            for ((i = 0; i < ${#digits}; i++)); do hex[n]+=" 3${digits:i:1}"; done
        done
        while ((sent < reports)); do
            # ESC [ < 3 5 ; column ; row M: the pointer moved, no button held
            printf 'send-keys -t %s -H 1b 5b 3c 33 35 3b%s 3b%s 4d\n' \
                "$session" "${hex[column]}" "${hex[row]}"
            sent=$((sent + 1))
            column=$((column + step))
            if ((column > right || column < left)); then
                step=$((-step))
                column=$((column + 2 * step))
                row=$((row >= bottom ? top : row + 1))
            fi
            read -r -t "$pause" -u "$pause_fd" || true
        done
    } | tm -C attach-session -t "$session" -f ignore-size,no-output >/dev/null
    echo $(($(now_ms) - began)) >"$work/$session.took"
    exec {pause_fd}<&-
}

# Team 1's record in a league table file: points at byte 50, points deducted at byte 52.
team_1_field() { od -An -td2 -j"$2" -N2 "$1" | tr -d ' '; }
settings_byte() { od -An -tu1 -j "$2" -N 1 "$work/$1/league/Settings.REC" | tr -d ' '; }

# Memory of the program now, beside what it had before: resident and peak resident size.
memory_flat() {
    local session="$1" pid="$2" rss_before="$3" hwm_before="$4" what="$5" rss hwm
    rss="$(memory_kb "$pid" VmRSS)"
    hwm="$(memory_kb "$pid" VmHWM)"
    echo "$session: $what: VmRSS $rss_before -> $rss kB, VmHWM $hwm_before -> $hwm kB"
    # Under AddressSanitizer freed memory waits in its quarantine, so the figures grow by
    # design: they are shown, not judged.
    if [[ -n "${PK_SANITIZED:-}" ]]; then
        echo "skip: memory bound under the sanitizer build"
        return 0
    fi
    ((rss <= rss_before + memory_slack_kb)) && pass "$session: resident memory flat $what" ||
        fail "$session: resident memory grew by $((rss - rss_before)) kB $what"
    ((hwm <= hwm_before + memory_slack_kb)) && pass "$session: peak memory flat $what" ||
        fail "$session: peak memory grew by $((hwm - hwm_before)) kB $what"
}
# What the program may gain in a minute of use without anything growing: a few pages.
memory_slack_kb=64

# A click at a cell of session $1 answered: the screen shows (or with "!", stops showing) a
# text. How long it took is shown, not judged: that the program had no backlog is checked
# before the click, without a clock.
answered() {
    local session="$1" column="$2" row="$3" what="${*: -1}" ms
    shift 3
    click "$session" "$column" "$row"
    if ms="$(wait_ms "$session" "${@:1:$#-1}")"; then
        pass "$session: $what answered ($ms ms)"
    else
        fail "$session: $what not answered in 10 s"
    fi
}

e2e_server idle  # keeps the server up

echo "== two copies: the League menu open in one, the league table in the other"
start menu || exit 1
start table || exit 1
click menu 15 1
wait_for menu "View league table" "League menu open" || exit 1
click table 15 1
wait_for table "View league table" "League menu open" || exit 1
click table 10 4
wait_for table "│Ps│     Team      │" "league table shown" || exit 1
[[ "$(row table 41)" == *"[√]"*"[√]"* ]] || fail "table: both choices ticked at the start"

# A little motion first, so that memory touched once by any drawing is counted before.
send_motion menu 400 0.001 2 45 2 14 &
send_motion table 400 0.001 1 80 1 50 &
wait
menu_before="$(screen menu)"
table_before="$(screen table)"
declare -A pid rss hwm cpu input
for s in menu table; do
    pid[$s]="$(program_pid "$s")"
    input[$s]="$(bytes_read "${pid[$s]}")"
    rss[$s]="$(memory_kb "${pid[$s]}" VmRSS)"
    hwm[$s]="$(memory_kb "${pid[$s]}" VmHWM)"
    cpu[$s]="$(cpu_ticks "${pid[$s]}")"
done

echo "== $motion_reports mouse motion reports over both, one a millisecond at most"
send_motion menu "$motion_reports" 0.001 2 45 2 14 &
send_motion table "$motion_reports" 0.001 1 80 1 50 &
wait
for s in menu table; do
    took="$(cat "$work/$s.took")"
    # Each report is at least 10 bytes (ESC [ < 3 5 ; 1 ; 1 M): all of them read, and then
    # the program waits for input with nothing left to do.
    if wait_idle "${pid[$s]}" $((input[$s] + motion_reports * 10 - 1)); then
        pass "$s: the program read all $motion_reports reports and waits for input"
    fi
    ticks=$(($(cpu_ticks "${pid[$s]}") - cpu[$s]))
    echo "$s: $motion_reports motion reports in $((took / 1000)) s" \
        "($((motion_reports * 1000 / (took + 1))) a second)," \
        "program CPU $((ticks * 100000 / ((took + 1) * $(getconf CLK_TCK)))) % of a core"
    memory_flat "$s" "${pid[$s]}" "${rss[$s]}" "${hwm[$s]}" "after the motion"
done
[[ "$(screen menu)" == "$menu_before" ]] && pass "menu: the motion chose nothing" ||
    fail "menu: the screen changed under the motion"
[[ "$(screen table)" == "$table_before" ]] && pass "table: the motion clicked nothing" ||
    fail "table: the screen changed under the motion"

echo "== a click after the motion is answered at once"
answered menu 10 4 "│Ps│     Team      │" "menu item"
answered table 12 41 "[ ]" "stripes button"
click menu 70 43
wait_for menu ! "Home Record" "back at the main menu"
exit_program menu

echo "== a storm of clicks counts every click once"
# The colour steps forward 21 times and back 10, net 11 (3 in its cycle of four): from
# magenta (5) to red (4) by 6, 1, 4. Stripes go on again after 7 clicks from off.
# A click that comes while a screen is still being drawn is not acted on, by design, so each
# click goes as soon as the one before shows: what came before the new screen showed is
# dropped then, and what comes after it is seen, the change journal's flush of that change
# still under way or not (e2e.flush_click). Every click of the storm changes the screen (the
# colour sample or a tick).
storm_click() {
    local before start
    before="$(tm capture-pane -e -p -t table)"  # with the colours: the sample is one
    click table "$1" "$2"
    start="$(now_ms)"
    while (($(now_ms) - start < 10000)); do
        [[ "$(tm capture-pane -e -p -t table)" != "$before" ]] && return 0
        sleep 0.005
    done
    fail "table: the click at $1,$2 of the storm was not answered in 10 s"
    return 1
}
storm() {
    local k
    for k in $(seq 21); do
        storm_click 18 47 || return 1
        if ((k <= 10)); then storm_click 10 47 || return 1; fi
        if ((k <= 7)); then storm_click 12 41 || return 1; fi
    done
}
storm_start="$(now_ms)"
storm && echo "table: 38 clicks answered in $(($(now_ms) - storm_start)) ms"
[[ "$(row table 41)" == *"[√]"*"[√]"* ]] && pass "table: stripes ticked after 7 clicks" ||
    fail "table: row 41 after the storm: $(row table 41)"

echo "== keys typed while a screen waits for the mouse"
nines="$(printf '9%.0s' $(seq 5000))"
# One batch first, so that the buffers of a full read of input are counted before.
read_before="$(bytes_read "${pid[table]}")"
tm send-keys -t table -l "$nines"
wait_idle "${pid[table]}" $((read_before + ${#nines} - 1))
rss_before="$(memory_kb "${pid[table]}" VmRSS)"
hwm_before="$(memory_kb "${pid[table]}" VmHWM)"
for _ in $(seq 40); do tm send-keys -t table -l "$nines"; done
# The click comes after every key in the input, so once it is answered all were read.
answered table 70 43 ! "Home Record" "main menu button after 200000 keys"
memory_flat table "${pid[table]}" "$rss_before" "$hwm_before" "after 200000 keys"
click table 15 1
wait_for table "Deduct league points" "League menu open"
click table 10 6
wait_for table "Points Deducted" "deductions screen shown"
tm send-keys -t table -l "$nines"
click table 45 12
wait_for table "Choose Team" "team chooser open"
click table 30 13
wait_for table "Deduct how many points?" "deduction box open"
wait_idle "${pid[table]}"
[[ "$(screen table)" == *"Deduct how many points?"* ]] &&
    pass "table: the keys typed before the box did not fill it" ||
    fail "table: the box took keys typed before it opened"
tm send-keys -t table 37  # both digits at once
wait_for table ! "Deduct how many points?" "deduction box closed"
[[ "$(row table 11)" == *"Ashbury Town"*"│37│"* ]] && pass "table: list shows 37" ||
    fail "table: team 1's row: $(row table 11)"
click table 45 30
wait_for table ! "Points Deducted" "back at the main menu"
exit_program table
league_file="$work/table/league/LeagTabl.PRM"
[[ "$(team_1_field "$league_file" 52)" == 37 ]] && pass "table: a deduction of 37 saved" ||
    fail "table: team 1's saved deduction is $(team_1_field "$league_file" 52)"
points="$(team_1_field "$league_file" 50)"
[[ "$points" == $(($(team_1_field "$sample/LeagTabl.PRM" 50) - 37)) ]] &&
    pass "table: 37 points taken off team 1" || fail "table: team 1 has $points points"
[[ "$(settings_byte table 3)$(settings_byte table 4)" == "14" ]] &&
    pass "table: stripes on in red saved after the click storm" ||
    fail "table: stripes $(settings_byte table 3), colour $(settings_byte table 4); expected 1 and 4"

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all load checks passed"
