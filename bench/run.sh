#!/usr/bin/env bash
# Pitchkeeper's benchmarks: builds the program and its yardsticks in build-bench/ and prints
# one table, each figure beside a reference measured in the same run, interleaved, medians
# of 20 pairs. A measurement, not a test: nothing here passes or fails.
#
# Usage: bench/run.sh [--quick]      --quick: 5 pairs and short spans, to try it out
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
quick=()
for arg in "$@"; do
    case "$arg" in
        --quick) quick=(--quick) ;;
        *) echo "usage: bench/run.sh [--quick]" >&2; exit 2 ;;
    esac
done
command -v python3 >/dev/null || { echo "python3 is needed" >&2; exit 1; }

cmake -S "$root" -B "$build" -DPK_TESTS=OFF -DPK_BENCH=ON >/dev/null
cmake --build "$build" -j4 --target pitchkeeper pk_minimal_ncurses pk_screen_dump >/dev/null
core=()
if cmake --build "$build" -j4 --target pk_core_bench >/dev/null 2>&1; then
    core=(--core "$build/bench/pk_core_bench")
fi

exec python3 "$root/bench/bench.py" \
    --prog "$build/pitchkeeper" \
    --minimal "$build/bench/pk_minimal_ncurses" \
    --dump "$build/bench/pk_screen_dump" \
    --sample "$root/data/sample" \
    "${core[@]}" "${quick[@]}"
