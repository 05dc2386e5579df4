#!/usr/bin/env bash
# End to end: the change journal. The real program in a private tmux server at 80 x 50 takes
# results through "View fixtures for a date" and is killed with SIGKILL after 1, 5 and 40 of
# them, at a random moment: while it waits for the next score, between a result's two keys,
# or just after a result's last key. Then the next start (or the league tool) puts the
# journal back: every result whose screen went on is in the scores, none twice, and the
# table agrees with the scores. Also a torn last record, and a journal that names team 25 of
# a league of 20.
#
# Usage: journal_test.sh PITCHKEEPER SOURCE-DIR PK_LEAGUE_CHECK PITCHKEEPER-LEAGUE
#                        PK_JOURNAL_RECORD
set -euo pipefail

prog="$(realpath "$1")"
source_dir="$(realpath "$2")"
checker="$(realpath "$3")"
tool="$(realpath "$4")"
recorder="$(realpath "$5")"
sample="$source_dir/data/sample"

# shellcheck source=e2e_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
e2e_begin journal journal
e2e_need "$prog" "$checker" "$tool" "$recorder"
league="$work/league"
journal="$league/.Pitchkeeper.PRM.changes"

# The sample league PRM with every score cleared and its table made to agree (deductions
# kept), opening on the season's first match date.
prepare() {
    rm -rf "$league"
    mkdir "$league"
    cp "$sample"/* "$league/"
    sed -i -E 's/-?[0-9]+/-1/g' "$league/Scores.PRM"
    sed -i '4s/.*/1 8\r/' "$league/LeagInfo.PRM"
    "$tool" -d "$league" check --repair >/dev/null
}

start() {
    rm -f "$status_file"
    tm respawn-pane -k -t journal -c "$league" \
        "sh -c '\"$prog\"; echo \$? > \"$status_file\"; exec sleep 600'"
    for _ in $(seq 500); do
        pid="$(pgrep -P "$(tm display -p -t journal '#{pane_pid}')" -x pitchkeeper || true)"
        [[ -n "$pid" ]] && return 0
        sleep 0.02
    done
    fail "no program process"
    return 1
}

# From the About box to the first score box of the first match date.
open_entry() {
    wait_closely "Version 1.2" || return 1
    click 40 33
    wait_closely ! "Version 1.2" || return 1
    click 5 1
    wait_closely "View fixtures for a date" || return 1
    click 20 5
    wait_closely "Fixtures for " || return 1
    click 65 26
    wait_closely "Enter the Match Result"
}

key() { tm send-keys -t journal -l "$1"; }

# Result k (from 0) is k mod 10 to k div 10: every result of a run has a score of its own.
home_of() { echo $(($1 % 10)); }
away_of() { echo $(($1 / 10)); }

# The title of the date's fixtures: "Fixtures for" and the date.
date_title() { screen | grep -o 'Fixtures for [A-Za-z]*, [0-9]* [A-Za-z]* [0-9]*' | head -n 1; }

# The letters of the box's row of team names: neither the scores nor the input mark.
names_row() { row 18 | tr -cd 'A-Za-z'; }

# Types result k whole and waits until the screen goes on: the next box, or after a date's
# tenth match the list again, then the next date's first box. A box shows only once it
# reads its keys (the first of a run has thrown away what came before by then), so a key
# sent once it shows is its own; a click that comes before the date's button bar waits is
# not acted on, so the next date must show before its Enter Results is clicked.
enter_result() {
    local k="$1" before
    before="$(names_row)"
    key "$(home_of "$k")"
    key "$(away_of "$k")"
    if (((k + 1) % 10 == 0)); then
        wait_closely ! "Enter the Match Result" || return 1
        before="$(date_title)"
        click 65 18  # Next Date
        for _ in $(seq 500); do
            [[ "$(date_title)" != "$before" ]] && break
            sleep 0.02
        done
        wait_idle "$pid" || return 1
        click 65 26  # Enter Results
        wait_closely "Enter the Match Result"
        return
    fi
    for _ in $(seq 500); do
        [[ "$(names_row)" != "$before" ]] && return 0
        sleep 0.02
    done
    fail "result $k: the screen did not go on"
    return 1
}

random_seconds() {  # 0 .. $1 ms, as seconds
    printf '0.%03d' $(((RANDOM * 32768 + RANDOM) % $1))
}

# The played results of the scores file, one "HOME AWAY" a line.
played_scores() {
    tr -s ' \r\n' '\n\n\n' <"$league/Scores.PRM" | grep -v '^$' | paste - - | awk '$1 >= 0'
}

# Checks the scores after the put-back: exactly `count` played results, and they are
# results 0..count-1, each once.
expect_results() {
    local what="$1" count="$2" got k
    got="$(played_scores | wc -l)"
    [[ "$got" == "$count" ]] || { fail "$what: $got results in the scores, not $count"; return; }
    for ((k = 0; k < count; ++k)); do
        [[ "$(played_scores | grep -c "^$(home_of "$k")	$(away_of "$k")$")" == 1 ]] ||
            { fail "$what: result $k is not in the scores once"; return; }
    done
    pass "$what: the $count results in the scores, each once"
}

# Every league loads, the table agrees with the scores, and no dot-file is left.
expect_sound() {
    local what="$1" found
    if found="$("$checker" "$league" 2>"$work/problems")" && [[ "$found" == clean ]]; then
        pass "$what: the table agrees with the scores, no dot-file left"
    else
        fail "$what: $found $(cat "$work/problems")"
    fi
}

# Starts the program on the killed run's league; its put-back box must name `count`
# changes. Ends the run with Exit.
restart_and_put_back() {
    local what="$1" count="$2" said
    start || return 1
    if ((count == 0)); then
        wait_closely "Version 1.2" || return 1
        [[ -e "$journal" ]] && fail "$what: a journal of no records is still there"
    else
        wait_closely "put back." || return 1
        said="$(screen | grep -o '[0-9]* changes\? entered' | head -n 1 | cut -d' ' -f1)"
        [[ "$said" == "$count" ]] && pass "$what: the box says $count put back" ||
            fail "$what: the box says '$said' put back, not $count"
        [[ -e "$journal" ]] && fail "$what: the journal is still there after the put-back"
        click 40 24
        wait_closely "Version 1.2" || return 1
    fi
    click 40 33
    wait_closely ! "Version 1.2" || return 1
    click 72 12
    [[ "$(wait_status)" == 0 ]] || fail "$what: the restarted program did not end with 0"
}

# One run: `count` results, then a kill as `how` says: "waiting" (a random moment up to
# 300 ms after the screen went on), "between" (up to 150 ms after the next result's first
# key) or "racing" (up to 250 ms after the last result's last key, the screen not awaited:
# the last result may or may not have been kept). Sets `kept` to the results that must be in
# the scores, and `maybe` to 1 when one more may be.
killed_run() {
    local count="$1" how="$2" k
    prepare
    start || return 1
    open_entry || return 1
    for ((k = 0; k < count - 1; ++k)); do enter_result "$k" || return 1; done
    kept=$((count - 1))
    maybe=0
    case "$how" in
        waiting)
            enter_result $((count - 1)) || return 1
            kept="$count"
            sleep "$(random_seconds 300)"
            ;;
        between)
            enter_result $((count - 1)) || return 1
            kept="$count"
            key "$(home_of "$count")"
            sleep "$(random_seconds 150)"
            ;;
        racing)
            key "$(home_of $((count - 1)))"
            key "$(away_of $((count - 1)))"
            maybe=1
            sleep "$(random_seconds 250)"
            ;;
    esac
    kill -KILL "$pid"
    [[ "$(wait_status)" == 137 ]] || fail "$count $how: not killed"
}

e2e_server journal

for run in "1 waiting" "1 between" "5 waiting" "5 between" "5 racing" "40 waiting" \
    "40 between"; do
    read -r count how <<<"$run"
    what="killed after $count results ($how)"
    killed_run "$count" "$how" || { fail "$what: the run did not get there"; continue; }
    expected="$kept"
    if ((maybe == 1)); then
        # The journal tells whether the last result was kept before the kill.
        # Preallocated: the records end before its zeros (a record may end in a zero byte).
        used=$(perl -0777 -ne 's/\0+\z//; print length' "$journal" 2>/dev/null || echo 0)
        records=$(((${used:-0} + 11) / 12))
        ((records == kept || records == kept + 1)) || fail "$what: $records records"
        expected="$records"
    fi
    restart_and_put_back "$what" "$expected" || { fail "$what: no put-back"; continue; }
    expect_results "$what" "$expected"
    expect_sound "$what"
done

# The tool: check and export read the league with the journal in memory only; import puts
# it back and saves it first, as every changing command does (check --repair here).
killed_run 5 waiting || fail "tool run: the run did not get there"
"$tool" -d "$league" check >"$work/out" 2>"$work/err" &&
    grep -q "read with the 5 changes of a session that ended without saving put back, in memory only" \
        "$work/err" && [[ -e "$journal" ]] &&
    pass "tool: check reads the 5 changes in memory, the journal kept" ||
    fail "tool: check: $(cat "$work/out" "$work/err")"
"$tool" -d "$league" check --repair >"$work/out" 2>"$work/err" &&
    grep -q "5 changes entered in a session that ended without saving were put back." \
        "$work/err" && [[ ! -e "$journal" ]] &&
    pass "tool: check --repair puts the 5 changes back and removes the journal" ||
    fail "tool: check --repair: $(cat "$work/out" "$work/err")"
expect_results "tool" 5
expect_sound "tool"

# A torn last record: the power cut came mid-append.
killed_run 5 waiting || fail "torn record: the run did not get there"
# The journal is preallocated: the record torn in place, its last five bytes never written.
dd if=/dev/zero of="$journal" bs=1 seek=$((5 * 12 - 5)) count=5 conv=notrunc status=none
restart_and_put_back "torn last record" 4
expect_results "torn last record" 4
expect_sound "torn last record"

# A journal naming team 25 of a league of 20: nothing of it is put back, it is set aside.
prepare
cp -a "$league" "$work/before"
{ "$recorder" 1 2 3 0; "$recorder" 1 25 1 0; } >"$journal"
cp "$journal" "$work/journal"
start
wait_closely "They are kept in" &&
    screen | tr -s ' \n' ' ' | grep -q "a change names team 25 of a league of 20 teams" &&
    pass "team 25: the box says why" || fail "team 25: the box does not say why"
click 40 27
wait_closely "Version 1.2"
click 40 33
wait_closely ! "Version 1.2"
click 72 12
wait_status >/dev/null
cmp -s "$work/journal" "$league/.Pitchkeeper.PRM.changes.bad" && [[ ! -e "$journal" ]] &&
    pass "team 25: the journal is set aside whole" || fail "team 25: the journal is not set aside"
expect_results "team 25" 0
rm "$league/.Pitchkeeper.PRM.changes.bad"
expect_sound "team 25"

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all journal checks passed"
