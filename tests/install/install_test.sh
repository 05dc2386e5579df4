#!/usr/bin/env bash
# The tree `cmake --install` lays out, installed into a temporary prefix: see tree_checks.sh.
#
# Usage: install_test.sh BUILD-DIR SOURCE-DIR
# shellcheck disable=SC2015  # "check && pass || fail": pass never fails
set -euo pipefail

build_dir="$(realpath "$1")"
source_dir="$(realpath "$2")"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
failures=0
pass() { echo "ok: $*"; }
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# shellcheck source=tree_checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/tree_checks.sh"

cmake --install "$build_dir" --prefix "$prefix" >/dev/null
check_tree "$prefix" "$source_dir" ""

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all install checks passed"
