#!/usr/bin/env bash
# End to end: the real program on a terminal without mouse reporting (TERM=vt100), driven by
# the keys alone with --keyboard, in a private tmux server at 80 x 50 on a copy of the sample
# leagues: a date's results entered and the run ended with Ctrl-X, one result corrected,
# points deducted, the table printed, help paged, a change of league and Exit. The saved
# files are then read back with pitchkeeper-league. On the way: the focus and the key
# letters as a VT100 shows them, a paste right after E, and the screen cleared at Exit.
# Also: without the flag such a terminal gets "Mouse driver not installed" and a line naming
# the flag; with it, a terminal that cannot show the screen at all is named; and Ctrl-Z or
# an outside SIGTSTP stops the program with the terminal given back, mouse reporting off,
# and a SIGCONT brings its screen back.
#
# Usage: keyboard_test.sh PATH-TO-PITCHKEEPER SOURCE-DIR PATH-TO-PITCHKEEPER-LEAGUE
# shellcheck disable=SC2015  # "check && pass || fail": pass never fails
set -uo pipefail  # no -e: a failed check is counted and the run goes on
export LC_ALL=C.UTF-8

prog="$(realpath "$1")"
sample="$(realpath "$2")/data/sample"
tool="$(realpath "$3")"

# shellcheck source=e2e_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
e2e_begin keyboard e2e
e2e_need "$prog" "$tool"
league="$work/league"

# One key (a tmux key name) to the pane, and the wait until the program has taken it and
# waits for the next: a key that opens nothing new is taken before the next one comes, which
# a new screen would otherwise throw away as typed too early.
key() {
    local pid before
    pid="$(program_pid e2e)"
    before="$(bytes_read "$pid")"
    tm send-keys -t e2e "$@"
    [[ -z "$pid" ]] || wait_idle "$pid" "$before"
}

# Runs the program with TERM and arguments on a fresh copy of the sample.
start() {
    local term="$1"
    shift
    rm -rf "$league" "$status_file"
    mkdir "$league"
    cp -L "$sample"/* "$league/"
    tm respawn-pane -k -t e2e -c "$league" \
        "sh -c 'TERM=$term \"$prog\" $*; echo \$? > \"$status_file\"; exec sleep 600'"
}

# Waits up to 30 s for a command to succeed: "wait_until WHAT COMMAND...". The command runs
# afresh each time, so its arguments must not hold a value read once, as "$(...)" does.
wait_until() {
    local what="$1"
    shift
    for _ in $(seq 300); do
        "$@" && { pass "$what"; return 0; }
        sleep 0.1
    done
    fail "$what"
    return 1
}

# The program's process: the one running $prog among the pane's descendants.
program_pid() {
    local pids p
    pids="$(tm display -p -t e2e '#{pane_pid}')"
    while [[ -n "$pids" ]]; do
        for p in $pids; do
            [[ "$(readlink "/proc/$p/exe" 2>/dev/null)" == "$prog" ]] && { echo "$p"; return; }
        done
        pids="$(for p in $pids; do pgrep -P "$p"; done)"
    done
}
# Its state letter (R, S, T for stopped) and the pane's mouse reporting and alternate screen.
state_is() { [[ "$(awk '{print $3}' "/proc/$(program_pid)/stat" 2>/dev/null)" == "$1" ]]; }
pane_flag() { tm display -p -t e2e "#{$1}"; }
# The pane's flag NAME is VALUE, read afresh at each call (wait_until calls it again and again).
pane_flag_is() { [[ "$(pane_flag "$1")" == "$2" ]]; }
# What the terminal shows with its attributes, as SGR sequences.
attributes_row() { tm capture-pane -e -p -t e2e | sed -n "${1}p"; }

tm new-session -d -x 80 -y 50 -s e2e "sleep 600"
tm set -sg escape-time 10

# --- Without the flag, and with it on a terminal that cannot show the screen ---------------
start vt100
got="$(wait_status)"
[[ "$got" == 0 ]] && pass "vt100 without the flag: status 0" || fail "vt100: status $got"
screen | grep -qF "Mouse driver not installed" && pass "the missing mouse is said" ||
    fail "no 'Mouse driver not installed'"
screen | grep -qF 'Start it as "pitchkeeper --keyboard"' && pass "the flag is named" ||
    fail "no line naming --keyboard"

start dumb --keyboard
got="$(wait_status)"
[[ "$got" == 0 ]] && pass "dumb with the flag: status 0" || fail "dumb: status $got"
screen | grep -qF 'Terminal type "dumb" cannot move its cursor.' &&
    pass "a terminal that cannot show the screen is named" || fail "dumb: no reason shown"
[[ ! -e "$league/LPT1" && -z "$(find "$league" -newer "$status_file" -print -quit)" ]] ||
    fail "dumb: a file was written"

# --- A session by the keys alone ---------------------------------------------------------
start vt100 --keyboard
wait_for "Version 1.2" "About box under vt100 with --keyboard" || exit 1
key Enter
wait_for ! "Version 1.2" "Enter closes the About box"
wait_for "F10 menu  Alt-F/L/H a menu" "a key used: the key bar on the status line"

# The focus as a VT100 shows it: bold and not reversed, in brackets; every other button
# reversed alike (HELP, white on red in colour, as Exit, black on green), key letters
# underlined.
tm send-keys -t e2e Tab
wait_for "[Fixtures]" "Tab: the focus on Fixtures, in brackets"
esc=$'\e'
[[ "$(attributes_row 1)" == *"${esc}[1m[${esc}[4mF${esc}[0;1m"* ]] &&
    pass "the focus bold, its letter underlined" || fail "row 1: $(attributes_row 1 | cat -v)"
[[ "$(attributes_row 1)" == *"${esc}[7m ${esc}[4mL${esc}[0;7m"* ]] &&
    pass "League reversed, its letter underlined" || fail "row 1: $(attributes_row 1 | cat -v)"
[[ "$(attributes_row 4)" == *"${esc}[7m HELP"* && "$(attributes_row 12)" == *"${esc}[7m    Exit"* ]] &&
    pass "HELP and Exit reversed alike" || fail "rows 4, 12: $(attributes_row 4 | cat -v) / $(attributes_row 12 | cat -v)"

# Fixtures (Alt-F) opens on its first item: one Down, "View fixtures for a date"; then E and
# the scores pasted at once (2-1, P), and Ctrl-X in the third box.
key M-f
wait_for "View fixtures for a date" "Alt-F opens the Fixtures menu"
key Down
key Enter
wait_for "Fixtures for Saturday, 19 Dec 2026" "the date's fixtures"
tm send-keys -t e2e -l "e21p"
wait_for "Fallowfield ▄  -" "a paste right after E: the third box"
wait_for "Press Ctrl-X to stop entering results." "the box names Ctrl-X"
key C-x
wait_for ! "Enter the Match Result" "Ctrl-X ends the run"
[[ "$(row 11)" == *"│Ashbury Town   │ 2-1 │Brackenford    │"* &&
   "$(row 12)" == *"│ P-P │"* && "$(row 13)" == *"│  -  │"* ]] &&
    pass "2-1, postponed, the rest as it was" || fail "after the run: $(row 11) / $(row 12) / $(row 13)"
key Escape
wait_for ! "Fixtures for Saturday" "Escape: back to the main menu"

# F10, End: "Correct individual results"; the away team by its letter; 4, Backspace, 3-0.
key F10
wait_for "Correct individual results" "F10 opens the Fixtures menu"
key End
key Enter
wait_for "Match Result :" "the corrections screen"
key a
wait_for "Choose Team" "the away team's chooser"
key b
key Enter
wait_for ! "Choose Team" "Brackenford chosen"
key r
wait_for "Enter the Match Result" "the score box for the correction"
key 4
key BSpace
key 3
key 0
wait_for "Ashbury Town   │ 3-0 │Brackenford" "corrected to 3-0"
key Escape
wait_for ! "Match Result :" "back to the main menu"

# League (Escape, then l), "Deduct league points": Kingsmead loses 4.
key Escape
key l
wait_for "Deduct league points" "Escape, then l opens the League menu"
key d
key Enter
wait_for "Points Deducted" "the deductions screen"
key c
wait_for "Choose Team" "the team chooser"
key k
key Enter
wait_for "Deduct how many points?" "the deduction box"
key 4
key Enter
wait_for ! "Deduct how many points?" "the deduction taken"
key Escape
wait_for ! "Points Deducted" "back to the main menu"

# League table, printed with P.
key M-l
wait_for "View league table" "Alt-L opens the League menu"
key Enter
wait_for "Key" "the league table"
key p
[[ -s "$league/LPT1" ]] && pass "P prints the table" || fail "nothing printed"
key Escape
wait_for ! "League Table" "back to the main menu"

# The main help, a page down, Escape.
key F1
wait_for "Exit Help" "F1 opens the main help"
first="$(row 5)"
key NPage
# The program has drawn the page; tmux may still be taking it in.
for _ in $(seq 100); do [[ "$(row 5)" != "$first" ]] && break; sleep 0.1; done
[[ "$(row 5)" != "$first" ]] && pass "Page Down pages the help" || fail "help did not page"
key Escape
wait_for ! "Exit Help" "Escape leaves help"

# The change of league, then Exit (Shift-Tab reaches it).
key M-l
wait_for "Change to a different league" "the League menu again"
key End
key Enter
wait_for "Northern Counties League" "the change of league menu"
key Enter
wait_for "Northern Counties League, Season" "the other league loaded"
key BTab
key Enter
got="$(wait_status)"
[[ "$got" == 0 ]] && pass "Exit by keys: status 0" || fail "exit status $got"
# A VT100 has no alternate screen: the program clears what it drew, the cursor at the start
# of a fresh line, as other terminals are left.
[[ -z "$(screen | tr -d ' \n')" ]] && pass "vt100: the screen left clear at Exit" ||
    fail "vt100: the last screen stays"
[[ "$(pane_flag cursor_x)" == 0 ]] && pass "vt100: the cursor at the start of a line" ||
    fail "vt100: cursor at column $(pane_flag cursor_x)"

# --- The files ---------------------------------------------------------------------------
fixtures="$("$tool" -d "$league" export --league PRM fixtures)"
grep -q ",Ashbury Town,Brackenford,3,0$" <<<"$fixtures" && pass "the corrected score saved" ||
    fail "Ashbury Town v Brackenford not 3-0"
grep -q ",Dunmore Rovers,Thornbury Wdrs,P,P$" <<<"$fixtures" && pass "the postponement saved" ||
    fail "Dunmore Rovers v Thornbury Wdrs not postponed: $(grep Dunmore <<<"$fixtures" | tail -1)"
grep -q ",Fallowfield,Redhaven,,$" <<<"$fixtures" && pass "the match after Ctrl-X untouched" ||
    fail "Fallowfield v Redhaven changed"
table="$("$tool" -d "$league" export --league PRM table)"
grep -q ",Kingsmead,.*,4,[A-Za-z]*$" <<<"$table" && pass "Kingsmead's deduction saved" ||
    fail "Kingsmead: $(grep Kingsmead <<<"$table")"
"$tool" -d "$league" check --league PRM >/dev/null && pass "the saved table agrees with the scores" ||
    fail "check found differences"
[[ "$(tail -c 4 "$league/Settings.REC")" == $'\x03NCL' ]] && pass "Settings.REC names NCL" ||
    fail "Settings.REC: $(od -An -c "$league/Settings.REC")"
iconv -f CP437 -t UTF-8 "$league/LPT1" | grep -q " \*│Kingsmead" && pass "the printed table marks Kingsmead" ||
    fail "printed table: $(iconv -f CP437 -t UTF-8 "$league/LPT1" | grep Kingsmead)"

# --- Ctrl-Z and an outside SIGTSTP, on a terminal with a mouse, under a job-control shell -
# The program runs as a job of an interactive shell, as a user starts it: a stop gives the
# terminal to the shell, and fg gives it back.
rm -rf "$league" "$status_file"
mkdir "$league"
cp -L "$sample"/* "$league/"
tm respawn-pane -k -t e2e -c "$league" "PS1='pk> ' exec bash --norc --noprofile -i"
wait_for 'pk>' "an interactive shell"
# The job is a script around the program, so its status is the program's, stops and all.
tm send-keys -t e2e -l "TERM=xterm-256color sh -c '\"$prog\"; echo \$? > \"$status_file\"'"
tm send-keys -t e2e Enter
wait_for "Version 1.2" "About box under xterm-256color as a job of the shell"
wait_until "mouse reporting on" pane_flag_is mouse_any_flag 1
for how in "Ctrl-Z" "an outside SIGTSTP"; do
    if [[ "$how" == Ctrl-Z ]]; then
        tm send-keys -t e2e C-z
    else
        kill -TSTP "$(program_pid)"
    fi
    wait_until "$how: the program stopped" state_is T
    wait_until "$how: mouse reporting off" pane_flag_is mouse_any_flag 0
    wait_until "$how: the normal screen back" pane_flag_is alternate_on 0
    wait_for "Stopped" "$how: the shell has the terminal"
    tm send-keys -t e2e C-l
    wait_for ! "Stopped" "the shell's screen cleared"
    tm send-keys -t e2e -l "fg"
    tm send-keys -t e2e Enter
    wait_until "$how, then fg: mouse reporting on again" pane_flag_is mouse_any_flag 1
    wait_for "Version 1.2" "$how, then fg: the About box redrawn"
done
key Enter
wait_for ! "Version 1.2" "the program takes keys after the stops"
key BTab
key Enter
got="$(wait_status)"
[[ "$got" == 0 ]] && pass "Exit after the stops: status 0" || fail "exit status $got"

((failures == 0)) && echo "keyboard: all passed" || echo "keyboard: $failures failed" >&2
((failures == 0))
