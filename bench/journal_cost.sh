#!/usr/bin/env bash
# Builds the program and its unflushed-journal yardstick in build-bench/ and measures what
# the change journal's flush adds to each result (bench/journal_cost.py). A measurement, not a
# test.
#
# Usage: bench/journal_cost.sh [PAIRS]      default 20 match dates each way
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
command -v python3 >/dev/null || { echo "python3 is needed" >&2; exit 1; }
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPK_TESTS=OFF -DPK_BENCH=ON >/dev/null
cmake --build "$build" -j4 --target pk_flushed_journal pk_unflushed_journal >/dev/null
exec python3 "$root/bench/journal_cost.py" "$build/bench/pk_flushed_journal" \
    "$build/bench/pk_unflushed_journal" "${1:-20}" "$build"
