#!/usr/bin/env bash
# Terminal goldens: what a real terminal shows of the main screen, the league table and the
# score box, on a 256-colour and an 8-colour terminal type, and the message of a terminal
# too small, read back from tmux with its colours (capture-pane -e) and compared with the
# files under tests/golden/terminal/. They confirm that the terminal shows what the video
# memory holds; PK_UPDATE_GOLDENS=1 rewrites them instead.
#
# Usage: terminal_golden_test.sh PATH-TO-PITCHKEEPER SOURCE-DIR [DATE]
#   With DATE (YYYY-MM-DD) the program runs with that date as today (scripts/on_day.sh), so
#   that the goldens are seen to hold on a date whose text is longer or shorter than today's.
set -euo pipefail

prog="$(realpath "$1")"
source_dir="$(realpath "$2")"
sample="$source_dir/data/sample"
fake_day="${3:-}"
goldens="$source_dir/tests/golden/terminal"

# shellcheck source=e2e_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
e2e_begin golden golden
e2e_need "$prog"

# The pane as tmux holds it, with its colour codes. Escape is shown as "\e" so that a diff
# reads well. The status line's date is today's, written right-aligned in the field after the
# program's name, so its length moves the field's blanks: the whole field, blanks and date,
# is shown as " TODAY" with its colour codes, and checked on its own by check_status_line.
capture() {
    tm capture-pane -e -p -t "$e2e_pane" | sed -e 's/\x1b/\\e/g' \
        -e '50s/^\(.*P i t c h k e e p e r\) *\(\(\\e\[[0-9;]*m\)*\)[A-Z][a-z]*day, [0-9]\{1,2\} [A-Z][a-z][a-z] [0-9]\{4\}/\1 \2TODAY/'
}

# Today as the status line writes it: the day the program was given, or the real one.
today_text() {
    if [[ -n "$fake_day" ]]; then LC_ALL=C date -d "$fake_day" '+%A, %-d %b %Y'
    else LC_ALL=C date '+%A, %-d %b %Y'; fi
}

# The status line's text: the program's name, then today's date ending in column 79 (the
# program writes a right-aligned text one short of the edge, as on the title line). The
# date is read before the program starts and after the capture, and either will do, so that
# a run across midnight passes.
check_status_line() {
    local name="$1" shown
    shown="$(tm capture-pane -p -t "$e2e_pane" | sed -n 50p)"
    local today
    for today in "$date_before" "$(today_text)"; do
        if [[ "$shown" == " P i t c h k e e p e r"*" $today" && ${#shown} -eq 79 ]]; then
            pass "$name: the status line shows $today in its last columns"
            return 0
        fi
    done
    fail "$name: the status line is '$shown', not today's date ($date_before) in its last columns"
}

# compare NAME: the pane against tests/golden/terminal/NAME.txt.
compare() {
    local name="$1" file="$goldens/$1.txt"
    # A frame can reach tmux in several writes: take the pane once two readings agree.
    capture >"$work/$name.txt"
    for _ in $(seq 20); do
        sleep 0.1
        capture >"$work/$name.again"
        cmp -s "$work/$name.txt" "$work/$name.again" && break
        mv "$work/$name.again" "$work/$name.txt"
    done
    [[ "$name" == too_small ]] || check_status_line "$name"
    if [[ "${PK_UPDATE_GOLDENS:-}" == 1 ]]; then
        mkdir -p "$goldens"
        cmp -s "$work/$name.txt" "$file" || { cp "$work/$name.txt" "$file"; echo "golden written: $file"; }
        pass "$name"
    elif [[ ! -f "$file" ]]; then
        fail "$name: no golden $file; write it with PK_UPDATE_GOLDENS=1, then review it"
    elif diff -u "$file" "$work/$name.txt" >"$work/$name.diff"; then
        pass "$name"
    else
        fail "$name differs from $file:"
        cat "$work/$name.diff" >&2
    fi
}

# Starts the program on a fresh copy of the sample in the pane, under terminal type $1.
start() {
    local league="$work/league.$e2e_pane.$1"
    date_before="$(today_text)"
    mkdir "$league"
    cp "$sample"/* "$league/"
    local clock=""
    [[ -n "$fake_day" ]] && clock="bash '$source_dir/scripts/on_day.sh' '$fake_day 12:00:00'"
    tm respawn-pane -k -t "$e2e_pane" -c "$league" "env TERM=$1 $clock '$prog'; exec sleep 600"
}

# Ends the program in the pane and waits until it has written its files and gone, so that
# nothing writes into the work folder while it is removed.
stop() {
    local pid
    pid="$(pgrep -P "$(tm display -p -t "$e2e_pane" '#{pane_pid}')" -x pitchkeeper || true)"
    tm respawn-pane -k -t "$e2e_pane" "sleep 600"
    [[ -z "$pid" ]] && return 0
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
    fail "the program in pane $e2e_pane did not end"
}

tm new-session -d -x 80 -y 50 -s golden "sleep 600"
tm new-session -d -x 60 -y 20 -s small "sleep 600"
tm set -sg escape-time 10

# The three screens on terminal type $1, each compared with its golden.
screens_on() {
    local type="$1"
    start "$type"
    wait_for "Version 1.2" "$type: About box shown" || return 0
    click 40 33
    wait_for "Exit" "$type: main screen shown" || return 0
    wait_for ! "Version 1.2" "$type: About box gone"
    compare "main_screen.$type"
    click 15 1
    wait_for "View league table" "$type: League menu open" || return 0
    click 10 4
    wait_for "Stripe Colour" "$type: league table shown" || return 0
    compare "table.$type"
    click 70 43
    wait_for ! "Stripe Colour" "$type: back at the main screen" || return 0
    click 5 1
    wait_for "View fixtures for a date" "$type: Fixtures menu open" || return 0
    click 10 5
    wait_for "Fixtures for Saturday" "$type: date screen shown" || return 0
    click 63 26
    wait_for "Enter the Match Result" "$type: score box shown" || return 0
    compare "score_box.$type"
}

e2e_pane=golden
for type in tmux-256color screen; do
    infocmp "$type" >/dev/null 2>&1 || { echo "skip: no terminal type $type"; continue; }
    echo "== $type"
    screens_on "$type"
    stop
done

echo "== a terminal too small"
e2e_pane=small
start xterm-256color
wait_for "Please make it larger." "too small: the message shown" && compare "too_small"
stop

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all terminal goldens match"
