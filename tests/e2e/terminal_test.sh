#!/usr/bin/env bash
# End to end: the real program in a private tmux server at 80 x 50, driven by SGR mouse
# reports, on a copy of the sample leagues. Checks what it draws, the files it leaves and
# that the terminal is given back (mouse reporting off, normal screen) on every way out.
#
# Usage: terminal_test.sh PATH-TO-PITCHKEEPER SOURCE-DIR [PATH-TO-PK_CELL_PROBE]
#                         [PATH-TO-PITCHKEEPER-LEAGUE]
set -euo pipefail

prog="$(realpath "$1")"
source_dir="$(realpath "$2")"
cell_probe="${3:+$(realpath "$3")}"  # optional: tests/e2e/cell_probe.cpp built
league_tool="${4:+$(realpath "$4")}"  # optional: the league tool, to start a league with
sample="$source_dir/data/sample"

[[ -x "$prog" ]] || { echo "no program at $prog" >&2; exit 1; }
[[ -f "$sample/Settings.REC" ]] || { echo "no sample league in $sample" >&2; exit 1; }

# shellcheck source=e2e_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
e2e_begin e2e e2e
e2e_need

# Alternate screen, any-motion mouse mode and SGR reports, as tmux sees the pane: tmux
# forwards mouse moves to the pane only while these are on.
modes() { tm display -p -t e2e '#{alternate_on}#{mouse_any_flag}#{mouse_sgr_flag}'; }

# Starts the program in a fresh copy of the sample; the shell around it keeps its exit
# status and then says it is back, so the pane shows the normal screen afterwards. An
# argument such as "env TERM=screen " goes before the program in the pane's command.
start() {
    local env_prefix="${1:-}"
    rm -rf "$work/league" "$status_file"
    mkdir "$work/league"
    cp "$sample"/* "$work/league/"
    # Older than any run, so that a rewritten file shows by its time.
    touch -d '2000-01-01 00:00' "$work/league"/*
    tm respawn-pane -k -t e2e -c "$work/league" \
        "sh -c '$env_prefix\"$prog\"; echo \$? > \"$status_file\"; echo back in the shell; exec sleep 600'"
    wait_for "Version 1.2" "About box shown" || return 1
    [[ "$(modes)" == "111" ]] || fail "alternate screen and mouse reporting on (modes $(modes))"
    click 40 33
    wait_for "Exit" "Continue leads to the main menu" || return 1
    wait_for ! "Version 1.2" "About box gone"
}

program_pid() { pgrep -P "$(tm display -p -t e2e '#{pane_pid}')" -x pitchkeeper || true; }

# The program has ended with `expected` and left the terminal as it found it.
check_ended() {
    local expected="$1" how="$2" got
    got="$(wait_status)"
    [[ "$got" == "$expected" ]] && pass "$how: exit status $got" ||
        fail "$how: exit status $got, expected $expected"
    wait_for "back in the shell" "$how: normal screen back"
    [[ "$(modes)" == "000" ]] && pass "$how: mouse reporting off, alternate screen left" ||
        fail "$how: terminal modes still on ($(modes))"
}

same_as_sample() {
    local f
    for f in "$@"; do
        cmp -s "$sample/$f" "$work/league/$f" && pass "$f unchanged" ||
            fail "$f differs from the sample"
    done
}

rewritten() {
    local f
    for f in "$@"; do
        [[ "$work/league/$f" -nt "$status_file.stamp" ]] && pass "$f written" ||
            fail "$f was not written"
    done
}
not_rewritten() {
    local f
    for f in "$@"; do
        [[ "$work/league/$f" -nt "$status_file.stamp" ]] && fail "$f was written" ||
            pass "$f left alone"
    done
}
settings_code() { tail -c 3 "$work/league/Settings.REC"; }

e2e_server e2e
touch -d '2001-01-01 00:00' "$status_file.stamp"

echo "== each menu opened and closed, then Exit"
if start; then
    click 5 1
    wait_for "View a team's fixtures" "Fixtures menu opens"
    click 3 1
    wait_for ! "View a team's fixtures" "Fixtures menu closes"
    click 15 1
    wait_for "View league table" "League menu opens"
    click 7 1
    wait_for ! "View league table" "League menu closes"
    click 24 1
    wait_for "What's new in this version" "Help menu opens"
    click 17 1
    wait_for ! "What's new in this version" "Help menu closes"
    [[ "$(row 1)" == *"Wessex Premier League, Season"* ]] || fail "title line after the menus"
    click 72 12
    check_ended 0 "Exit"
    same_as_sample LeagTabl.PRM Scores.PRM Fixtures.PRM LeagInfo.PRM LeagTabl.NCL Scores.NCL
    rewritten LeagTabl.PRM Scores.PRM Settings.REC
    not_rewritten Fixtures.PRM LeagInfo.PRM LeagInfo.NCL
    [[ "$(settings_code)" == "PRM" ]] && pass "settings keep PRM" || fail "settings code $(settings_code)"
fi

change_league() {
    click 15 1
    wait_for "Change to a different league" "League menu opens" || return 1
    click 10 9
    wait_for "CANCEL" "change-league menu opens" || return 1
    [[ "$(row 13)" == *"$1"* ]] || fail "first league item is $1: $(row 13)"
    click 30 13
    wait_for "$1, Season" "now in $1"
}

echo "== a change of league and back"
if start; then
    change_league "Northern Counties League"
    change_league "Wessex Premier League"
    click 72 12
    check_ended 0 "Exit after changing back"
    [[ "$(settings_code)" == "PRM" ]] && pass "settings back to PRM" || fail "settings code $(settings_code)"
    same_as_sample LeagTabl.PRM Scores.PRM LeagTabl.NCL Scores.NCL Fixtures.PRM Fixtures.NCL
fi

echo "== a change of league, then Exit"
if start; then
    change_league "Northern Counties League"
    click 72 12
    check_ended 0 "Exit in the other league"
    [[ "$(settings_code)" == "NCL" ]] && pass "settings switched to NCL" ||
        fail "settings code $(settings_code), expected NCL"
fi

# Team 1's points deducted, from its record in the league table file.
deduction_of_team_1() { od -An -tu2 -j52 -N2 "$work/league/LeagTabl.PRM" | tr -d ' '; }

echo "== a deduction changed, a season reset answered No, back to the main menu"
if start; then
    click 15 1
    wait_for "Deduct league points" "League menu opens"
    click 10 6
    wait_for "Points Deducted" "deductions screen shown"
    click 45 12
    wait_for "Choose Team" "team chooser opens"
    click 30 13
    wait_for "Deduct how many points?" "deduction box opens"
    tm send-keys -t e2e 7 Enter
    wait_for ! "Deduct how many points?" "deduction box closes"
    [[ "$(row 11)" == *"Ashbury Town"*"│ 7│"* ]] && pass "list shows the new deduction" ||
        fail "team 1's row after the change: $(row 11)"
    click 45 30
    wait_for ! "Points Deducted" "back from the deductions screen"
    click 15 1
    wait_for "Reset league & scores" "League menu opens again"
    click 10 7
    wait_for "Are you sure?" "reset dialog shown"
    click 35 27
    wait_for ! "Are you sure?" "No closes the dialog"
    [[ "$(row 12)" == *"Exit"* ]] && pass "main menu back after No" || fail "main menu after No"
    click 72 12
    check_ended 0 "Exit after a deduction"
    [[ "$(deduction_of_team_1)" == "7" ]] && pass "deduction of 7 saved" ||
        fail "team 1's saved deduction is $(deduction_of_team_1)"
    same_as_sample Scores.PRM
fi

# A 16-bit field of team 1's record in a league table file: played at 16, points at 50.
team_1_field() { od -An -tu2 -j"$2" -N2 "$1" | tr -d ' '; }

echo "== a team's fixtures in date order, one of its results changed, back to team order"
if start; then
    click 5 1
    wait_for "View a team's fixtures" "Fixtures menu opens"
    click 10 4
    wait_for "Fixtures for Ashbury Town" "team fixtures shown"
    [[ "$(row 15)" == *"│Brackenford    │Sat 19 Dec   -  │Sat  1 May   -  │"* ]] &&
        pass "team order: both meetings on one row" || fail "team order row: $(row 15)"
    click 66 24
    wait_for "│Sat 15 Aug│Westfield Park  (H)│ 2-0 │" "date order shown"
    [[ "$(row 24)" == *"►  Date Order"* ]] && pass "arrow beside Date Order" ||
        fail "arrow row: $(row 24)"
    click 65 28
    wait_for "Choose Team" "opponent chooser opens"
    click 25 11
    wait_for "Home or Away?" "home or away asked"
    click 25 18
    wait_for "Enter the Match Result" "score entry opens"
    tm send-keys -t e2e 4
    tm send-keys -t e2e 1
    wait_for "│Sat 19 Dec│Brackenford     (H)│ 4-1 │" "date order shows the new result"
    click 66 22
    wait_for "│Brackenford    │Sat 19 Dec  4-1 │" "team order shows it too"
    [[ "$(row 1)" == *"Wessex Premier League, Season"* ]] && pass "title line kept" ||
        fail "title line: $(row 1)"
    click 66 24
    wait_for "│Sat 19 Dec│Brackenford     (H)│ 4-1 │" "date order again"
    click 65 42
    wait_for ! "Fixtures for Ashbury Town" "back from the team fixtures"
    click 72 12
    check_ended 0 "Exit after changing a team's result"
    played="$(team_1_field "$work/league/LeagTabl.PRM" 16)"
    [[ "$played" == "$(( $(team_1_field "$sample/LeagTabl.PRM" 16) + 1 ))" ]] &&
        pass "one more match played by team 1" || fail "team 1 has played $played"
    [[ "$(od -An -tu1 -j1 -N1 "$work/league/Settings.REC" | tr -d ' ')" == 1 ]] &&
        pass "date order kept in the settings" || fail "settings keep team order"
    cmp -s "$sample/Scores.PRM" "$work/league/Scores.PRM" && fail "scores not saved" ||
        pass "scores saved"
fi

echo "== a result corrected by its two teams"
if start; then
    click 5 1
    wait_for "Correct individual results" "Fixtures menu opens"
    click 10 9
    wait_for "│ N/A │" "correction screen opens on one team twice"
    click 56 13
    wait_for "Ashbury Town   │  -  │Brackenford" "the match of teams 1 and 2"
    click 65 20
    wait_for "Enter the Match Result" "score entry opens"
    tm send-keys -t e2e 2
    tm send-keys -t e2e 2
    wait_for "Ashbury Town   │ 2-2 │Brackenford" "the box shows the corrected score"
    click 65 25
    wait_for ! "Match Result :" "back from the correction screen"
    [[ "$(row 12)" == *"Exit"* ]] && pass "main menu back" || fail "main menu after correcting"
    click 72 12
    check_ended 0 "Exit after a correction"
    points="$(team_1_field "$work/league/LeagTabl.PRM" 50)"
    [[ "$points" == "$(( $(team_1_field "$sample/LeagTabl.PRM" 50) + 1 ))" ]] &&
        pass "the draw's point saved" || fail "team 1 has $points points"
fi

echo "== the league table: stripes and lines turned off, back to the main menu"
# Settings.REC byte 2 is the lines choice, byte 3 the stripes choice.
settings_byte() { od -An -tu1 -j "$1" -N 1 "$work/league/Settings.REC" | tr -d ' '; }
if start; then
    click 15 1
    wait_for "View league table" "League menu opens"
    click 10 4
    wait_for "│Ps│     Team      │ P│ W  D  L  F  A│" "league table shown"
    wait_for "│--│---------------│" "boundary lines shown"
    [[ "$(row 41)" == *"[√]"*"[√]"* ]] || fail "both choices ticked: $(row 41)"
    click 12 41
    wait_for "[ ]" "stripes turned off"
    [[ "$(row 41)" == *"[ ]"*"[√]"* ]] || fail "only the lines ticked: $(row 41)"
    click 36 41
    wait_for ! "│--│---------------│" "boundary lines gone"
    [[ "$(row 41)" == *"[ ]"*"[ ]"* ]] || fail "neither choice ticked: $(row 41)"
    click 70 43
    wait_for ! "Home Record" "back at the main menu"
    [[ "$(row 13)" == *"Pitchkeeper"* ]] || fail "exit button after the table: $(row 13)"
    click 72 12
    check_ended 0 "Exit after the league table"
    [[ "$(settings_byte 2)$(settings_byte 3)" == "00" ]] && pass "lines and stripes kept off" ||
        fail "settings bytes 2 and 3: $(settings_byte 2) $(settings_byte 3)"
fi

echo "== the league table printed to LPT1; a printer fault shows the Information box once"
lpt1="$work/league/LPT1"
# The printed lines as UTF-8, CR LF line ends taken off.
printed() { iconv -f CP437 -t UTF-8 "$lpt1" | tr -d '\r'; }
wait_printed() {
    for _ in $(seq 100); do
        [[ -s "$lpt1" ]] && [[ "$(tail -c 4 "$lpt1" | od -An -tx1 | tr -d ' ')" == "0d0a0d0a" ]] &&
            return 0
        sleep 0.1
    done
    return 1
}
if start; then
    click 15 1
    wait_for "View league table" "League menu opens"
    click 10 4
    wait_for "│Ps│     Team      │ P│ W  D  L  F  A│" "league table shown"
    click 38 46
    if wait_printed; then
        pass "the table reached LPT1, ending in an empty line"
        [[ "$(printed | sed -n 3p)" == "│Ps│     Team      │ P│ W  D  L  F  A│ W  D  L  F  A│ W  D  L  F  A│ Gd Pts│" ]] &&
            pass "printed heading in code page 437" || fail "printed heading: $(printed | sed -n 3p)"
        [[ "$(printed | grep -c -- '^│--│---------------│')" == "1" ]] && pass "one dividing line printed" ||
            fail "dividing lines printed: $(printed | grep -c -- '^│--│')"
        [[ "$(grep -c $'\r$' "$lpt1")" == "$(wc -l < "$lpt1")" ]] && pass "every line ends in CR LF" ||
            fail "lines without CR LF in LPT1"
    else
        fail "nothing printed to LPT1"
    fi
    rm -f "$lpt1"
    ln -s /dev/full "$lpt1"
    click 38 46
    wait_for "The Printer is not Responding." "the Information box on a full printer"
    click 40 26
    wait_for ! "The Printer is not Responding." "the box closes on Continue"
    wait_for "│Ps│     Team      │ P│ W  D  L  F  A│" "the league table is back"
    rm -f "$lpt1"
    click 38 46
    wait_printed && pass "printed again once the printer is ready" || fail "nothing printed after the fault"
    screen | grep -qF "not Responding" && fail "a box after a good print" || pass "no box after a good print"
    click 70 43
    wait_for ! "Home Record" "back at the main menu"
    click 72 12
    check_ended 0 "Exit after printing"
fi

echo "== results entered for a date, the table after them, both fixture lists"
# The league table row of a team, and its games played and points from it.
table_row() { screen | grep -F "│$1" | head -1; }
played_of() { awk -F'│' '{print $4 + 0}' <<<"$1"; }
points_of() { awk -F'│' '{n = split($8, a, " "); print a[n] + 0}' <<<"$1"; }
open_table() {
    click 15 1
    wait_for "View league table" "League menu opens" || return 1
    click 10 4
    wait_for "│Ps│     Team      │ P│" "league table shown"
}
leave_table() {
    click 70 43
    wait_for ! "Home Record" "back from the league table"
}
# Opens a list from the Fixtures menu (item row 6 postponed, 7 unplayed) and checks its page,
# or the box that says there is none in the months without such fixtures.
open_list() {
    local item="$1" title="$2" empty="$3"  # $4: a text the page must hold
    click 5 1
    wait_for "View postponed fixtures" "Fixtures menu opens" || return 1
    click 10 "$item"
    if ((empty)); then
        wait_for "There are no such fixtures." "$title: none this month" || return 1
        click 40 26
        wait_for ! "There are no such fixtures." "the box closes"
    else
        wait_for "$title - Page 1/" "$title shown" || return 1
        local entry='│[A-Z][a-z]{2} [ 1-3][0-9] [A-Z][a-z]{2}║'
        [[ "$(row 11)" =~ $entry ]] || fail "$title: first entry row $(row 11)"
        [[ -z "${4:-}" ]] || { screen | grep -qF -- "$4" && pass "$title: $4" || fail "$title lacks $4"; }
        click 65 42
        wait_for ! "$title - Page" "back from $title"
    fi
}
if start; then
    open_table
    before="$(table_row "Ashbury Town")"
    leave_table
    click 5 1
    wait_for "View fixtures for a date" "Fixtures menu opens"
    click 10 5
    wait_for "Fixtures for Saturday, 19 Dec 2026" "the date in view shown"
    [[ "$(row 11)" == *"│Ashbury Town   │  -  │Brackenford    │"* ]] ||
        fail "first match of the date: $(row 11)"
    declare -a homes=()
    for r in $(seq 11 20); do homes+=("$(row "$r" | awk -F'│' '{sub(/ +$/, "", $2); print $2}')"); done
    [[ -n "${homes[9]}" ]] || fail "ten matches on the date"
    click 65 26
    # One box per unplayed match: 2-1, then postponed, then Escape for the other eight. Each
    # key waits for its own box, so that each box is seen to open (typing ahead is tested apart).
    keys=(2 p Escape Escape Escape Escape Escape Escape Escape Escape)
    for k in $(seq 0 9); do
        wait_for "${homes[$k]} ▄  -" "box for ${homes[$k]}" || break
        if [[ "${keys[$k]}" == 2 ]]; then tm send-keys -t e2e 2 1; else tm send-keys -t e2e "${keys[$k]}"; fi
    done
    wait_for ! "Enter the Match Result" "every box closed"
    [[ "$(row 11)" == *"│Ashbury Town   │ 2-1 │Brackenford    │"* ]] && pass "the new score shown" ||
        fail "after entry: $(row 11)"
    [[ "$(row 12)" == *"│ P-P │"* && "$(row 13)" == *"│  -  │"* ]] && pass "postponed, then skipped" ||
        fail "after entry: $(row 12) / $(row 13)"
    click 65 42
    wait_for ! "Fixtures for Saturday" "back at the main menu"
    open_table
    after="$(table_row "Ashbury Town")"
    (( $(played_of "$after") == $(played_of "$before") + 1 &&
       $(points_of "$after") == $(points_of "$before") + 3 )) &&
        pass "table: Ashbury Town one more game, three more points" ||
        fail "Ashbury Town before: $before after: $after"
    leave_table
    month="$(date +%m)"
    open_list 6 "Postponed fixtures" "$([[ $month == 07 ]] && echo 1 || echo 0)" \
        "║Dunmore Rovers │ P-P │Thornbury Wdrs │"
    open_list 7 "Unplayed fixtures" "$([[ $month == 06 || $month == 07 ]] && echo 1 || echo 0)"
    click 72 12
    check_ended 0 "Exit after entering results"
    rewritten LeagTabl.PRM Scores.PRM
    cmp -s "$sample/Scores.PRM" "$work/league/Scores.PRM" && fail "Scores.PRM unchanged" ||
        pass "Scores.PRM holds the new results"
fi

# CPU ticks (user + system) the program has used so far.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

echo "== a key typed while the main menu waits for a click does not make it spin"
if start; then
    pid="$(program_pid)"
    read_before="$(bytes_read "$pid")"
    tm send-keys -t e2e x
    wait_idle "$pid" "$read_before" && pass "with a key unread the program sleeps in its wait"
    before="$(cpu_ticks "$pid")"
    sleep 1  # the span measured, not a wait for the program
    after="$(cpu_ticks "$pid")"
    # A spinning wait would use about a hundred ticks in that second.
    (( after - before < 20 )) && pass "waiting with a key unread uses no CPU" ||
        fail "waiting with a key unread used $((after - before)) ticks in one second"
    click 72 12
    check_ended 0 "Exit after a stray key"
fi

echo "== SIGTERM ends the program as Exit does"
if start; then
    kill -TERM "$(program_pid)"
    check_ended 0 "SIGTERM"
    rewritten LeagTabl.PRM Scores.PRM Settings.REC
    same_as_sample LeagTabl.PRM Scores.PRM
fi

echo "== Ctrl-C ends the program as Exit does"
if start; then
    tm send-keys -t e2e C-c
    check_ended 0 "Ctrl-C"
    rewritten LeagTabl.PRM Scores.PRM Settings.REC
fi

# What the program writes to the terminal from now on, raw, into a file.
record_output() { tm pipe-pane -t e2e -o "cat >> '$1'"; }
stop_recording() { tm pipe-pane -t e2e; }
resize_request() { printf '\033[8;%d;%dt' "$1" "$2"; }

echo "== the terminal's size is given back only when it changed"
# tmux ignores the request for 80 x 50, so the pane is resized here as a terminal that obeys
# it would have been; the request to give the old size back still shows in the output.
if start; then
    record_output "$work/same-size"
    click 72 12
    check_ended 0 "Exit at the same size"
    stop_recording
    grep -qF "$(printf '\033[8;')" "$work/same-size" && fail "a size request sent at the same size" ||
        pass "no size request when the size is unchanged"
fi
if start; then
    record_output "$work/resized"
    pid="$(program_pid)" writes="$(writes_made "$(program_pid)")"
    tm resize-window -t e2e -x 90 -y 55
    wait_drawn "$pid" "$writes"  # the new size taken in
    click 72 12
    check_ended 0 "Exit after a resize"
    stop_recording
    grep -qF "$(resize_request 50 80)" "$work/resized" && pass "old size of 80 x 50 asked for" ||
        fail "no request for the old size of 80 x 50 at exit"
    tm resize-window -t e2e -x 80 -y 50
fi
if start; then
    record_output "$work/crashed"
    pid="$(program_pid)" writes="$(writes_made "$(program_pid)")"
    tm resize-window -t e2e -x 90 -y 55
    wait_drawn "$pid" "$writes"
    kill -SEGV "$(program_pid)"
    check_ended 139 "a crash after a resize"  # 128 + SIGSEGV, as the shell reports it
    stop_recording
    grep -qF "$(resize_request 50 80)" "$work/crashed" && pass "crash: old size asked for" ||
        fail "crash: no request for the old size of 80 x 50"
    tm resize-window -t e2e -x 80 -y 50
fi

# A second copy started on the same leagues is refused before its screen opens, with a
# sentence saying why and status 5; the first copy goes on and saves as usual.
second_copy_refused() {
    local second_status="$work/second-status" got=none
    rm -f "$second_status"
    tm new-session -d -x 80 -y 50 -s e2e-second -c "$work/league" \
        "sh -c '\"$prog\"; echo \$? > \"$second_status\"; exec sleep 600'"
    for _ in $(seq 100); do
        [[ -s "$second_status" ]] && { got="$(cat "$second_status")"; break; }
        sleep 0.1
    done
    [[ "$got" == "5" ]] && pass "second copy: exit status 5" ||
        fail "second copy: exit status $got, expected 5"
    tm capture-pane -p -t e2e-second |
        grep -qF "Pitchkeeper is already running on the leagues in this directory." &&
        pass "second copy says the leagues are in use" || fail "second copy: no message"
    tm kill-session -t e2e-second
    screen | grep -qF "Exit" && pass "first copy still on its main menu" ||
        fail "first copy lost its screen"
    click 72 12
    check_ended 0 "Exit of the first copy after the refusal"
    rewritten LeagTabl.PRM Scores.PRM Settings.REC
    same_as_sample LeagTabl.PRM Scores.PRM
}

echo "== a second copy in the same directory is refused"
if start; then
    second_copy_refused
fi

# The command line and the messages of a run that cannot start, outside tmux: none of these
# may leave a file behind in the directory they run in.
check_command_line() {
    local empty="$work/empty" out="$work/cli.out" err="$work/cli.err" status
    rm -rf "$empty"
    mkdir "$empty"
    cli_left_empty() { [[ -z "$(ls -A "$empty")" ]] && pass "$1: no file made" || fail "$1: files made: $(ls -A "$empty")"; }

    echo "== without a usable terminal type: both lines, status 0, no bell byte in the pipe"
    local type expected
    for type in nosuchterm ""; do
        if [[ -n "$type" ]]; then
            expected="$(printf 'Mouse driver not installed\nTerminal type "%s" has no terminfo entry.\n.' "$type")"
            (cd "$empty" && TERM="$type" "$prog" </dev/null | cat >"$out"; echo "${PIPESTATUS[0]}" >"$status_file.cli")
        else
            expected="$(printf 'Mouse driver not installed\nTERM is not set.\n.')"
            (cd "$empty" && env -u TERM "$prog" </dev/null | cat >"$out"; echo "${PIPESTATUS[0]}" >"$status_file.cli")
        fi
        status="$(cat "$status_file.cli")"
        [[ "$status" == 0 ]] && pass "TERM='$type': exit status 0" || fail "TERM='$type': exit status $status"
        [[ "$(cat "$out"; echo .)" == "$expected" ]] && pass "TERM='$type': the two lines and nothing else" ||
            fail "TERM='$type': output was: $(od -c "$out")"
        cli_left_empty "TERM='$type'"
    done

    echo "== --help and --version"
    local option
    for option in --help --version; do
        status=0
        (cd "$empty" && "$prog" "$option" >"$out" 2>"$err") || status=$?
        [[ "$status" == 0 ]] && pass "$option: exit status 0" || fail "$option: exit status $status"
        [[ -s "$out" && ! -s "$err" ]] && pass "$option: printed on the standard output" ||
            fail "$option: output '$(cat "$out")', errors '$(cat "$err")'"
        cli_left_empty "$option"
    done
    grep -qE '^Pitchkeeper [0-9]+\.[0-9]+$' "$out" && pass "version line: $(cat "$out")" ||
        fail "version line: $(cat "$out")"

    echo "== a bad command line"
    local args
    for args in "--bogus" "one two" "$empty/missing"; do
        status=0
        # shellcheck disable=SC2086  # split on purpose: "one two" is two arguments
        (cd "$empty" && "$prog" $args >"$out" 2>"$err") || status=$?
        if [[ "$args" == */missing ]]; then
            [[ "$status" == 66 ]] && pass "missing directory: status 66" || fail "missing directory: status $status"
            grep -qF "is not a directory" "$err" && pass "missing directory: said so" || fail "missing directory: '$(cat "$err")'"
        else
            [[ "$status" == 64 ]] && pass "'$args': status 64" || fail "'$args': status $status"
            grep -qF "Usage: pitchkeeper" "$err" && pass "'$args': usage on the error output" ||
                fail "'$args': errors '$(cat "$err")'"
        fi
        [[ ! -s "$out" ]] || fail "'$args': wrote to the standard output: $(cat "$out")"
        cli_left_empty "'$args'"
    done

    echo "== pitchkeeper DIR runs on the leagues in DIR"
    rm -rf "$work/league" "$status_file"
    mkdir "$work/league"
    cp "$sample"/* "$work/league/"
    touch -d '2000-01-01 00:00' "$work/league"/*
    tm respawn-pane -k -t e2e -c "$empty" \
        "sh -c '\"$prog\" \"$work/league\"; echo \$? > \"$status_file\"; echo back in the shell; exec sleep 600'"
    wait_for "Version 1.2" "About box shown when started on DIR" || return 1
    click 40 33
    wait_for "Exit" "main menu" || return 1
    click 72 12
    check_ended 0 "Exit from a run on DIR"
    rewritten LeagTabl.PRM Scores.PRM Settings.REC
    same_as_sample LeagTabl.PRM Scores.PRM
    cli_left_empty "a run on DIR from another directory"
}
check_command_line

# The SGR state tmux holds for each cell that follows it, in short: attribute numbers
# (0 reset, 1 bold, 5 blink, 7 reverse), then fg.. and bg.. for the colours (256-colour
# numbers, or 0..7 for the eight, "-" for the terminal's default).
sgr_words() {
    local seq p words=() params i
    while read -r seq; do
        seq="${seq#*[}"
        IFS=';' read -ra params <<<"${seq%m}"
        for ((i = 0; i < ${#params[@]}; i++)); do
            p="${params[i]:-0}"
            if [[ "$p" == 38 || "$p" == 48 ]]; then
                words+=("$([[ $p == 38 ]] && echo fg || echo bg)${params[i + 2]}")
                i=$((i + 2))
            elif ((p >= 30 && p <= 37)); then words+=("fg$((p - 30))")
            elif ((p >= 40 && p <= 47)); then words+=("bg$((p - 40))")
            elif ((p == 39)); then words+=("fg-")
            elif ((p == 49)); then words+=("bg-")
            else words+=("$p"); fi
        done
    done < <(grep -o $'\033\\[[0-9;]*m' <<<"$1" || true)
    echo "${words[*]}"
}

# Blinking cells: attribute 0x8D is blinking light magenta on black, 0x9E blinking yellow on
# blue; the blink bit never shows as a bright background, and a terminal that cannot blink
# shows the colours steady with no other attribute in their place.
check_blinking_cells() {
    local type expected line before_b b_to_s s_to_y got
    # TERM, then the words before "B" (0x8D), "S" (0x0D) and "Y" (0x9E).
    local cases=(
        "tmux-256color|5 fg207 bg16|0 fg207 bg16|5 fg227 bg19"
        "screen|1 5 fg5 bg0|0 1 fg5 bg0|5 fg3 bg4"
        "vt100|1 5|0 1 fg- bg-|5"
        "xterm-mono|1||"
    )
    for expected in "${cases[@]}"; do
        type="${expected%%|*}"
        infocmp "$type" >/dev/null 2>&1 || { echo "skip: no terminfo entry for $type"; continue; }
        tm respawn-pane -k -t e2e "TERM=$type '$cell_probe'; exec sleep 600"
        wait_for "drawn" "$type: cells drawn" || continue
        line="$(tm capture-pane -e -p -t e2e | head -1)"
        before_b="${line%%B*}"
        b_to_s="${line#*B}"; b_to_s="${b_to_s%%S*}"
        s_to_y="${line#*S}"; s_to_y="${s_to_y%%Y*}"
        got="$type|$(sgr_words "$before_b")|$(sgr_words "$b_to_s")|$(sgr_words "$s_to_y")"
        [[ "$got" == "$expected" ]] && pass "$type: blinking cells as $got" ||
            fail "$type: cells $got, expected $expected"
        tm send-keys -t e2e x
    done
}
if [[ -n "$cell_probe" ]]; then
    echo "== blinking colours on 256, 8 and no colours, with and without blink"
    check_blinking_cells
fi

# Runs the program in DIR, through the About box to the main menu.
start_in() {
    rm -f "$status_file"
    tm respawn-pane -k -t e2e -c "$1" \
        "sh -c '\"$prog\"; echo \$? > \"$status_file\"; echo back in the shell; exec sleep 600'"
    wait_for "Version 1.2" "About box shown" || return 1
    click 40 33
    wait_for "Exit" "Continue leads to the main menu"
}

# From the main menu: the league table, where TEXT must show (WHAT), back to the menu and
# Exit, which must end the program cleanly (HOW).
table_then_exit() {
    local text="$1" what="$2" how="$3"
    click 15 1
    wait_for "View league table" "League menu opens"
    click 10 4
    wait_for "$text" "$what"
    click 70 43
    wait_for ! "Home Record" "back at the main menu"
    click 72 12
    check_ended 0 "$how"
}

made_league_opens() {
    local dir="$work/made" teams="$work/teams.txt" status
    rm -rf "$dir"
    mkdir "$dir"
    printf 'Ashby\nBrook\nCrane\nDale\n' >"$teams"
    "$league_tool" --dir "$dir" new --league NEW --name "Brand New League" \
        --first-day 2026-08-08 --relegation 1 "$teams" >/dev/null &&
        pass "new made a league" || { fail "new failed"; return 1; }
    start_in "$dir" || return 1
    wait_for "Brand New League, Season 2026-27" "the title line names the new league"
    printf '2026-08-15,Ashby,Dale,2,1\n' >"$work/results.csv"
    status=0
    "$league_tool" --dir "$dir" import "$work/results.csv" >/dev/null 2>&1 || status=$?
    [[ $status == 75 ]] && pass "the tool refuses while the program runs" ||
        fail "import while the program runs: status $status"
    table_then_exit "│ 1│Ashby          │ 0│" "the new league's table shown" \
        "Exit from the new league"
    "$league_tool" --dir "$dir" import "$work/results.csv" >/dev/null &&
        pass "import once the program has ended" || fail "import after the program"
    "$league_tool" --dir "$dir" check >/dev/null && pass "check agrees" || fail "check"
    start_in "$dir" || return 1
    table_then_exit "│ 1│Ashby          │ 1│ 1  0  0  2  1│" "the imported result in the table" \
        "Exit after the import"
}
if [[ -n "$league_tool" ]]; then
    echo "== a league made by pitchkeeper-league opens, and takes imported results"
    made_league_opens
fi

# The played match of made_league_opens moved by the tool to a day in October, where no
# other match is: the date screen reaches it through Choose Date and shows its result.
rearranged_match_shows() {
    local dir="$work/made"
    "$league_tool" --dir "$dir" reschedule ashby DALE 2026-10-07 >/dev/null &&
        pass "reschedule moved the match" || { fail "reschedule failed"; return 1; }
    start_in "$dir" || return 1
    click 5 1
    wait_for "View fixtures for a date" "Fixtures menu opens"
    click 5 5
    wait_for "Fixtures for " "the date screen shown"
    click 65 14
    wait_for "Nov" "the month menu"
    click 61 15
    wait_for " 7 Oct" "October's one match date offered"
    click 61 13
    wait_for "Fixtures for Wednesday, 7 Oct 2026" "the new date shown"
    wait_for "│Ashby          │ 2-1 │Dale           │" "the moved match there with its result"
    click 65 42
    wait_for ! "Fixtures for" "back at the main menu"
    click 72 12
    check_ended 0 "Exit after the rearranged match"
}
if [[ -n "$league_tool" ]]; then
    echo "== a match moved by pitchkeeper-league reschedule shows on its new date"
    rearranged_match_shows
fi

# The same league rolled over to its next season: the program opens the archived season
# with its result, and the league itself as the new, empty season.
archived_season_opens() {
    local dir="$work/made"
    "$league_tool" --dir "$dir" new-season --force >/dev/null &&
        pass "new-season rolled the league over" || { fail "new-season failed"; return 1; }
    start_in "$dir/archive/NEW-2026" || return 1
    wait_for "Brand New League, Season 2026-27" "the archive opens on the finished season"
    table_then_exit "│ 1│Ashby          │ 1│ 1  0  0  2  1│" "the archived table holds the result" \
        "Exit from the archive"
    start_in "$dir" || return 1
    wait_for "Brand New League, Season 2027-28" "the league itself is next season's"
    click 72 12
    check_ended 0 "Exit from the new season"
}
if [[ -n "$league_tool" ]]; then
    echo "== a season rolled over by pitchkeeper-league new-season, its archive opened"
    archived_season_opens
fi

# The look tmux holds for the cell where `text` first stands on a screen row: the SGR
# sequences before it folded into "fg<n> bg<n>" (256-colour numbers, or 0..15 for the
# sixteen, "-" for the terminal's default) and then "bold", "blink", "reverse" where set.
# One row is captured on its own, so that its first cell gets all its attributes.
cell_look() {
    local line seq p params i fg=- bg=- bold=0 blink=0 reverse=0
    line="$(tm capture-pane -e -p -t e2e -S $(($1 - 1)) -E $(($1 - 1)))"
    [[ "$line" == *"$2"* ]] || { echo "no '$2' on row $1"; return; }
    while read -r seq; do
        seq="${seq#*[}"
        IFS=';' read -ra params <<<"${seq%m}"
        ((${#params[@]} > 0)) || params=(0)
        for ((i = 0; i < ${#params[@]}; i++)); do
            p="${params[i]:-0}"
            case "$p" in
                0) fg=- bg=- bold=0 blink=0 reverse=0 ;;
                1) bold=1 ;;
                5) blink=1 ;;
                7) reverse=1 ;;
                22) bold=0 ;;
                25) blink=0 ;;
                27) reverse=0 ;;
                38) fg="${params[i + 2]}" i=$((i + 2)) ;;
                48) bg="${params[i + 2]}" i=$((i + 2)) ;;
                39) fg=- ;;
                49) bg=- ;;
                3[0-7]) fg=$((p - 30)) ;;
                4[0-7]) bg=$((p - 40)) ;;
                9[0-7]) fg=$((p - 90 + 8)) ;;
                10[0-7]) bg=$((p - 100 + 8)) ;;
            esac
        done
    done < <(grep -o $'\033\\[[0-9;]*m' <<<"${line%%"$2"*}" || true)
    echo "fg$fg bg$bg$( ((bold)) && echo " bold")$( ((blink)) && echo " blink")$( ((reverse)) && echo " reverse")"
}

# A terminal type with sixteen colours: the system's xterm-16color, else the same made here
# from xterm (colours 8..15 as SGR 90..97 and 100..107). Prints the env prefix for start.
sixteen_colour_type() {
    if infocmp xterm-16color >/dev/null 2>&1; then
        echo "env TERM=xterm-16color "
        return
    fi
    mkdir -p "$work/terminfo"
    printf '%s\n' 'xterm-16color|xterm with sixteen colours,' '	colors#16, pairs#256,' \
        '	setab=\E[%?%p1%{8}%<%t%p1%{40}%+%e%p1%{92}%+%;%dm,' \
        '	setaf=\E[%?%p1%{8}%<%t%p1%{30}%+%e%p1%{82}%+%;%dm,' '	use=xterm,' >"$work/16color.src"
    tic -x -o "$work/terminfo" "$work/16color.src" >/dev/null 2>&1 &&
        echo "env TERM=xterm-16color TERMINFO=$work/terminfo "
}

# The CGA colours the screens use, as each kind of terminal shows them: the entry of the
# fixed xterm 256-colour palette nearest the CGA colour (blue #0000AA is #0000AF, 19), and
# the ANSI number among sixteen or eight (where blue is 4 and red 1); among eight, light
# magenta is magenta drawn bold.
# shellcheck disable=SC2034  # read through the name reference in looks
declare -A cga_256=([black]=16 [blue]=19 [green]=34 [lightgrey]=248 [lightmagenta]=207)
# shellcheck disable=SC2034  # read through the name reference in looks
declare -A cga_16=([black]=0 [blue]=4 [green]=2 [lightgrey]=7 [lightmagenta]=13)
# shellcheck disable=SC2034  # read through the name reference in looks
declare -A cga_8=([black]=0 [blue]=4 [green]=2 [lightgrey]=7 [lightmagenta]=5)

# looks PALETTE WHAT ROW TEXT TEXT-COLOUR BACKGROUND [blink]: the cell where TEXT stands on
# ROW shows those colours as that palette gives them.
looks() {
    local palette="$1" what="$2" row="$3" text="$4" fg="$5" bg="$6" blink="${7:-}"
    local -n table="cga_$palette"
    local expected="fg${table[$fg]} bg${table[$bg]}" got
    [[ "$palette" == 8 && "$fg" == lightmagenta ]] && expected+=" bold"  # the one bright colour
    expected+="${blink:+ $blink}"
    got="$(cell_look "$row" "$text")"
    [[ "$got" == "$expected" ]] && pass "$palette colours: $what is $fg on $bg${blink:+, $blink} ($got)" ||
        fail "$palette colours: $what shows '$got', expected '$expected' ($fg on $bg${blink:+, $blink})"
}

# The work area, a button, a menu's highlighted and plain items and the blinking mark of a
# team with points deducted (Pendlebury in the sample), read back from tmux as the user
# sees them, on terminals of 256, 16 and 8 colours.
check_screen_colours() {
    local palette env_prefix
    for palette in 256 16 8; do
        env_prefix=""
        case "$palette" in
            256) infocmp tmux-256color >/dev/null 2>&1 && env_prefix="env TERM=tmux-256color " ;;
            16) env_prefix="$(sixteen_colour_type)" ;;
            8) infocmp screen >/dev/null 2>&1 && env_prefix="env TERM=screen " ;;
        esac
        [[ -n "$env_prefix" ]] || { echo "skip: no terminal type of $palette colours"; continue; }
        echo "== the screens' colours on $palette colours: ${env_prefix#env }"
        start "$env_prefix" || continue
        click 15 1
        wait_for "View league table" "$palette colours: League menu open" || continue
        # The pointer over the first item, no button held: the item is highlighted.
        pid="$(program_pid)" read_before="$(bytes_read "$(program_pid)")"
        seen="$(tm capture-pane -e -p -t e2e)"
        # shellcheck disable=SC2046  # one argument per byte
        tm send-keys -t e2e -H $(printf '\033[<35;10;4M' | od -An -tx1)
        wait_idle "$pid" "$read_before"
        # Drawn; tmux may still be taking it in.
        for _ in $(seq 100); do [[ "$(tm capture-pane -e -p -t e2e)" != "$seen" ]] && break; sleep 0.1; done
        looks "$palette" "the menu's frame" 4 "│" black lightgrey
        looks "$palette" "the highlighted item" 4 "View league table" black green
        looks "$palette" "a plain item" 6 "Deduct league points" black lightgrey
        click 10 4
        wait_for "│Ps│     Team      │" "$palette colours: league table shown" || continue
        looks "$palette" "the work area" 45 "Stripe Colour" lightgrey blue
        looks "$palette" "a button" 40 "Alternate" black green
        looks "$palette" "the deduction mark" 24 " *" lightmagenta black blink
        looks "$palette" "the team after the mark" 24 "Pendlebury" lightgrey black
        click 70 43
        wait_for ! "Home Record" "$palette colours: back at the main menu"
        click 72 12
        check_ended 0 "Exit on $palette colours"
    done
}
check_screen_colours

echo "== closing the terminal keeps the results"
if start; then
    pid="$(program_pid)"
    tm kill-pane -t e2e  # the pty goes away: SIGHUP, then EIO on every write
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
        fail "program still running after its terminal closed"
        kill -KILL "$pid"
    else
        pass "program ended after its terminal closed"
    fi
    rewritten LeagTabl.PRM Scores.PRM Settings.REC
    same_as_sample LeagTabl.PRM Scores.PRM
fi

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all terminal checks passed"
