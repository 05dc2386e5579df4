#!/usr/bin/env bash
# Screenshots of the league site as a phone (360 pixels wide) and a desktop (1280) show it,
# in the light and the dark scheme, for a person to look at after a change of the pages or
# their style: the divisions' index, a division's table, results, grid, seasons and a team
# page, a club's seasons and the table export, written from
# the sample league by the built pitchkeeper-league with headless Chromium.
#   scripts/screenshots.sh [OUT-DIR]      (default: build/screenshots)
# PK_BUILD names the build folder (default: build); CHROMIUM the browser (default: chromium).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-$root/build/screenshots}")"
tool="${PK_BUILD:-$root/build}/pitchkeeper-league"
browser="${CHROMIUM:-chromium}"
[[ -x "$tool" ]] || { echo "no $tool: build first (cmake --build build)" >&2; exit 1; }
command -v "$browser" >/dev/null || { echo "no $browser: scripts/setup.sh --tests installs it" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$root/data/sample" "$work/league"
"$tool" -d "$work/league" export site -o "$work/site" >/dev/null
"$tool" -d "$work/league" export table --format html -o "$work/table.html"
mkdir -p "$out"

# The flags of a browser that reaches nothing outside; Chromium starts as root only without
# its sandbox.
flags=(--headless --disable-gpu --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --user-data-dir="$work/profile")
[[ $(id -u) -eq 0 ]] && flags+=(--no-sandbox)

# shot NAME URL WIDTH HEIGHT [FLAG...]
shot() {
    local name="$1" url="$2" width="$3" height="$4"
    shift 4
    "$browser" "${flags[@]}" "$@" --window-size="$width,$height" \
        --screenshot="$out/$name.png" "$url" >/dev/null 2>&1
    echo "$out/$name.png"
}

# The divisions' index, then one division's pages, a club's seasons and the table export.
club="$(cd "$work/site" && ls club-*.html | head -n 1)"
for page in index PRM/index PRM/results PRM/grid PRM/history PRM/team-1 "${club%.html}" table; do
    url="file://$work/site/$page.html"
    [[ $page == table ]] && url="file://$work/table.html"
    name="${page//\//-}"
    shot "$name-360" "$url" 360 1600
    shot "$name-360-dark" "$url" 360 1600 --force-dark-mode
    shot "$name-1280" "$url" 1280 1000
    shot "$name-1280-dark" "$url" 1280 1000 --force-dark-mode
done
