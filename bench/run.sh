#!/usr/bin/env bash
# Pitchkeeper's benchmarks: builds the program and its yardsticks in build-bench/ and prints
# one table, each figure beside a reference doing the same work, measured in the same run,
# interleaved: medians of 20 pairs and the median and interquartile range of the ratios. A
# measurement, not a test: nothing here passes or fails.
#
# Usage: bench/run.sh [--quick] [--cpus LIST]
#   --quick       5 pairs and short spans, to try it out
#   --cpus LIST   pin the whole run (harness and programs) to these CPUs, as taskset -c LIST
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
quick=()
cpus=""
while (($#)); do
    case "$1" in
        --quick) quick=(--quick) ;;
        --cpus) cpus="${2:?--cpus needs a list}"; shift ;;
        *) echo "usage: bench/run.sh [--quick] [--cpus LIST]" >&2; exit 2 ;;
    esac
    shift
done
command -v python3 >/dev/null || { echo "python3 is needed" >&2; exit 1; }

cmake -S "$root" -B "$build" -DPK_TESTS=OFF -DPK_BENCH=ON >/dev/null
cmake --build "$build" -j4 --target pitchkeeper pk_replay_ncurses pk_screen_dump >/dev/null
core=()
if cmake --build "$build" -j4 --target pk_core_bench >/dev/null 2>&1; then
    core=(--core "$build/bench/pk_core_bench")
fi

pin=()
if [[ -n "$cpus" ]]; then
    pin=(taskset -c "$cpus")
    cpus_arg=(--cpus "$cpus")
else
    cpus_arg=()
fi
exec "${pin[@]}" python3 "$root/bench/bench.py" \
    --prog "$build/pitchkeeper" \
    --replay "$build/bench/pk_replay_ncurses" \
    --dump "$build/bench/pk_screen_dump" \
    --sample "$root/data/sample" \
    "${core[@]}" "${cpus_arg[@]}" "${quick[@]}"
