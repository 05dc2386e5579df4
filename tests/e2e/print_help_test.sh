#!/usr/bin/env bash
# End to end: every print button and every help button of the real program, in a private tmux
# server at 80 x 50, on a copy of the sample leagues. Each report is read back from the LPT1
# file in the league directory and compared with the screen it was printed from; each help
# button must open its own section of LeagHelp.TXT and give the screen back unchanged.
#
# Usage: print_help_test.sh PATH-TO-PITCHKEEPER SOURCE-DIR
# shellcheck disable=SC2015  # "check && pass || fail": pass never fails
# shellcheck disable=SC2016,SC2034  # the steps of a run are quoted here and expanded by eval
set -uo pipefail  # no -e: a failed check is counted and the run goes on
export LC_ALL=C.UTF-8  # substrings of screen rows count characters, not bytes

prog="$(realpath "$1")"
source_dir="$(realpath "$2")"
sample="$source_dir/data/sample"
help_source="$sample/LeagHelp.TXT"

command -v iconv >/dev/null || { echo "iconv is needed" >&2; exit 1; }
[[ -x "$prog" ]] || { echo "no program at $prog" >&2; exit 1; }
[[ -f "$sample/Settings.REC" && -r "$help_source" ]] || { echo "no sample league in $sample" >&2; exit 1; }

# shellcheck source=e2e_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
e2e_begin print-help e2e
e2e_need
league="$work/league"
lpt1="$league/LPT1"

# The screen with its colours, for comparing a screen before and after a detour.
snapshot() { tm capture-pane -e -p -t e2e; }

# Waits up to 5 s until the screen, colours included, is the one saved in a file.
wait_same_screen() {
    local saved="$1" what="$2"
    for _ in $(seq 50); do
        [[ "$(snapshot)" == "$(cat "$saved")" ]] && { pass "$what"; return 0; }
        sleep 0.1
    done
    fail "$what: the screen differs from before"
    diff <(cat "$saved") <(snapshot) | sed -n 1,12p >&2 || true
    return 1
}


# Starts the program on a fresh copy of the sample (the help file copied, not linked, so a
# test may take it away or shorten it) and goes past the About box.
start() {
    rm -rf "$league" "$status_file"
    mkdir "$league"
    cp -L "$sample"/* "$league/"
    touch -d '2000-01-01 00:00' "$league"/*
    [[ -n "${1:-}" ]] && "$1"  # a change to the copy before the program sees it
    tm respawn-pane -k -t e2e -c "$league" \
        "sh -c '\"$prog\"; echo \$? > \"$status_file\"; exec sleep 600'"
    wait_for "Version 1.2" "About box shown" || return 1
    click 40 33
    wait_for "Exit" "main menu" || return 1
    wait_for ! "Version 1.2" "About box gone"
}

exit_program() {
    local how="$1" got
    click 72 12
    got="$(wait_status)"
    [[ "$got" == 0 ]] && pass "$how: exit status 0" || fail "$how: exit status $got"
}

# Menu items: the Fixtures menu opens at column 5 of row 1, the League menu at 15, the Help
# menu at 24; their items stand on rows 4 onwards.
open_item() {
    local menu_column="$1" item_row="$2" menu_text="$3" shown="$4" what="$5"
    click "$menu_column" 1
    wait_for "$menu_text" "menu for $what opens" || return 1
    click 20 "$item_row"
    wait_for "$shown" "$what shown"
}
# Clicks a screen's way out and waits for the main menu's exit button on rows 12 and 13.
back_to_main_menu() {
    click "$1" "$2"
    for _ in $(seq 100); do
        [[ "$(row 12)" == *"Exit"* && "$(row 13)" == *"Pitchkeeper"* ]] &&
            { pass "back at the main menu"; return 0; }
        sleep 0.1
    done
    fail "not back at the main menu"
    return 1
}

# Runs the steps of one run in order; a step that leaves the program on an unexpected
# screen ends the run, since every later step would start from the wrong place.
steps() {
    local step
    for step in "$@"; do
        eval "$step" || { fail "the rest of this run skipped after: $step"; return 1; }
    done
}

month="$(date +%m)"
postponed_empty=$([[ $month == 07 ]] && echo 1 || echo 0)
unplayed_empty=$([[ $month == 06 || $month == 07 ]] && echo 1 || echo 0)

# ---- printing --------------------------------------------------------------------------

printed_size=0      # the bytes of LPT1 that earlier reports left
declare -a report=()  # the lines of the latest report, as UTF-8 without line ends

# Waits until LPT1 has grown and stopped growing, then checks that the earlier reports are
# untouched, that every line of the new one ends in CR LF, and reads it into `report`.
read_report() {
    local what="$1" size=-1 last=-2 before="$work/lpt1.before" part="$work/lpt1.part"
    for _ in $(seq 100); do
        size="$(stat -c %s "$lpt1" 2>/dev/null || echo 0)"
        ((size > printed_size && size == last)) && break
        last="$size"
        sleep 0.1
    done
    if ((size <= printed_size)); then
        fail "$what: LPT1 did not grow past the earlier reports"
        return 1
    fi
    if ((printed_size > 0)); then
        head -c "$printed_size" "$lpt1" | cmp -s - "$before" && pass "$what: added after the earlier reports" ||
            fail "$what: the earlier reports in LPT1 changed"
    fi
    tail -c +"$((printed_size + 1))" "$lpt1" >"$part"
    local lines crs ends
    lines="$(tr -cd '\n' <"$part" | wc -c)"
    crs="$(tr -cd '\r' <"$part" | wc -c)"
    ends="$(grep -c $'\r$' "$part" || true)"
    [[ "$lines" == "$crs" && "$lines" == "$ends" && "$(tail -c 1 "$part" | od -An -tx1 | tr -d ' ')" == 0a ]] &&
        pass "$what: $lines lines, each ending in CR LF" ||
        fail "$what: line ends wrong ($lines LF, $crs CR, $ends CR LF)"
    mapfile -t report < <(iconv -f CP437 -t UTF-8 "$part" | tr -d '\r')
    cp "$lpt1" "$before"
    printed_size="$size"
}

# The report is one box followed by one empty line, and nothing else.
check_box_and_blank_line() {
    local what="$1" n="${#report[@]}"
    ((n >= 3)) || { fail "$what: only $n lines printed"; return 1; }
    [[ "${report[0]}" =~ ^\ ?┌ && "${report[n - 2]}" =~ ^\ ?└ && -z "${report[n - 1]}" ]] &&
        pass "$what: one box, then one empty line" ||
        fail "$what: starts '${report[0]}', ends '${report[n - 2]}' / '${report[n - 1]}'"
}

# Printed lines FIRST..LAST (0-based) stand on consecutive screen rows from screen row ROW.
matches_screen() {
    local first="$1" last="$2" top="$3" what="$4" i r
    mapfile -t rows < <(screen)
    for ((i = first; i <= last; i++)); do
        r=$((top - 1 + i - first))
        [[ "${rows[r]:-}" == *"${report[i]}"* ]] ||
            { fail "$what: printed line $((i + 1)) '${report[i]}' is not on screen row $((r + 1)): '${rows[r]:-}'"; return 1; }
    done
    pass "$what: printed lines $((first + 1))-$((last + 1)) as on the screen"
}

# The screen row (1-based) holding a text, or 0.
row_of() { screen | grep -nF -- "$1" | head -1 | cut -d: -f1 || true; }

print_and_read() {
    local column="$1" row="$2" what="$3"
    click "$column" "$row"
    read_report "$what" || return 1
    screen | grep -qF "not Responding" && fail "$what: a printer box after a good print" || true
}

# The whole box, line for line, is the box on the screen: the title line finds its place.
check_box_as_on_screen() {
    local what="$1" title="$2" top n="${#report[@]}"
    check_box_and_blank_line "$what" || return 1
    [[ "${report[1]}" == *"│$title│"* ]] && pass "$what: title '${title// /}'" ||
        fail "$what: title line '${report[1]}'"
    top=$(($(row_of "${report[1]}") - 1))
    ((top >= 1)) || { fail "$what: the printed title is not on the screen"; return 1; }
    matches_screen 0 $((n - 2)) "$top" "$what"
}

# Centres a text in a width, as the program does: the odd blank goes after it.
centred() {
    local text="$1" width="$2" before
    before=$(((width - ${#text}) / 2))
    printf '%*s%s%*s' "$before" "" "$text" $((width - ${#text} - before)) ""
}

print_league_table() {
    local what="league table"
    open_item 15 4 "View league table" "│Ps│     Team      │ P│" "$what" || return 1
    print_and_read 38 46 "$what" || return 1
    check_box_and_blank_line "$what"
    local heading="│Ps│     Team      │ P│ W  D  L  F  A│ W  D  L  F  A│ W  D  L  F  A│ Gd Pts│"
    [[ "${report[2]}" == "$heading" ]] && pass "$what: heading line" || fail "$what: heading '${report[2]}'"
    local top
    top=$(($(row_of "$heading") - 2))
    matches_screen 0 3 "$top" "$what heading"
    # Team rows match the screen's from the team name on; the printed position column holds
    # the position or " *" where the screen may show a mark instead.
    local -a printed_rows=() screen_rows=()
    local line p=0 bad=0
    for line in "${report[@]:4}"; do
        [[ "$line" == "│"[0-9\ ][0-9\*]"│"* ]] && printed_rows+=("$line")
    done
    while IFS= read -r line; do
        line="${line:2}"
        [[ "$line" == "│"??"│"* && "$line" != "│--│"* && "$line" != "│Ps│"* && "$line" != "│  │"* ]] &&
            screen_rows+=("$line")
    done < <(screen | sed -n "$((top + 4)),48p")
    [[ "${#printed_rows[@]}" == 20 && "${#screen_rows[@]}" == 20 ]] ||
        fail "$what: ${#printed_rows[@]} team rows printed, ${#screen_rows[@]} on the screen"
    for line in "${printed_rows[@]}"; do
        p=$((p + 1))
        [[ "${line:3}" == "${screen_rows[p - 1]:3}" ]] || { bad=1; fail "$what: row $p '$line' vs '${screen_rows[p - 1]}'"; }
        [[ "${line:1:2}" == "$(printf '%2d' "$p")" || "${line:1:2}" == " *" ]] ||
            { bad=1; fail "$what: position column of row $p: '${line:1:2}'"; }
    done
    ((bad == 0)) && pass "$what: every team row as on the screen, in table order"
    [[ "$(printf '%s\n' "${report[@]}" | grep -c '^│--│')" == 1 ]] && pass "$what: one dividing line" ||
        fail "$what: dividing lines printed: $(printf '%s\n' "${report[@]}" | grep -c '^│--│')"
    back_to_main_menu 70 43
}

print_date_fixtures() {
    local what="fixtures for a date" title
    open_item 5 5 "View fixtures for a date" "Fixtures for " "$what" || return 1
    title="$(row 9 | grep -o 'Fixtures for [A-Za-z]*, [0-9 ]* [A-Za-z]* [0-9]*' || true)"
    [[ -n "$title" ]] || fail "$what: no date title on the screen: $(row 9)"
    print_and_read 62 33 "$what" || return 1
    check_box_as_on_screen "$what" "$(centred "$title" 37)"
    back_to_main_menu 65 42
}

print_team_fixtures() {
    local what="team fixtures in team order" name="Ashbury Town"
    open_item 5 4 "View a team's fixtures" "Fixtures for $name" "team fixtures" || return 1
    [[ "$(row 22)" == *"►"* ]] || { click 66 22; wait_for "Opponent" "team order chosen"; }
    print_and_read 62 34 "$what" || return 1
    check_box_as_on_screen "$what" "$(centred "Fixtures for $name" 49)"
    [[ "${report[3]}" == " │    Opponent   │      Home      │      Away      │" ]] &&
        pass "$what: column heading" || fail "$what: column heading '${report[3]}'"
    ((${#report[@]} == 5 + 19 + 1 + 1)) && pass "$what: one line per opponent" ||
        fail "$what: ${#report[@]} lines printed"

    what="team fixtures in date order"
    click 66 24
    wait_for "│Sat 15 Aug│" "date order shown" || return 1
    print_and_read 62 34 "$what" || return 1
    check_box_as_on_screen "$what" "$(centred "Fixtures for $name" 36)"
    ((${#report[@]} == 3 + 38 + 1 + 1)) && pass "$what: one line per match" ||
        fail "$what: ${#report[@]} lines printed"
    back_to_main_menu 65 42
}

# Postponed (menu row 6) and unplayed (row 7) lists: both print under one title, every entry
# of every page; the first page's entries must be the ones printed first.
print_fixture_list() {
    local item="$1" heading="$2" empty="$3" what="$2 list"
    if ((empty)); then
        open_item 5 "$item" "View postponed fixtures" "There are no such fixtures." "$what: none this month" || return 1
        click 40 26
        wait_for ! "There are no such fixtures." "$what: box closed"
        return 0
    fi
    open_item 5 "$item" "View postponed fixtures" "$heading fixtures - Page 1/" "$what" || return 1
    local pages entries shown
    pages="$(row 9 | sed -n 's/.*Page 1\/\([0-9]*\).*/\1/p')"
    print_and_read 62 33 "$what" || return 1
    check_box_and_blank_line "$what"
    [[ "${report[1]}" == " │$(centred "Postponed Fixtures" 48)│" ]] && pass "$what: titled Postponed Fixtures" ||
        fail "$what: title line '${report[1]}'"
    entries=$((${#report[@]} - 5))
    ((entries > 10 * (pages - 1) && entries <= 10 * pages)) &&
        pass "$what: $entries entries for $pages page(s)" || fail "$what: $entries entries printed for $pages page(s)"
    shown=$((entries < 10 ? entries : 10))
    matches_screen 3 $((2 + shown)) 11 "$what first page"
    back_to_main_menu 65 42
}

# The help section of a context: its lines in the help file, without line ends.
section_lines() {
    awk -v m="..$1" '
        { sub(/\r$/, "") }
        on && /^\.\./ { exit }
        on { print }
        $0 == m { on = 1 }' "$help_source"
}

# The first line of a section as the viewer shows it: highlight marks gone, blanks trimmed.
first_line() { section_lines "$1" | head -1 | tr -d '~' | sed 's/^ *//; s/ *$//'; }
# The last line with text that one Page Down (25 lines on) brings into view, of a section that
# runs past its first page of thirty lines: lines 31 to 55.
later_line() { section_lines "$1" | sed -n '31,55p' | tr -d '~' | grep -v '^ *$' | tail -1 | sed 's/^ *//; s/ *$//'; }

# Printed from the second page: the whole section still goes to paper, and the page in view
# stays.
print_help_text() {
    local what="help text" later
    later="$(later_line MAINSCREEN)"
    open_item 24 4 "What's new in this version" "PITCHKEEPER - THE MAIN SCREEN" "$what" || return 1
    click 22 37
    wait_for "$later" "$what: second page" || return 1
    print_and_read 42 38 "$what" || return 1
    wait_for "$later" "$what: still on the second page after printing"
    if [[ "${#report[@]}" == "$(section_lines MAINSCREEN | wc -l)" &&
          "$(printf '%s\n' "${report[@]}")" == "$(section_lines MAINSCREEN | tr -d '~')" ]]; then
        pass "$what: the whole section, tildes dropped, no leading blank"
    else
        fail "$what: printed text differs from the section"
        diff <(section_lines MAINSCREEN | tr -d '~') <(printf '%s\n' "${report[@]}") | sed -n 1,8p >&2 || true
    fi
    click 60 38
    wait_for ! "PITCHKEEPER - THE MAIN SCREEN" "$what: viewer closed"
}

e2e_server e2e

echo "== every print button, each report added to LPT1 in turn"
if start; then
    steps print_league_table print_date_fixtures print_team_fixtures \
        'print_fixture_list 6 Postponed "$postponed_empty"' \
        'print_fixture_list 7 Unplayed "$unplayed_empty"' \
        print_help_text 'exit_program "Exit after printing"'
fi

# ---- help ------------------------------------------------------------------------------

# Opens help with a click, checks the section and its page buttons, pages down where there
# is more than a page, and leaves: the screen must be exactly as before the click, or as the
# saved screen BEFORE-FILE (the screen under a menu that the click closed).
check_help() {
    local column="$1" row="$2" context="$3" where="$4" before="${5:-}" count first
    count="$(section_lines "$context" | wc -l)"
    first="$(first_line "$context")"
    [[ -n "$before" ]] || { before="$work/before-help"; snapshot >"$before"; }
    click "$column" "$row"
    wait_for "$first" "$where: help $context opens" || return 1
    wait_for "Exit Help" "$where: exit button shown" || return 1
    if ((count > 30)); then
        local later
        later="$(later_line "$context")"
        screen | grep -qF "▼▼▼" && pass "$where: page buttons for $count lines" ||
            fail "$where: no page buttons for $count lines"
        screen | grep -qF -- "$later" && fail "$where: '$later' on the first page"
        click 22 37
        wait_for "$later" "$where: Page Down shows the later lines"
        wait_for ! "$first" "$where: Page Down takes the first line away"
    else
        screen | grep -qF "▼▼▼" && fail "$where: page buttons for $count lines" ||
            pass "$where: no page buttons for $count lines"
    fi
    click 60 38
    wait_same_screen "$before" "$where: Exit Help gives the screen back unchanged"
}

# Opens a screen from a menu, checks its help, and leaves it by the button at BACK-COLUMN,
# BACK-ROW: menu column, item row, a menu text, a text of the screen, the screen's name,
# the help button's column and row, the context, the way back.
help_on_screen() {
    open_item "$1" "$2" "$3" "$4" "$5" && check_help "$6" "$7" "$8" "$5" && back_to_main_menu "$9" "${10}"
}
help_from_help_menu() {
    click 24 1
    wait_for "What's new in this version" "Help menu opens" && check_help 20 "$1" "$2" "$3" "$work/main-menu"
}
postponed_help='help_on_screen 5 6 "View postponed fixtures" "Postponed fixtures - Page 1/" "postponed list" 76 4 PPNDFIXS 65 42'
unplayed_help='help_on_screen 5 7 "View postponed fixtures" "Unplayed fixtures - Page 1/" "unplayed list" 76 4 PPNDFIXS 65 42'
((postponed_empty)) && { echo "skip: no postponed list in July"; postponed_help=true; }
((unplayed_empty)) && { echo "skip: no unplayed list in June and July"; unplayed_help=true; }

echo "== every help button opens its own section"
if start; then
    snapshot >"$work/main-menu"
    steps 'check_help 76 4 MAINSCREEN "main menu HELP"' \
        'help_from_help_menu 4 MAINSCREEN "Pitchkeeper Help"' \
        'help_from_help_menu 5 WHATSNEW "What'"'"'s new"' \
        'help_on_screen 15 4 "View league table" "│Ps│     Team      │ P│" "league table" 76 4 VIEWLEAGUE 70 43' \
        'help_on_screen 15 6 "Deduct league points" "Points Deducted" "deductions" 76 4 POINTDEDUC 45 30' \
        'help_on_screen 15 7 "Reset league & scores" "Are you sure?" "reset dialog" 48 27 SURERESET 35 27' \
        'help_on_screen 5 5 "View fixtures for a date" "Fixtures for " "date screen" 76 4 FIXSFRDATE 65 42' \
        "$postponed_help" "$unplayed_help" \
        'help_on_screen 5 4 "View a team'"'"'s fixtures" "Fixtures for Ashbury Town" "team fixtures" 76 4 FIXSFRTEAM 65 42' \
        'help_on_screen 5 9 "Correct individual results" "│ N/A │" "correction screen" 76 4 CHANGEIND 65 25' \
        'exit_program "Exit after every help"'
fi

# ---- a help file that cannot serve the request -----------------------------------------

# Team 1's points deducted, from its record in the league table file.
deduction_of_team_1() { od -An -tu2 -j52 -N2 "$league/LeagTabl.PRM" | tr -d ' '; }
deduction_saved() {
    [[ "$(deduction_of_team_1)" == 7 ]] && pass "the deduction was saved" ||
        fail "team 1's saved deduction is $(deduction_of_team_1)"
}
deduct_7_from_team_1() {
    open_item 15 6 "Deduct league points" "Points Deducted" "deductions" || return 1
    click 45 12
    wait_for "Choose Team" "team chooser opens" || return 1
    click 30 13
    wait_for "Deduct how many points?" "deduction box opens" || return 1
    tm send-keys -t e2e 7 Enter
    wait_for ! "Deduct how many points?" "deduction box closes"
    back_to_main_menu 45 30
}

# Opens help where the section cannot be had: the viewer says why, prints nothing, and
# Exit Help gives the screen back.
check_help_message() {
    local column="$1" row="$2" message="$3" where="$4" before="${5:-}"
    [[ -n "$before" ]] || { before="$work/before-help"; snapshot >"$before"; }
    click "$column" "$row"
    wait_for "$message" "$where: the viewer says so" || return 1
    screen | grep -qF "▼▼▼" && fail "$where: page buttons without a section"
    local pid read_before
    pid="$(program_pid)" read_before="$(bytes_read "$(program_pid)")"
    click 42 38
    wait_idle "$pid" "$read_before"  # the click taken in: whatever it prints is printed
    [[ ! -s "$lpt1" ]] && pass "$where: Print sends nothing" || fail "$where: printed $(stat -c %s "$lpt1") bytes"
    click 60 38
    wait_same_screen "$before" "$where: Exit Help gives the screen back"
}

no_help_file() { rm "$league/LeagHelp.TXT"; }
echo "== the help file missing"
unreadable="The help file LeagHelp.TXT cannot be read (error 2)."
if start no_help_file; then
    steps deduct_7_from_team_1 \
        'check_help_message 76 4 "$unreadable" "main menu HELP"' \
        'open_item 15 4 "View league table" "│Ps│     Team      │ P│" "league table"' \
        'check_help_message 76 4 "$unreadable" "league table HELP"' \
        'back_to_main_menu 70 43' \
        'exit_program "Exit without a help file"' \
        deduction_saved
fi

# The help file without its WHATSNEW section.
short_help_file() {
    awk '{ l = $0; sub(/\r$/, "", l) } l == "..WHATSNEW" { skip = 1; next } skip && /^\.\./ { skip = 0 } !skip' \
        "$help_source" >"$league/LeagHelp.TXT"
}
echo "== a context missing from a shortened help file"
if start short_help_file; then
    grep -q '^\.\.WHATSNEW' "$league/LeagHelp.TXT" && fail "the shortened help file still holds WHATSNEW"
    steps deduct_7_from_team_1 \
        'snapshot >"$work/main-menu"' \
        'click 24 1' \
        'wait_for "What'"'"'s new in this version" "Help menu opens"' \
        'check_help_message 20 5 "Help context WHATSNEW not found in help file LeagHelp.TXT" "What'"'"'s new" "$work/main-menu"' \
        'check_help 76 4 MAINSCREEN "main menu HELP in the shortened file"' \
        'exit_program "Exit after a missing context"' \
        deduction_saved
fi

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all print and help checks passed"
