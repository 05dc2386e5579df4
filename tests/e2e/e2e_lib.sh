# What the end-to-end scripts share: a private tmux server and a work folder that go away
# when the script ends, mouse clicks sent as SGR reports, and the pass and fail lines.
#
# e2e_begin NAME [PANE] starts it: $server names the private tmux server, `tm` talks to it,
# $work is a fresh folder, $status_file in it is where a pane's shell leaves the program's
# exit status, $failures counts the failed checks; when PANE is given a failed check also
# shows that pane's screen.

tm() { tmux -L "$server" -f /dev/null "$@"; }

e2e_cleanup() {
    jobs -p | xargs -r kill 2>/dev/null || true  # our own background senders, if any
    tm kill-server 2>/dev/null || true           # our private server only
    rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$server"
    rm -rf "$work"
}

e2e_begin() {
    server="pk-$1-$$-$RANDOM"
    e2e_pane="${2:-}"
    work="$(mktemp -d)"
    status_file="$work/status"
    failures=0
    trap e2e_cleanup EXIT
    trap 'exit 1' INT TERM HUP  # runs the EXIT trap too
}

# e2e_server SESSION: the private server started with an idle 80 x 50 session SESSION (the
# pane given to e2e_begin, as a rule), a lone Escape taken after 10 ms, and tmux-256color as
# the terminal where this machine knows it (screen otherwise).
e2e_server() {
    tm new-session -d -x 80 -y 50 -s "$1" "sleep 600"
    tm set -sg escape-time 10
    if infocmp tmux-256color >/dev/null 2>&1; then
        tm set -g default-terminal tmux-256color
    else
        tm set -g default-terminal screen
    fi
}

# e2e_sample_league: a copy of the sample league ($sample) in $work/league.
e2e_sample_league() {
    [[ -f "$sample/Settings.REC" ]] || { echo "no sample league in $sample" >&2; exit 1; }
    mkdir "$work/league"
    cp -L "$sample"/* "$work/league/"
}

# e2e_program_session TERM: the private server started with an 80 x 50 session e2e running
# the program ($prog) on $work/league under terminal type TERM, its exit status left in
# $status_file; returns once the About box shows, `pid` set to the program's process.
e2e_program_session() {
    tm new-session -d -x 80 -y 50 -s e2e -c "$work/league" \
        "env TERM=$1 sh -c '\"$prog\"; echo \$? > \"$status_file\"; exec sleep 600'"
    wait_for "Version 1.2" "About box shown" || exit 1
    pid="$(program_pid)"
    [[ -n "$pid" ]] || { echo "the program's process was not found" >&2; exit 1; }
}

# e2e_need PROGRAM...: tmux and each program must be there.
e2e_need() {
    command -v tmux >/dev/null || { echo "tmux is needed (scripts/setup.sh --tests)" >&2; exit 1; }
    local p
    for p in "$@"; do
        [[ -x "$p" ]] || { echo "no program at $p" >&2; exit 1; }
    done
}

# tmux_click TARGET COLUMN ROW: a left press and release at one screen cell.
tmux_click() {
    local target="$1" press release
    press="$(printf '\033[<0;%d;%dM' "$2" "$3" | od -An -tx1)"
    release="$(printf '\033[<0;%d;%dm' "$2" "$3" | od -An -tx1)"
    # shellcheck disable=SC2086  # one argument per byte
    tm send-keys -t "$target" -H $press
    # shellcheck disable=SC2086
    tm send-keys -t "$target" -H $release
}

pass() { echo "ok: $*"; }
fail() {
    echo "FAIL: $*" >&2
    if [[ -n "$e2e_pane" ]]; then
        echo "---- screen ----" >&2
        tm capture-pane -p -t "$e2e_pane" >&2 2>/dev/null || true
    fi
    failures=$((failures + 1))
}

# The pane given to e2e_begin: its screen as text, one row of it, a click on it, and a wait
# of up to 10 s until it shows (or, with "!", no longer shows) a text.
screen() { tm capture-pane -p -t "$e2e_pane"; }
row() { screen | sed -n "${1}p"; }
click() { tmux_click "$e2e_pane" "$1" "$2"; }
wait_for() {
    local negate=0
    if [[ "$1" == "!" ]]; then negate=1; shift; fi
    local text="$1" what="$2"
    for _ in $(seq 100); do
        if screen | grep -qF -- "$text"; then
            ((negate == 0)) && { pass "$what"; return 0; }
        else
            ((negate == 1)) && { pass "$what"; return 0; }
        fi
        sleep 0.1
    done
    if ((negate == 1)); then fail "$what ('$text' still shown)"; else fail "$what ('$text' not shown)"; fi
    return 1
}

# click_when_idle COLUMN ROW: the click once the pane's program waits for input, so that it
# cannot come while a screen is still being drawn or a change flushed, when it is not acted
# on; a plain click where no program runs.
click_when_idle() {
    local pid
    pid="$(program_pid)"
    if [[ -n "$pid" ]]; then wait_idle "$pid" || return 1; fi
    click "$1" "$2"
}

# start_at_main_menu DIR: $prog started afresh in the pane, in DIR, its exit status written
# to $status_file (and "back in the shell" shown after it); waits past the About box.
# shellcheck disable=SC2154  # $prog is the calling script's
start_at_main_menu() {
    rm -f "$status_file"
    tm respawn-pane -k -t "$e2e_pane" -c "$1" \
        "sh -c '\"$prog\"; echo \$? > \"$status_file\"; echo back in the shell; exec sleep 600'"
    wait_for "Version 1.2" "About box shown" || return 1
    click_when_idle 40 33
    wait_for ! "Version 1.2" "main menu reached"
}

# open_first_score_box: from the main menu, the fixtures of the date in view (the sample's
# Saturday, 19 Dec 2026) and the score box of its first match.
open_first_score_box() {
    click_when_idle 5 1
    wait_for "View fixtures for a date" "Fixtures menu opens" || return 1
    click_when_idle 10 5
    wait_for "Fixtures for Saturday, 19 Dec 2026" "the date in view shown" || return 1
    click_when_idle 65 26
    wait_for "Enter the Match Result" "the first box opens"
}

# The same wait, quietly and in steps of 20 ms, so that a kill or a key can follow the screen
# closely: a pass says nothing; a failure names the text.
wait_closely() {
    local negate=0
    if [[ "$1" == "!" ]]; then negate=1; shift; fi
    for _ in $(seq 500); do
        if screen | grep -qF -- "$1"; then
            ((negate == 0)) && return 0
        else
            ((negate == 1)) && return 0
        fi
        sleep 0.02
    done
    fail "screen $([[ $negate == 1 ]] && echo still shows || echo never showed) '$1'"
    return 1
}

# The exit status the pane's shell left in $status_file, waiting up to 10 s; "none" without.
wait_status() {
    for _ in $(seq 100); do
        [[ -s "$status_file" ]] && { cat "$status_file"; return 0; }
        sleep 0.1
    done
    echo "none"
}

# The program's own process in a pane: the one child of the pane's shell, or nothing.
program_pid() {
    pgrep -P "$(tm display -p -t "${1:-$e2e_pane}" '#{pane_pid}')" -x pitchkeeper || true
}
# The bytes a process has read so far (files and terminal alike).
bytes_read() { awk '$1 == "rchar:" { print $2 }' "/proc/$1/io" 2>/dev/null || echo 0; }

# True while the process sleeps in a poll without a time limit: it has taken in and acted on
# all the input it was given and waits for more, its screen drawn. A poll with a limit (a
# pause, an escape sequence still coming in) does not count. poll(fds, n, -1) is system
# call 7 on x86-64; ppoll(fds, n, NULL, ...) is 271 there and 73 on arm64.
waits_for_input() {
    local call=()
    read -r -a call <"/proc/$1/syscall" 2>/dev/null || return 1
    case "$(uname -m):${call[0]:-}" in
        x86_64:7) [[ "${call[3]}" == 0xffffffff || "${call[3]}" == 0xffffffffffffffff ]] ;;
        x86_64:271 | aarch64:73) [[ "${call[3]}" == 0x0 ]] ;;
        *) return 1 ;;
    esac
}

# wait_idle PID [BYTES]: waits up to 10 s until the process has read more than BYTES bytes
# (when given: what bytes_read said before the input was sent) and then waits for input, or
# has ended. This is how a script knows that a key or click was taken in without guessing a
# delay.
wait_idle() {
    local pid="$1" since="${2:-}"
    for _ in $(seq 1000); do
        if [[ -z "$since" ]] || (($(bytes_read "$pid") > since)); then
            waits_for_input "$pid" && return 0
        fi
        kill -0 "$pid" 2>/dev/null || return 0  # it ended: nothing more to wait for
        sleep 0.01
    done
    fail "the program did not come to wait for input (read $(bytes_read "$pid") bytes; $(
        cat "/proc/$pid/syscall" 2>/dev/null))"
    return 1
}

# The write system calls a process has made so far.
writes_made() { awk '$1 == "syscw:" { print $2 }' "/proc/$1/io" 2>/dev/null || echo 0; }

# wait_drawn PID WRITES: waits up to 10 s until the process has written more than WRITES
# times (what writes_made said before) and waits for input: a change it had to show, such as
# a new terminal size, is shown.
wait_drawn() {
    local pid="$1" since="$2"
    for _ in $(seq 1000); do
        (($(writes_made "$pid") > since)) && waits_for_input "$pid" && return 0
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.01
    done
    fail "the program drew nothing new and waiting for input"
    return 1
}
