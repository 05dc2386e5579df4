# shellcheck shell=bash disable=SC2015  # "check && pass || fail": pass never fails
# The checks an installed tree must pass, whether `cmake --install` or the Debian package laid
# it out: both programs, their man pages, the help file and the sample leagues, whose copy
# elsewhere must still hold a real help file and load in the league tool. Sourced; uses
# pass and fail.
#
# check_tree PREFIX SOURCE-DIR MAN-SUFFIX: the tree under PREFIX (its bin and share), built
# from SOURCE-DIR, its man pages named with MAN-SUFFIX ("" or ".gz").
check_tree() {
    local prefix="$1" source_dir="$2" man_suffix="$3" f
    local share="$prefix/share/pitchkeeper"
    for f in bin/pitchkeeper bin/pitchkeeper-league "share/man/man1/pitchkeeper.1$man_suffix" \
        "share/man/man1/pitchkeeper-league.1$man_suffix" share/pitchkeeper/LeagHelp.TXT; do
        [[ -f "$prefix/$f" ]] && pass "$f installed" || fail "$f missing"
    done

    local help="$share/sample/LeagHelp.TXT"
    [[ -f "$help" && ! -L "$help" ]] && pass "the sample's help file is a file, not a link" ||
        fail "the sample's help file is $(stat -c %F "$help" 2>/dev/null || echo missing)"
    cmp -s "$help" "$source_dir/data/LeagHelp.TXT" &&
        pass "the sample's help file is the shipped one" ||
        fail "the sample's help file differs from data/LeagHelp.TXT"

    # A copy of the installed sample, as a user would make to start from it.
    local copy
    copy="$(mktemp -d)"
    cp -r "$share/sample/." "$copy"
    [[ -s "$copy/LeagHelp.TXT" ]] && pass "a copy keeps a readable help file" ||
        fail "a copy of the sample has no readable help file"
    "$prefix/bin/pitchkeeper-league" -d "$copy" check >/dev/null &&
        pass "the copied sample checks clean" || fail "the copied sample does not check clean"
    rm -rf "$copy"
}
