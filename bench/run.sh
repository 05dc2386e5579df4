#!/usr/bin/env bash
# Measures the terminal back end of Pitchkeeper in a private tmux server at 80 x 50 and
# prints the figures. A measurement, not a test: nothing here passes or fails.
#   (a) CPU used while the main menu waits, over 10 s
#   (b) bytes written to the terminal up to the About box, and to open and close the Help
#       menu, beside the bytes of the cells that change
#   (c) time from start to the About box on screen, beside a minimal ncurses program
#
# Usage: bench/run.sh [PATH-TO-PITCHKEEPER]   (default build/pitchkeeper)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
prog="$(realpath "${1:-$root/build/pitchkeeper}")"
command -v tmux >/dev/null || { echo "tmux is needed" >&2; exit 1; }
command -v python3 >/dev/null || { echo "python3 is needed" >&2; exit 1; }

server="pk-bench-$$-$RANDOM"
work="$(mktemp -d)"
tm() { tmux -L "$server" -f /dev/null "$@"; }
# shellcheck source=../tests/e2e/tmux_mouse.sh
source "$root/tests/e2e/tmux_mouse.sh"
cleanup() {
    tm kill-server 2>/dev/null || true
    rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$server"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP  # runs the EXIT trap too

c++ -O2 -o "$work/minimal_ncurses" "$root/bench/minimal_ncurses.cpp" -lncursesw

tm new-session -d -x 80 -y 50 -s b "sleep 600"
tm set -sg escape-time 10
tm set -g default-terminal tmux-256color
tm set -g remain-on-exit on

now_ms() { date +%s%3N; }
screen() { tm capture-pane -p -t b 2>/dev/null || { echo "tmux session ended" >&2; exit 1; }; }
wait_text() {  # up to 10 s
    for _ in $(seq 2000); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.005
    done
    echo "timed out waiting for '$1'" >&2
    exit 1
}
wait_gone() {
    for _ in $(seq 2000); do
        screen | grep -qF -- "$1" || return 0
        sleep 0.005
    done
    echo "timed out waiting for '$1' to go" >&2
    exit 1
}
click() { tmux_click b "$1" "$2"; }
fresh_league() {
    rm -rf "$work/league"
    mkdir "$work/league"
    cp "$root"/data/sample/* "$work/league/"
}
# Output bytes so far, once the program has been quiet for 200 ms.
settled_size() {
    local last=-1 size
    while :; do
        sleep 0.2
        size=$(stat -c %s "$work/out.log")
        [[ "$size" == "$last" ]] && { echo "$size"; return; }
        last=$size
    done
}
# UTF-8 bytes of the cells whose character or colours differ between two captures made
# with capture-pane -e (text with the SGR sequences that set colours and attributes).
changed_cell_bytes() {
    python3 - "$1" "$2" <<'PY'
import re, sys

def apply(state, params):
    fg, bg, flags = state
    p = [int(x) if x else 0 for x in params.split(";")] if params else [0]
    i = 0
    while i < len(p):
        n = p[i]
        if n == 0:
            fg, bg, flags = None, None, frozenset()
        elif n in (38, 48) and i + 2 < len(p) and p[i + 1] == 5:
            if n == 38: fg = p[i + 2]
            else: bg = p[i + 2]
            i += 2
        elif 30 <= n <= 37: fg = n - 30
        elif 90 <= n <= 97: fg = n - 90 + 8
        elif n == 39: fg = None
        elif 40 <= n <= 47: bg = n - 40
        elif 100 <= n <= 107: bg = n - 100 + 8
        elif n == 49: bg = None
        elif n in (1, 2, 3, 4, 5, 7, 8, 9): flags = flags | {n}
        elif 21 <= n <= 29: flags = flags - {n - 20, 1 if n == 22 else n - 20}
        i += 1
    return (fg, bg, flags)

def cells(path):
    grid = {}
    state = (None, None, frozenset())
    for r, line in enumerate(open(path, encoding="utf-8").read().split("\n")[:50]):
        c = 0
        for token in re.findall(r"\x1b\[[0-9;]*m|.", line):
            if token.startswith("\x1b["):
                state = apply(state, token[2:-1])
                continue
            grid[(r, c)] = (token, state)
            c += 1
    return grid

a, b = cells(sys.argv[1]), cells(sys.argv[2])
blank = (" ", (None, None, frozenset()))
total = 0
for r in range(50):
    for c in range(80):
        x, y = a.get((r, c), blank), b.get((r, c), blank)
        if x != y:
            total += len(y[0].encode("utf-8"))
print(total)
PY
}

# --- (b) bytes, with the program started behind a pipe-pane logger --------------------
fresh_league
: > "$work/out.log"
tm respawn-pane -k -t b -c "$work/league" "sh -c 'sleep 0.5; \"$prog\"; echo status \$?; exec sleep 600'"
tm pipe-pane -t b -o "cat >> '$work/out.log'"
wait_text "Version 1.2"
bytes_about=$(settled_size)
printf '%.0s\n' $(seq 50) > "$work/blank.txt"
tm capture-pane -e -N -p -t b > "$work/about.txt"
cells_about=$(changed_cell_bytes "$work/blank.txt" "$work/about.txt")

click 40 33
wait_text "Exit"
wait_gone "Version 1.2"
before=$(settled_size)
tm capture-pane -e -N -p -t b > "$work/menu_closed.txt"
click 24 1
wait_text "What's new in this version"
after_open=$(settled_size)
tm capture-pane -e -N -p -t b > "$work/menu_open.txt"
click 17 1
wait_gone "What's new in this version"
after_close=$(settled_size)
tm capture-pane -e -N -p -t b > "$work/menu_closed2.txt"
cells_open=$(changed_cell_bytes "$work/menu_closed.txt" "$work/menu_open.txt")
cells_close=$(changed_cell_bytes "$work/menu_open.txt" "$work/menu_closed2.txt")

# --- (a) CPU while the main menu waits ----------------------------------------------------
pid=$(pgrep -P "$(tm display -p -t b '#{pane_pid}')" -x pitchkeeper || tm display -p -t b '#{pane_pid}')
cpu_ns() {
    if [[ -r /proc/$pid/schedstat ]]; then
        cut -d' ' -f1 "/proc/$pid/schedstat"
    else  # utime + stime in clock ticks
        awk -v hz="$(getconf CLK_TCK)" '{print ($14 + $15) * 1000000000 / hz}' "/proc/$pid/stat"
    fi
}
ticks_before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
ns_before=$(cpu_ns)
sleep 10
ns_after=$(cpu_ns)
ticks_after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
tm send-keys -t b C-c
sleep 0.3

# --- (c) time to the first screen ---------------------------------------------------------
time_to() {  # command, text: median of 5 starts, in ms
    local cmd="$1" text="$2" t0 samples=()
    for _ in 1 2 3 4 5; do
        fresh_league
        t0=$(now_ms)
        tm respawn-pane -k -t b -c "$work/league" "$cmd"
        wait_text "$text"
        samples+=($(( $(now_ms) - t0 )))
        tm send-keys -t b C-c
        sleep 0.2
    done
    printf '%s\n' "${samples[@]}" | sort -n | sed -n 3p
}
ms_prog=$(time_to "sh -c '\"$prog\"; exec sleep 600'" "Version 1.2")
ms_min=$(time_to "sh -c '\"$work/minimal_ncurses\"; exec sleep 600'" "Version 1.2")

python3 - "$ns_before" "$ns_after" "$ticks_before" "$ticks_after" <<'PY'
import sys
b, a, tb, ta = map(float, sys.argv[1:])
print(f"(a) CPU while the main menu waits 10 s: {(a - b) / 1e9 / 10 * 100:.4f} % of a core"
      f" ({(a - b) / 1e6:.2f} ms on CPU; utime+stime {int(ta - tb)} ticks)")
PY
ratio() { python3 -c "print(f'{$1 / max($2, 1):.2f}')"; }
echo "(b) bytes written up to the About box: $bytes_about (cells changed: $cells_about bytes, ratio $(ratio "$bytes_about" "$cells_about"))"
echo "    opening the Help menu: $((after_open - before)) bytes (cells changed: $cells_open bytes, ratio $(ratio $((after_open - before)) "$cells_open"))"
echo "    closing the Help menu: $((after_close - after_open)) bytes (cells changed: $cells_close bytes, ratio $(ratio $((after_close - after_open)) "$cells_close"))"
echo "(c) start to the About box on screen: ${ms_prog} ms; minimal ncurses program to its first screen: ${ms_min} ms (median of 5, polled every ~5 ms)"
