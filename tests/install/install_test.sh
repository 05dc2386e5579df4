#!/usr/bin/env bash
# The installed tree: both programs, their man pages, the help file and the sample leagues,
# whose copy elsewhere must still hold a real help file and load in the league tool.
#
# Usage: install_test.sh BUILD-DIR SOURCE-DIR
set -euo pipefail

build_dir="$(realpath "$1")"
source_dir="$(realpath "$2")"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
failures=0
pass() { echo "ok: $*"; }
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cmake --install "$build_dir" --prefix "$prefix" >/dev/null
share="$prefix/share/pitchkeeper"
for f in bin/pitchkeeper bin/pitchkeeper-league share/man/man1/pitchkeeper.1 \
    share/man/man1/pitchkeeper-league.1 share/pitchkeeper/LeagHelp.TXT; do
    [[ -f "$prefix/$f" ]] && pass "$f installed" || fail "$f missing"
done

help="$share/sample/LeagHelp.TXT"
[[ -f "$help" && ! -L "$help" ]] && pass "the sample's help file is a file, not a link" ||
    fail "the sample's help file is $(stat -c %F "$help" 2>/dev/null || echo missing)"
cmp -s "$help" "$source_dir/data/LeagHelp.TXT" && pass "the sample's help file is the shipped one" ||
    fail "the sample's help file differs from data/LeagHelp.TXT"

# A copy of the installed sample, as a user would make to start from it.
cp -r "$share/sample" "$prefix/copy"
[[ -s "$prefix/copy/LeagHelp.TXT" ]] && pass "a copy keeps a readable help file" ||
    fail "a copy of the sample has no readable help file"
"$prefix/bin/pitchkeeper-league" -d "$prefix/copy" check >/dev/null &&
    pass "the copied sample checks clean" || fail "the copied sample does not check clean"

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all install checks passed"
