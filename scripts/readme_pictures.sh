#!/usr/bin/env bash
# Makes the README's pictures again from the real programs, for when a screen or a page
# changes: the league table screen as an 80 x 50 terminal shows it (pitchkeeper in tmux,
# read back with its colours and drawn as a grid of monospace cells by pane_to_html.py), and
# two pages of the league site (export site): the table on a desktop, a team's page on a
# phone in the dark scheme. All from the sample league, pictured by headless Chromium.
#   scripts/readme_pictures.sh [OUT-DIR]      (default: doc/images)
# PK_BUILD names the build folder (default: build). With faketime (scripts/setup.sh
# --tests) the status line shows a fixed date, so that a picture changes only with a screen.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-$root/doc/images}")"
build="$(realpath "${PK_BUILD:-$root/build}")"
browser="${CHROMIUM:-chromium}"
for program in pitchkeeper pitchkeeper-league; do
    [[ -x "$build/$program" ]] || { echo "no $build/$program: build first" >&2; exit 1; }
done
command -v "$browser" >/dev/null || { echo "no $browser: scripts/setup.sh --tests installs it" >&2; exit 1; }

# shellcheck source=../tests/e2e/e2e_lib.sh
source "$root/tests/e2e/e2e_lib.sh"
e2e_begin pictures pictures
e2e_need "$build/pitchkeeper"
mkdir -p "$out"

# A browser that reaches nothing outside; as root Chromium starts only without its sandbox.
flags=(--headless --disable-gpu --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --hide-scrollbars
       --user-data-dir="$work/profile")
[[ $(id -u) -eq 0 ]] && flags+=(--no-sandbox)

# picture NAME URL WIDTH HEIGHT [FLAG...]
picture() {
    local name="$1" url="$2" size="$3x$4"
    shift 4
    "$browser" "${flags[@]}" "$@" --window-size="$size" --screenshot="$out/$name.png" \
        "$url" >/dev/null 2>&1
    echo "$out/$name.png: $(stat -c %s "$out/$name.png") bytes"
}

cp -r "$root/data/sample" "$work/league"

# The table screen: from the About box to the League menu's View league table.
today=()
command -v faketime >/dev/null &&
    today=(bash "$root/scripts/on_day.sh" "2026-12-14 12:00:00")
tm new-session -d -x 80 -y 50 -s pictures -c "$work/league" \
    "env TERM=tmux-256color ${today[*]@Q} '$build/pitchkeeper'; exec sleep 600"
tm set -sg escape-time 10
wait_for "Version 1.2" "About box shown" >/dev/null
click 40 33
wait_for "Exit" "main screen shown" >/dev/null
wait_for ! "Version 1.2" "About box gone" >/dev/null
click 15 1
wait_for "View league table" "League menu open" >/dev/null
click 10 4
wait_for "Stripe Colour" "league table shown" >/dev/null
((failures == 0)) || exit 1
# A frame can reach tmux in several writes: the pane once two readings agree.
tm capture-pane -e -N -p -t pictures >"$work/pane"
for _ in $(seq 20); do
    sleep 0.2
    tm capture-pane -e -N -p -t pictures >"$work/pane.again"
    cmp -s "$work/pane" "$work/pane.again" && break
    mv "$work/pane.again" "$work/pane"
done
python3 "$root/scripts/pane_to_html.py" 80 50 <"$work/pane" >"$work/table-screen.html"
# 80 cells of DejaVu Sans Mono at 16 px and 50 rows of 18 px.
picture table-screen "file://$work/table-screen.html" 771 900

"$build/pitchkeeper-league" -d "$work/league" export site -o "$work/site" >/dev/null
# The Premier League's own pages in the whole directory's site.
picture site-table "file://$work/site/PRM/index.html" 900 960
picture site-team-phone-dark "file://$work/site/PRM/team-1.html" 360 740 --force-dark-mode
