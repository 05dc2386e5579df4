#!/usr/bin/env bash
# Pitchkeeper's benchmarks: builds the program and its yardsticks in build-bench/ and prints
# one table, each figure beside a reference doing the same work, measured in the same run,
# interleaved: medians of 20 pairs, in three separate runs (a fresh harness and fresh
# programs each), the ratio with both its interquartile range within the runs and its spread
# from run to run (bench/combine.py); each frame's bytes also against the fewest it needs
# (bench/fewest.py). A measurement, not a test: nothing here passes or fails. It prints how
# long the whole took.
#
# Usage: bench/run.sh [--quick] [--cpus LIST] [--runs N] [--only stripe|core]
#   --quick       5 pairs and short spans, to try it out
#   --only stripe the stripe colour click alone (its rows, in every run)
#   --only core   the league core's benchmarks alone (posting, sorting, reading, saving)
#   --cpus LIST   pin the whole run (harness and programs) to these CPUs, as taskset -c LIST
#   --runs N      separate runs (default 3)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
quick=()
cpus=""
runs=3
journal_pairs=10
only=()
while (($#)); do
    case "$1" in
        --quick) quick=(--quick); journal_pairs=4 ;;
        --cpus) cpus="${2:?--cpus needs a list}"; shift ;;
        --runs) runs="${2:?--runs needs a number}"; shift ;;
        --only) only=(--only "${2:?--only needs a figure}"); shift ;;
        *) echo "usage: bench/run.sh [--quick] [--cpus LIST] [--runs N] [--only stripe|core]" >&2
           exit 2 ;;
    esac
    shift
done
command -v python3 >/dev/null || { echo "python3 is needed" >&2; exit 1; }
# The fewest-bytes yardstick against frames worked out by hand, before it is used.
python3 "$root/bench/fewest.py" >/dev/null ||
    { echo "bench/fewest.py disagrees with its frames worked out by hand" >&2; exit 1; }

# Release, as the README's build of the program.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPK_TESTS=OFF -DPK_BENCH=ON >/dev/null
cmake --build "$build" -j4 --target pitchkeeper pk_replay_ncurses pk_screen_dump \
    pk_flushed_journal pk_unflushed_journal >/dev/null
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
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
for ((run = 1; run <= runs; run++)); do
    echo "run $run of $runs" >&2
    "${pin[@]}" python3 "$root/bench/bench.py" \
        --prog "$build/pitchkeeper" \
        --replay "$build/bench/pk_replay_ncurses" \
        --dump "$build/bench/pk_screen_dump" \
        --sample "$root/data/sample" \
        --json "$out/run$run.json" \
        "${core[@]}" "${cpus_arg[@]}" "${quick[@]}" "${only[@]}" >/dev/null
    ((${#only[@]} == 0)) || continue
    # The journal's cost: its league on the project's disk (build-bench/), not /tmp.
    "${pin[@]}" python3 "$root/bench/journal_cost.py" "$build/bench/pk_flushed_journal" \
        "$build/bench/pk_unflushed_journal" "${journal_pairs}" "$build" \
        "$out/run$run.journal.json" >/dev/null ||
        echo "run $run: the journal's cost could not be measured (see above)" >&2
done
python3 "$root/bench/combine.py" "$out"/run*.json
echo "the whole took $((SECONDS / 60)) min $((SECONDS % 60)) s" >&2
