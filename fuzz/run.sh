#!/usr/bin/env bash
# Runs the libFuzzer targets.
#
#   fuzz/run.sh [SECONDS [TARGET...]]
#       Builds the targets with clang++ in build-fuzz (or $PK_FUZZ_BUILD) and runs them (all
#       of them unless named) side by side for SECONDS each (600 unless given), each from a
#       fresh copy of its seeds in fuzz/corpus and its past findings in fuzz/regressions, with
#       a random seed for libFuzzer's choices. Logs go to BUILD/fuzz/logs, inputs that found a
#       fault to BUILD/fuzz/findings; the grown corpora are thrown away.
#   fuzz/run.sh --smoke RUNS SEED BINARY FINDINGS CORPUS...
#       One target for RUNS inputs from a copy of the CORPUS folders, with libFuzzer's
#       choices made from SEED, as the test pass runs it: the same seed, the same run.
#
# A target stops at the first crash, leak, time-out (10 s for one input) or broken invariant,
# saves the input under FINDINGS and fails.
set -euo pipefail

# fuzz_one BINARY FINDINGS OPTION... -- CORPUS...: runs one target; its status is the target's.
fuzz_one() {
    local binary="$1" findings work status=0 options=()
    # Absolute, as the help target works in a directory of its own.
    findings="$(mkdir -p "$2" && cd "$2" && pwd)"
    shift 2
    while [[ "$1" != "--" ]]; do
        options+=("$1")
        shift
    done
    shift
    work="$(mktemp -d)"
    local dir
    for dir in "$@"; do
        if [[ -d "$dir" ]]; then cp -R "$dir"/. "$work"/; fi
    done
    "$binary" "${options[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$findings/$(basename "$binary")-" "$work" || status=$?
    rm -rf "$work"
    return "$status"
}

if [[ "${1:-}" == "--smoke" ]]; then
    runs="$2" seed="$3" binary="$4" findings="$5"
    shift 5
    fuzz_one "$binary" "$findings" -runs="$runs" -seed="$seed" -- "$@"
    exit
fi

root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-600}"
shift || true
build="${PK_FUZZ_BUILD:-$root/build-fuzz}"
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DPK_FUZZ=ON -DPK_TESTS=OFF >/dev/null
cmake --build "$build" -j "${PK_JOBS:-$(nproc)}"

targets=("$@")
if ((${#targets[@]} == 0)); then
    for dir in "$root"/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi
logs="$build/fuzz/logs"
mkdir -p "$logs"
pids=()
for t in "${targets[@]}"; do
    fuzz_one "$build/fuzz/$t" "$build/fuzz/findings" -max_total_time="$seconds" -- \
        "$root/fuzz/corpus/$t" "$root/fuzz/regressions/$t" >"$logs/$t.log" 2>&1 &
    pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
    t="${targets[$i]}"
    if wait "${pids[$i]}"; then result="clean"; else result="FAULT FOUND"; failed=1; fi
    runs="$(grep -Eo 'Done [0-9]+ runs in [0-9]+ second' "$logs/$t.log" | tail -1 || true)"
    cov="$(grep -Eo 'cov: [0-9]+ ft: [0-9]+' "$logs/$t.log" | tail -1 || true)"
    seed="$(grep -Eo 'Seed: [0-9]+' "$logs/$t.log" | head -1 || true)"
    echo "$t: $result; ${runs:-no run count}; ${cov:-no coverage}; ${seed:-no seed};" \
        "log $logs/$t.log"
done
exit "$failed"
