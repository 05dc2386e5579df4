#!/usr/bin/env bash
# End to end: the real program in a private tmux server at 80 x 50 when its save at the exit
# fails: a full disk (a small tmpfs, mounted when run as root), then space freed and Try
# Again; a league file made read-only during the session, Return to Main Menu, then the file
# writable again and Try Again; the league's directory removed, Return, then SIGTERM, whose
# single try fails with the report. Each time the box says what failed, no file changes until
# the save succeeds, and the saved league is whole (pk_league_check). Also the plain line
# under a fatal stop, as the terminal shows it.
#
# Usage: save_failure_test.sh PATH-TO-PITCHKEEPER SOURCE-DIR PATH-TO-PK_LEAGUE_CHECK
set -euo pipefail

prog="$(realpath "$1")"
source_dir="$(realpath "$2")"
checker="$(realpath "$3")"
sample="$source_dir/data/sample"

# shellcheck source=e2e_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
e2e_begin savefail savefail
e2e_need "$prog" "$checker"
disk="$work/disk"

# The program's pane goes first, so that nothing holds the small disk when it is unmounted.
cleanup() {
    tm kill-server 2>/dev/null || true
    if mountpoint -q "$disk" 2>/dev/null; then
        sleep 0.2
        umount "$disk" 2>/dev/null || umount -l "$disk" 2>/dev/null || true
    fi
    e2e_cleanup
}
trap cleanup EXIT

copy_sample() {
    mkdir -p "$1"
    cp "$sample"/* "$1/"
    mkdir -p "$1.before"
    cp "$1"/* "$1.before/"
}

# League, Reset league & scores, Yes: every record and score of the session changes.
reset_season() {
    click_when_idle 15 1
    wait_for "Reset league" "League menu open" || return 1
    click_when_idle 10 7
    wait_for "Are you sure?" "reset asked" || return 1
    click_when_idle 26 27
    wait_for ! "Are you sure?" "season reset in memory"
}

unchanged() {
    local dir="$1" what="$2" f
    for f in "$dir.before"/*; do
        cmp -s "$f" "$dir/${f##*/}" || { fail "$what: ${f##*/} changed"; return; }
    done
    # The change journal keeps the session's changes until a save succeeds; no other dot-file.
    local left
    left="$(ls -A "$dir" | grep '^\.' | grep -v '\.changes$' || true)"
    if [[ -n "$left" ]]; then fail "$what: dot-files left: $left"; return; fi
    pass "$what: every file as it was, no dot-file"
}

# The program ended with 0, and the league on disk is whole, agrees with its scores and holds
# the session's reset season (every score not played).
saved_whole() {
    local dir="$1" what="$2" got found
    got="$(wait_status)"
    [[ "$got" == 0 ]] && pass "$what: ended with status 0" || fail "$what: status $got"
    found="$("$checker" "$dir" 2>"$work/check.err")" && [[ "$found" == clean ]] &&
        pass "$what: the saved league is whole and agrees with its scores" ||
        fail "$what: league check found $found: $(cat "$work/check.err")"
    [[ "$(tr -s ' \r\n' '\n\n\n' <"$dir/Scores.PRM" | sed '/^$/d' | sort -u)" == "-1" ]] &&
        pass "$what: the session's reset season was saved" ||
        fail "$what: the scores file does not hold the reset season"
    cmp -s "$dir/LeagTabl.PRM" "$dir.before/LeagTabl.PRM" &&
        fail "$what: the league table was not written" || true
}

e2e_server savefail

# --- A full disk at the exit, then space freed and Try Again. ---
if [[ "$(id -u)" != 0 ]]; then
    echo "skip: full disk at the exit (needs root to mount a small tmpfs)"
elif ! { mkdir -p "$disk" && mount -t tmpfs -o size=512k tmpfs "$disk"; } 2>/dev/null; then
    echo "skip: full disk at the exit (a tmpfs could not be mounted here)"
else
    league="$disk/league"
    copy_sample "$league"
    start_at_main_menu "$league"
    reset_season
    # Every block of the disk taken: the save's first write meets a full disk.
    dd if=/dev/zero of="$disk/filler" bs=4k status=none 2>/dev/null || true
    click_when_idle 70 12
    wait_for "The league could not be saved: the disk is full." "full disk: the box says why"
    wait_for "Runtime error 101 at WriteLeagueTable LeagTabl.PRM." "full disk: and the report line"
    wait_for "Try Again" "full disk: Try Again offered"
    unchanged "$league" "full disk"
    [[ -z "$(cat "$status_file" 2>/dev/null)" ]] && pass "full disk: the program goes on" ||
        fail "full disk: the program ended"
    rm -f "$disk/filler"
    click_when_idle 26 28
    saved_whole "$league" "full disk, then Try Again"
fi

# --- A league file made read-only during the session: Return, then writable and Try Again. ---
league="$work/league"
copy_sample "$league"
start_at_main_menu "$league"
reset_season
chmod 0444 "$league/LeagTabl.PRM"
click_when_idle 70 12
wait_for "The league could not be saved: LeagTabl.PRM may not be replaced." \
    "read-only file: the box says why"
wait_for "Runtime error 5 at WriteLeagueTable LeagTabl.PRM." "read-only file: and the report line"
click_when_idle 45 28
wait_for ! "could not be saved" "read-only file: Return to Main Menu closes the box"
wait_for "Exit" "read-only file: the main menu is back"
unchanged "$league" "read-only file"
click_when_idle 70 12
wait_for "The league could not be saved" "read-only file: the next exit tries again"
chmod 0644 "$league/LeagTabl.PRM"
click_when_idle 26 28
saved_whole "$league" "read-only file, then writable and Try Again"

# --- The league's directory removed during the session: the box says so, Return keeps the
# program going, and a signal then tries the save once and ends with the report. ---
league="$work/removed"
copy_sample "$league"
start_at_main_menu "$league"
reset_season
rm -rf "$league"
click_when_idle 70 12
wait_for "The league could not be saved: the league's directory is missing." \
    "directory removed: the box says why"
click_when_idle 45 28
wait_for ! "could not be saved" "directory removed: Return to Main Menu closes the box"
pid="$(program_pid)"
if [[ -z "$pid" ]]; then
    fail "directory removed: no program process"
else
    kill -TERM "$pid"
    got="$(wait_status)"
    [[ "$got" == 2 ]] && pass "directory removed: SIGTERM tries the save once, status 2" ||
        fail "directory removed: status $got after SIGTERM"
    wait_for "back in the shell" "directory removed: the normal screen is back"
    screen | grep -qxF "Runtime error 2 at WriteLeagueTable LeagTabl.PRM." &&
        pass "directory removed: the report line" || fail "directory removed: no report line"
    screen | grep -qxF "The league's directory is missing: check whether it was moved or removed." &&
        pass "directory removed: the plain line" || fail "directory removed: no plain line"
fi

# --- A fatal stop says in words what failed, under the report line. ---
league="$work/damaged"
copy_sample "$league"
sed -i '1s/^19 12/31  2/' "$league/Fixtures.PRM"
rm -f "$status_file"
tm respawn-pane -k -t savefail -c "$league" \
    "sh -c '\"$prog\"; echo \$? > \"$status_file\"; echo back in the shell; exec sleep 600'"
wait_for "back in the shell" "damaged fixtures: the program stopped"
got="$(wait_status)"
[[ "$got" == 201 ]] && pass "damaged fixtures: status 201" || fail "damaged fixtures: status $got"
screen | grep -qxF "Runtime error 201 at ReadFixturesAndScores Fixtures.PRM." &&
    pass "damaged fixtures: the report line as it was" || fail "damaged fixtures: no report line"
screen | grep -qxF "Fixtures.PRM holds 31 2, which is not a date." &&
    pass "damaged fixtures: the plain line under it" || fail "damaged fixtures: no plain line"

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all save-failure checks passed"
