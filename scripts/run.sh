#!/usr/bin/env bash
# Builds Pitchkeeper and its companion pitchkeeper-league, and runs Pitchkeeper on the sample
# leagues. The first run copies data/sample to work/, which later runs keep using, so the
# results you enter survive between runs and the bundled sample stays clean. Arguments go to the program as they are, from the directory
# you are in: scripts/run.sh DIR runs on the leagues in DIR, scripts/run.sh --help.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -DPK_TESTS=OFF >/dev/null
cmake --build "$root/build" --target pitchkeeper pitchkeeper-league -j "$(nproc)" >/dev/null
if [[ $# -gt 0 ]]; then
    exec "$root/build/pitchkeeper" "$@"
fi
if [[ ! -d "$root/work" ]]; then
    # Copied aside and renamed, so an interrupted first copy never leaves a half league.
    rm -rf "$root/work.new"
    mkdir "$root/work.new"
    cp "$root"/data/sample/* "$root/work.new/"
    mv "$root/work.new" "$root/work"
fi
# The help file on its own too, so a working copy made before it shipped gets it as well.
if ! ls "$root/work" | grep -qix 'leaghelp\.txt'; then
    cp "$root/data/LeagHelp.TXT" "$root/work/"
fi
cd "$root/work"
exec "$root/build/pitchkeeper"
