#!/usr/bin/env bash
# Runs the libFuzzer targets.
#
#   fuzz/run.sh [SECONDS [TARGET...]]
#       Builds the targets with clang++ in build-fuzz (or $PK_FUZZ_BUILD) and runs them (all
#       of them unless named) side by side for SECONDS each (600 unless given), each from a
#       fresh copy of its seed corpus in fuzz/corpus. Logs go to BUILD/fuzz/logs, inputs that
#       found a fault to BUILD/fuzz/findings; the grown corpora are thrown away.
#   fuzz/run.sh --smoke SECONDS BINARY SEEDS FINDINGS
#       One target for SECONDS from a copy of SEEDS, as the test pass runs it.
#
# A target stops at the first crash, leak, time-out (10 s for one input) or broken invariant,
# saves the input under FINDINGS and fails.
set -euo pipefail

# fuzz_one BINARY SEEDS SECONDS FINDINGS: runs one target; its status is the target's.
fuzz_one() {
    local binary="$1" seeds="$2" seconds="$3" findings work status=0
    # Absolute, as the help target works in a directory of its own.
    findings="$(mkdir -p "$4" && cd "$4" && pwd)"
    work="$(mktemp -d)"
    cp -R "$seeds"/. "$work"/
    "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$findings/$(basename "$binary")-" "$work" || status=$?
    rm -rf "$work"
    return "$status"
}

if [[ "${1:-}" == "--smoke" ]]; then
    fuzz_one "$3" "$4" "$2" "$5"
    exit
fi

root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-600}"
shift || true
build="${PK_FUZZ_BUILD:-$root/build-fuzz}"
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DPK_FUZZ=ON -DPK_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

targets=("$@")
if ((${#targets[@]} == 0)); then
    for dir in "$root"/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi
logs="$build/fuzz/logs"
mkdir -p "$logs"
pids=()
for t in "${targets[@]}"; do
    fuzz_one "$build/fuzz/$t" "$root/fuzz/corpus/$t" "$seconds" "$build/fuzz/findings" \
        >"$logs/$t.log" 2>&1 &
    pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
    t="${targets[$i]}"
    if wait "${pids[$i]}"; then result="clean"; else result="FAULT FOUND"; failed=1; fi
    runs="$(grep -Eo 'Done [0-9]+ runs in [0-9]+ second' "$logs/$t.log" | tail -1 || true)"
    cov="$(grep -Eo 'cov: [0-9]+ ft: [0-9]+' "$logs/$t.log" | tail -1 || true)"
    echo "$t: $result; ${runs:-no run count}; ${cov:-no coverage}; log $logs/$t.log"
done
exit "$failed"
