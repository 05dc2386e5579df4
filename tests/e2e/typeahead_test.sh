#!/usr/bin/env bash
# End to end: the ten results of a date typed ahead into the real program's run of score
# boxes, in a private tmux server at 80 x 50: every key sent at once, with 50, 150 and 250 ms
# between keys, and as one paste. Each time every result must reach the saved files on its
# own match, and the table must agree with the scores.
#
# Usage: typeahead_test.sh PATH-TO-PITCHKEEPER SOURCE-DIR PATH-TO-PITCHKEEPER-LEAGUE
#                          PATH-TO-PK_LEAGUE_CHECK
set -euo pipefail

prog="$(realpath "$1")"
source_dir="$(realpath "$2")"
league_tool="$(realpath "$3")"
checker="$(realpath "$4")"
sample="$source_dir/data/sample"

# shellcheck source=e2e_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
e2e_begin typeahead typeahead
e2e_need "$prog" "$league_tool" "$checker"

# The keys of the ten results, and the results they give, in the order of the date's list.
keys=(2 1 3 0 1 1 0 0 P 4 2 '!' 0 3 5 5 6 1 7 0)
expected=(2-1 3-0 1-1 0-0 P-P 4-2 10-3 5-5 6-1 7-0)
date_in_view=2026-12-19

# Starts the program on a fresh copy of the sample and opens the first score box of the date
# in view, its ten matches all unplayed.
open_run() {
    rm -rf "$work/league" "$status_file"
    mkdir "$work/league"
    cp -L "$sample"/* "$work/league/"
    { start_at_main_menu "$work/league" && open_first_score_box; } >/dev/null
}

# Sends the keys with `gap` seconds between them; "paste" sends them as one tmux paste and
# "0" in one send-keys.
type_keys() {
    local gap="$1" k
    case "$gap" in
        paste)
            tm set-buffer -b typeahead "$(printf '%s' "${keys[@]}")"
            tm paste-buffer -d -b typeahead -t typeahead
            ;;
        0) tm send-keys -l -t typeahead "$(printf '%s' "${keys[@]}")" ;;
        *)
            for k in "${keys[@]}"; do
                tm send-keys -l -t typeahead "$k"
                sleep "$gap"
            done
            ;;
    esac
}

# The saved results of the date in view, "H-A" (or "P-P") a line, in the order of the list.
saved_results() {
    "$league_tool" -d "$work/league" export fixtures |
        awk -F, -v d="$date_in_view" '$1 == d { print ($4 == "P" ? "P-P" : $4 "-" $5) }'
}

run() {
    local how="$1" got want
    open_run || { fail "$how: the run did not start"; return; }
    type_keys "$2"
    wait_for ! "Enter the Match Result" "$how: every box took its result" >/dev/null || return
    click_when_idle 65 42
    wait_for ! "Fixtures for Saturday" "$how: back at the main menu" >/dev/null
    click_when_idle 72 12
    [[ "$(wait_status)" == 0 ]] || { fail "$how: the program did not end with status 0"; return; }
    got="$(saved_results | paste -sd' ')"
    want="${expected[*]}"
    [[ "$got" == "$want" ]] && pass "$how: saved $got" || fail "$how: saved $got, typed $want"
    "$checker" "$work/league" >/dev/null 2>"$work/problems" && pass "$how: table agrees with the scores" ||
        fail "$how: $(cat "$work/problems")"
}

e2e_server typeahead

run "all keys at once" 0
run "50 ms between keys" 0.05
run "150 ms between keys" 0.15
run "250 ms between keys" 0.25
run "one paste" paste

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all type-ahead checks passed"
