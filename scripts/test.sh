#!/usr/bin/env bash
# Builds Pitchkeeper and runs the whole test suite twice: once as built for use, once under
# AddressSanitizer and UndefinedBehaviorSanitizer; then builds the fuzz targets with clang++
# and runs each briefly from its seed corpus. Ends with one summary line for the three passes
# and a non-zero status when any failed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# Parallel jobs for the builds and ctest: PK_JOBS when set, else one a core up to 8, so that
# a large shared machine is not flooded (the e2e tests run real programs in tmux panes).
jobs="${PK_JOBS:-$(nproc)}"
if [[ -z "${PK_JOBS:-}" ]] && ((jobs > 8)); then jobs=8; fi
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
    echo "PK_JOBS must be a whole number of jobs, 1 or more, not \"$jobs\"" >&2
    exit 64
fi
"$root/scripts/setup.sh" --tests

# run_pass NAME BUILD-DIR CMAKE-ARGS...: builds and tests one pass; leaves its result in
# pass_result ("N of M passed" or "build failed").
run_pass() {
    local name="$1" dir="$2" log
    shift 2
    echo "== $name"
    if ! cmake -S "$root" -B "$dir" "$@" >/dev/null ||
        ! cmake --build "$dir" -j "$jobs"; then
        pass_result="build failed"
        return 1
    fi
    log="$(mktemp)"
    local status=0
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" 2>&1 | tee "$log" || status=$?
    pass_result="$(grep -Eo '[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log" |
        tail -1)"
    [[ -n "$pass_result" ]] || pass_result="no test result"
    rm -f "$log"
    return "$status"
}

plain_ok=0
asan_ok=0
fuzz_ok=0
run_pass "build and test" "$root/build" -DPK_TESTS=ON || plain_ok=1
plain_result="$pass_result"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    run_pass "build and test under AddressSanitizer and UndefinedBehaviorSanitizer" \
    "$root/build-asan" -DPK_TESTS=ON -DPK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug || asan_ok=1
asan_result="$pass_result"
# Each fuzz target for a fixed number of inputs from a fixed seed, from its seeds and past
# findings (fuzz/run.sh fuzzes them longer, at random).
run_pass "fuzz targets, a fixed run each" "$root/build-fuzz" \
    -DCMAKE_CXX_COMPILER=clang++ -DPK_FUZZ=ON -DPK_TESTS=OFF || fuzz_ok=1
fuzz_result="$pass_result"

all_ok=$((plain_ok == 0 && asan_ok == 0 && fuzz_ok == 0))
if ((all_ok)); then verdict="PASSED"; else verdict="FAILED"; fi
echo "== $verdict: plain build $plain_result; sanitizer build $asan_result;" \
    "fuzz smoke $fuzz_result"
((all_ok))
