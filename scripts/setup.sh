#!/usr/bin/env bash
# Installs what Pitchkeeper needs to build on Debian 12; with --tests, what its tests need too,
# and with --bench, what bench/run.sh needs (Google Benchmark for the league core).
# As root it installs missing packages with apt-get; otherwise it prints the command to run.
#   scripts/setup.sh [--tests] [--bench]
set -euo pipefail

# libcli11-dev: the command line of pitchkeeper-league.
packages=(g++ make cmake pkg-config libncurses-dev libcli11-dev)
for arg in "$@"; do
    case "$arg" in
        # clang++ with libFuzzer and the sanitizer runtimes builds the fuzz targets; Debian's
        # python3-jsonschema and python3-icalendar check the JSON and calendar exports.
        --tests) packages+=(libgtest-dev libgmock-dev tmux procps ncurses-bin clang libclang-rt-14-dev python3 python3-jsonschema python3-icalendar) ;;
        --bench) packages+=(libbenchmark-dev python3) ;;
        *) echo "usage: scripts/setup.sh [--tests] [--bench]" >&2; exit 2 ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them with:  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
