#!/usr/bin/env bash
# End to end: each screen change of the real program reaches the terminal as one write(2),
# two only when the frame is larger than curses' output buffer. The program runs in a private
# tmux server at 80 x 50 on a copy of the sample; the writes and bytes of each step are read
# from its own /proc/PID/io (syscw, wchar), so nothing is preloaded or traced.
#
# Usage: frame_writes_test.sh PATH-TO-PITCHKEEPER SOURCE-DIR
set -uo pipefail  # no -e: a failed check is counted and the run goes on
export LC_ALL=C.UTF-8

prog="$(realpath "$1")"
source_dir="$(realpath "$2")"
sample="$source_dir/data/sample"

# shellcheck source=e2e_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
e2e_begin frame-writes e2e
e2e_need "$prog"

# ncurses sends a frame from a buffer of (2 + rows) x (6 + columns) bytes, flushed when full.
buffer_bytes=$(((2 + 50) * (6 + 80)))

e2e_sample_league
e2e_program_session xterm-256color
[[ -r "/proc/$pid/io" ]] || { echo "/proc/$pid/io cannot be read" >&2; exit 1; }

# "WRITES BYTES" so far: the write system calls of the process and the bytes they wrote.
io() { awk '$1 == "syscw:" { w = $2 } $1 == "wchar:" { b = $2 } END { print w, b }' "/proc/$pid/io"; }

# Waits until the process has taken in the input sent since it had read $1 bytes (when
# given) and waits for more: every frame that input led to has been written.
settle() { wait_idle "$pid" "$@"; }

# A click whose press and release reach the program in one read, as a quick click does: the
# press alone may move a highlight, which would be a frame of its own.
click() {
    local bytes
    bytes="$(printf '\033[<0;%d;%dM\033[<0;%d;%dm' "$1" "$2" "$1" "$2" | od -An -tx1)"
    # shellcheck disable=SC2086  # one argument per byte
    tm send-keys -t e2e -H $bytes
}

# The cell where TEXT first stands: "COLUMN ROW", counted from 1.
where() {
    local line n=0
    while IFS= read -r line; do
        n=$((n + 1))
        if [[ "$line" == *"$1"* ]]; then
            local before="${line%%"$1"*}"
            echo "$((${#before} + 1)) $n"
            return 0
        fi
    done < <(screen)
    return 1
}

# step TARGET [!] TEXT WHAT: a click on TARGET (a text on the screen, or "COLUMN ROW") that
# changes the screen to one showing (with "!", no longer showing) TEXT. The step must have
# sent something, in no more writes than its bytes fill buffers.
step() {
    local target="$1" w0 b0 w1 b1 writes bytes allowed
    shift
    [[ "$target" =~ ^[0-9]+\ [0-9]+$ ]] || target="$(where "$target")" ||
        { fail "'$1' is not on the screen"; return; }
    settle
    read -r w0 b0 <<<"$(io)"
    local input
    input="$(bytes_read "$pid")"
    # shellcheck disable=SC2086  # column and row
    click $target
    wait_for "$@" || return
    settle "$input"
    read -r w1 b1 <<<"$(io)"
    writes=$((w1 - w0)) bytes=$((b1 - b0))
    allowed=$(((bytes + buffer_bytes - 1) / buffer_bytes))
    ((allowed < 1)) && allowed=1
    if ((writes >= 1 && writes <= allowed)); then
        pass "${*: -1}: $writes write(2) for $bytes bytes"
    else
        fail "${*: -1}: $writes write(2) for $bytes bytes (at most $allowed)"
    fi
}

step "40 33" "Exit" "About box to the main screen"
step "24 1" "What's new" "Help menu opened"
step "17 1" ! "What's new" "Help menu closed"
step "16 1" "View league table" "League menu opened"
step "View league table" "Stripe Colour" "league table drawn"
step "Main Menu" ! "Stripe Colour" "back to the main screen"
step "5 1" "View fixtures for a date" "Fixtures menu opened"
step "View fixtures for a date" "Fixtures for" "fixtures for a date drawn"
step "65 18" "Fixtures for" "next match date drawn"
step "65 26" "Enter the Match Result" "score entry box opened, its cursor on"
for _ in $(seq 12); do  # Escape leaves each match of the date as it was
    before="$(screen)"
    grep -qF "Enter the Match Result" <<<"$before" || break
    input="$(bytes_read "$pid")"
    tm send-keys -t e2e Escape
    settle "$input"
    # The next match's box or none: the program has drawn it, tmux may still be taking it in.
    for _ in $(seq 100); do [[ "$(screen)" != "$before" ]] && break; sleep 0.1; done
done
wait_for ! "Enter the Match Result" "every score entry box closed"
step "Main Menu" ! "Fixtures for" "back to the main screen"

click 72 12
[[ "$(wait_status)" == 0 ]] && pass "Exit, status 0" || fail "Exit gave status '$(cat "$status_file" 2>/dev/null)'"

((failures == 0)) || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all frame write checks passed"
