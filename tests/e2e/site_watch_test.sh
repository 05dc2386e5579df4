#!/usr/bin/env bash
# End to end: "export site --watch" keeps the league's site current. The watcher runs beside
# the real program in a private tmux server at 80 x 50: while a date's results are entered
# (the change journal holding them) the site stays as it was; after Exit saves them the site
# is written again with them; then after a tool import, and SIGTERM ends the watch with 0.
# Two watches run: one of the league the program opens (-l PRM, its pages at the top) and
# one of the whole directory (its two leagues, each in a folder of its own).
#
# Usage: site_watch_test.sh PITCHKEEPER SOURCE-DIR PITCHKEEPER-LEAGUE
set -euo pipefail

prog="$(realpath "$1")"
source_dir="$(realpath "$2")"
league_tool="$(realpath "$3")"
sample="$source_dir/data/sample"

# shellcheck source=e2e_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
e2e_begin watch watch
e2e_need "$prog" "$league_tool"
status_file="$work/status"
league="$work/league"
site="$work/site"
log="$work/watch.log"
site_all="$work/site-all"
log_all="$work/watch-all.log"

# Waits up to 60 s (a loaded machine) until the page $1 (under $4, the site by default)
# holds text $2.
wait_site() {
    local page="$1" text="$2" what="$3" dir="${4:-$site}"
    for _ in $(seq 600); do
        grep -qF -- "$text" "$dir/$page" 2>/dev/null && { pass "$what"; return 0; }
        sleep 0.1
    done
    fail "$what ('$text' not in $page)"
    return 1
}

# Waits up to 60 s until the watch logging to $3 (the first by default) has told `count`
# exports.
wait_exports() {
    local count="$1" what="$2" file="${3:-$log}"
    for _ in $(seq 600); do
        (($(grep -c 'wrote the site' "$file" 2>/dev/null || true) >= count)) && { pass "$what"; return 0; }
        sleep 0.1
    done
    fail "$what ($(grep -c 'wrote the site' "$file" || true) exports told, not $count)"
    return 1
}

mkdir "$league"
cp -L "$sample"/* "$league/"
"$league_tool" -d "$league" export site -l PRM -o "$site" --watch 2>"$log" &
watcher=$!
"$league_tool" -d "$league" export site -o "$site_all" --watch 2>"$log_all" &
watcher_all=$!
wait_exports 1 "the first site written" || true
wait_exports 1 "the first site of every league written" "$log_all" || true
grep -qF 'every league here (NCL, PRM)' "$log_all" && pass "the whole site names its leagues" ||
    fail "the whole site's line: $(cat "$log_all")"
[[ -f "$site_all/index.html" && -f "$site_all/NCL/grid.html" ]] &&
    pass "each league in a folder of its own" || fail "no folder per league"
grep -qF '10&ndash;3' "$site/grid.html" && fail "the sample already has a 10-3"

tm new-session -d -x 80 -y 50 -s watch "sleep 600"
tm set -sg escape-time 10
if infocmp tmux-256color >/dev/null 2>&1; then
    tm set -g default-terminal tmux-256color
else
    tm set -g default-terminal screen
fi
wait_for_log() {
    for _ in $(seq 600); do
        grep -qF "$1" "${2:-$log}" && return 0
        sleep 0.1
    done
    return 1
}

# The program's session: a date's ten results entered, then Exit.
session() {
    tm respawn-pane -k -t watch -c "$league" \
        "sh -c '\"$prog\"; echo \$? > \"$status_file\"; exec sleep 600'"
    wait_for "Version 1.2" "About box shown" >/dev/null || return 1
    click 40 33
    wait_for ! "Version 1.2" "main menu" >/dev/null || return 1
    click 5 1
    wait_for "View fixtures for a date" "Fixtures menu opens" >/dev/null || return 1
    click 10 5
    wait_for "Fixtures for Saturday, 19 Dec 2026" "the date in view shown" >/dev/null || return 1
    click 65 26
    wait_for "Enter the Match Result" "the first box opens" >/dev/null || return 1
    # 2-1 3-0 1-1 0-0 P-P 4-2 10-3 5-5 6-1 7-0 ("!0" is ten).
    tm send-keys -l -t watch "21301100P42!03556170"
    wait_for ! "Enter the Match Result" "every box took its result" >/dev/null || return 1
    [[ -s "$league/.Pitchkeeper.PRM.changes" ]] && pass "the journal holds the results" ||
        fail "no journal while the results are unsaved"
    # The journal's events reach the watch; it says it waits, and writes nothing.
    wait_for_log "waiting for the league to be saved" && pass "the watch waits for the save" ||
        fail "the watch did not say it waits for the save"
    (($(grep -c 'wrote the site' "$log") == 1)) && pass "no site written from unsaved results" ||
        fail "a site written while the journal held changes"
    wait_for_log "waiting for the league to be saved" "$log_all" &&
        pass "the whole site's watch waits for the save" ||
        fail "the whole site's watch did not say it waits for the save"
    click 65 42
    wait_for ! "Fixtures for Saturday" "back at the main menu" >/dev/null || return 1
    click 72 12
    [[ "$(wait_status)" == 0 ]] && pass "Exit with status 0" || fail "the program did not end with 0"
}
session || fail "the program's session did not go through"
wait_site grid.html '10&ndash;3' "the site rewritten with the results after Exit" || true
wait_site PRM/grid.html '10&ndash;3' "the whole site rewritten after Exit" "$site_all" || true

printf '2026-12-19,%s\n' "$("$league_tool" -d "$league" export fixtures |
    awk -F, '$1 > "2026-12-19" && $4 == "" { print $2 "," $3; exit }'),7,6" >"$work/more.csv"
"$league_tool" -d "$league" import --any-date "$work/more.csv" >/dev/null
wait_site grid.html '7&ndash;6' "the site rewritten after a tool import" || true
wait_site PRM/grid.html '7&ndash;6' "the whole site rewritten after a tool import" "$site_all" ||
    true
python3 "$source_dir/tests/tools/check_site.py" "$site_all" >/dev/null &&
    pass "the whole site is sound" || fail "the whole site's checker found faults"

kill -TERM "$watcher" "$watcher_all"
if wait "$watcher"; then pass "SIGTERM ends the watch with 0"; else fail "the watch ended with $?"; fi
if wait "$watcher_all"; then pass "and the whole site's"; else fail "the whole site's ended with $?"; fi
grep -q 'stopped watching' "$log" && pass "the watch says it stopped" || fail "no last line"
ls -a "$work" | grep -q '^\.site' && fail "a hidden site folder left behind"

if ((failures > 0)); then
    echo "--- watch logs ---" >&2
    cat "$log" "$log_all" >&2
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all site watch checks passed"
