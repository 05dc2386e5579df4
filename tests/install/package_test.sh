#!/usr/bin/env bash
# The Debian package as a user meets it: scripts/package.sh builds it; its file list is the
# tree `cmake --install` lays out (with the man pages compressed and Debian's own files
# added); extracted into a temporary root it passes the checks of an installed tree, both
# programs run from there, and a league that pitchkeeper-league makes there takes its help
# file from the package and opens in the program, in a private tmux server. As root, also
# `apt install` of the package into a throw-away copy of this system (an overlay of / in a
# mount namespace of its own), and `apt remove`, which must leave nothing behind.
#
# Usage: package_test.sh SOURCE-DIR BUILD-DIR
#   BUILD-DIR: the package's own Release build, kept between runs
# shellcheck disable=SC2015,SC2016  # "check && pass || fail": pass never fails; dpkg's ${fields}
set -uo pipefail  # no -e: a failed check is counted and the run goes on
export LC_ALL=C.UTF-8

source_dir="$(realpath "$1")"
build_dir="$(realpath -m "$2")"

# shellcheck source=../e2e/e2e_lib.sh
source "$source_dir/tests/e2e/e2e_lib.sh"
# shellcheck source=tree_checks.sh
source "$source_dir/tests/install/tree_checks.sh"
e2e_begin package e2e
# shellcheck disable=SC2119  # no program of the build to ask for: tmux alone
e2e_need
status_file="$work/status"

echo "== the package built"
PK_JOBS="${PK_JOBS:-2}" "$source_dir/scripts/package.sh" "$build_dir" >"$work/package.log" 2>&1
status=$?
deb="$(tail -1 "$work/package.log")"
if [[ $status != 0 || "$deb" != *.deb || ! -f "$deb" ]]; then
    cat "$work/package.log" >&2
    fail "scripts/package.sh ended with status $status"
    exit 1
fi
pass "scripts/package.sh made $(basename "$deb"), lintian without errors or warnings"

echo "== its control fields"
field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == pitchkeeper ]] && pass "Package: pitchkeeper" || fail "Package: $(field Package)"
version="$(field Version)"
[[ "$version" =~ ^[0-9]+\.[0-9]+-[0-9]+$ && "$("$build_dir/pitchkeeper" --version)" == *"${version%-*}"* ]] &&
    pass "Version: $version, the programs' own" || fail "Version: $version"
[[ "$(basename "$deb")" == "pitchkeeper_${version}_$(dpkg --print-architecture).deb" ]] &&
    pass "the file is named for its version and architecture" || fail "file name $(basename "$deb")"
depends="$(field Depends)"
[[ "$depends" == *"libc6 (>="* && "$depends" == *"libncursesw6"* ]] &&
    pass "Depends found from the programs: $depends" || fail "Depends: '$depends'"
[[ "$(field Description | wc -l)" -gt 5 ]] && pass "a synopsis and a long description" ||
    fail "Description: $(field Description)"

echo "== its file list against the installed tree"
# What `cmake --install` puts under /usr, the man pages compressed, and Debian's own files.
installed="$work/installed"
cmake --install "$build_dir" --prefix "$installed/usr" >/dev/null
{
    (cd "$installed" && find . -mindepth 1 \( -type d -printf '%p/\n' -o -printf '%p\n' \)) |
        sed -E 's|(/man1/[^/]+\.1)$|\1.gz|'
    printf '%s\n' ./usr/share/doc/ ./usr/share/doc/pitchkeeper/ \
        ./usr/share/doc/pitchkeeper/copyright ./usr/share/doc/pitchkeeper/changelog.Debian.gz \
        ./usr/share/lintian/ ./usr/share/lintian/overrides/ \
        ./usr/share/lintian/overrides/pitchkeeper
} | sort >"$work/expected.list"
dpkg-deb -c "$deb" >"$work/contents"
awk '{print $6}' "$work/contents" | sort >"$work/package.list"
diff -u "$work/expected.list" "$work/package.list" >"$work/list.diff" &&
    pass "the package holds the installed tree, compressed man pages and its doc files" ||
    { cat "$work/list.diff" >&2; fail "the package's files differ from the installed tree"; }
odd="$(awk '{ want = "-rw-r--r--" }
    /^d/ { want = "drwxr-xr-x" }
    $6 ~ /^\.\/usr\/bin\/[^\/]+$/ { want = "-rwxr-xr-x" }
    $1 != want || $2 != "root/root" { print $1, $2, $6 }' "$work/contents")" || odd="(awk failed)"
[[ -z "$odd" ]] && pass "owned by root, programs 0755, files 0644, folders 0755" ||
    fail "unusual owners or modes: $odd"

echo "== extracted into a temporary root"
root="$work/root"
dpkg-deb -x "$deb" "$root" && pass "dpkg-deb -x" || { fail "dpkg-deb -x"; exit 1; }
check_tree "$root/usr" "$source_dir" ".gz"
for page in pitchkeeper pitchkeeper-league; do
    gzip -dc "$root/usr/share/man/man1/$page.1.gz" | cmp -s - "$source_dir/man/$page.1" &&
        pass "$page.1.gz is man/$page.1" || fail "$page.1.gz differs from man/$page.1"
done
grep -q "^License: Expat" "$root/usr/share/doc/pitchkeeper/copyright" &&
    grep -qF "Copyright: 2026 the Pitchkeeper authors" "$root/usr/share/doc/pitchkeeper/copyright" &&
    pass "the copyright file names the MIT (Expat) licence" || fail "copyright file"
gzip -dc "$root/usr/share/doc/pitchkeeper/changelog.Debian.gz" | head -1 |
    grep -qF "pitchkeeper ($version) " && pass "the changelog's newest entry is $version" ||
    fail "the changelog does not start with $version"

for program in pitchkeeper pitchkeeper-league; do
    out="$("$root/usr/bin/$program" --version 2>&1)"
    [[ $? == 0 && "$out" == *"${version%-*}"* ]] && pass "$program --version: $out" ||
        fail "$program --version: '$out'"
done

# The help file of the extracted root, marked, so that the league's copy shows where the tool
# found it (and not in the source tree it was built from).
help_file="$root/usr/share/pitchkeeper/LeagHelp.TXT"
sed -i 's/~PITCHKEEPER - THE MAIN SCREEN~/~PITCHKEEPER - THE MAIN SCREEN (PACKAGED)~/' "$help_file"
grep -qF "(PACKAGED)" "$help_file" || fail "the help file has no main screen title to mark"
league="$work/league"
mkdir "$league"
printf 'Ashby\nBrook\nCrane\nDale\n' >"$work/teams.txt"
"$root/usr/bin/pitchkeeper-league" --dir "$league" new --league PKG --name "Packaged League" \
    --first-day 2026-08-08 "$work/teams.txt" >/dev/null && pass "pitchkeeper-league new made a league" ||
    fail "pitchkeeper-league new failed"
cmp -s "$league/LeagHelp.TXT" "$help_file" && pass "the league's help file is the package's" ||
    fail "the league's help file is not the one of the extracted root"

tm new-session -d -x 80 -y 50 -s e2e "sleep 600"
tm respawn-pane -k -t e2e -c "$league" \
    "sh -c '\"$root/usr/bin/pitchkeeper\"; echo \$? > \"$status_file\"; exec sleep 600'"
if wait_for "Version ${version%-*}" "the packaged program shows its About box"; then
    click 40 33
    wait_for "Packaged League, Season 2026-27" "the new league opens"
    click 76 4
    wait_for "PITCHKEEPER - THE MAIN SCREEN (PACKAGED)" "its help comes from the package's file"
    click 60 38
    wait_for ! "Exit Help" "the help closes"
    click 72 12
    got="$(wait_status)"
    [[ "$got" == 0 ]] && pass "Exit: status 0" || fail "Exit: status $got"
fi

# --- As root: installed with apt into a throw-away copy of this system, and removed ----------
# Runs in a mount namespace of its own: the system's root seen through an overlay whose
# changes go to a tmpfs that ends with the namespace.
apt_in_overlay() {
    local base="$1" deb="$2" version="$3"
    set -euo pipefail
    local layer="$base/layer" merged="$base/merged"
    mount -t tmpfs pk-package-layer "$layer"
    mkdir "$layer/upper" "$layer/work"
    mount -t overlay pk-package-root \
        -o "lowerdir=/,upperdir=$layer/upper,workdir=$layer/work" "$merged"
    mount --bind /dev "$merged/dev"
    mount -t proc proc "$merged/proc"
    in_root() { chroot "$merged" env DEBIAN_FRONTEND=noninteractive PATH=/usr/sbin:/usr/bin:/sbin:/bin "$@"; }
    mkdir "$merged/tmp/pk-package"
    cp "$deb" "$merged/tmp/pk-package/"
    local inside
    inside="/tmp/pk-package/$(basename "$deb")"
    in_root apt-get check -q >/dev/null 2>&1 || { echo "skip: apt-get check fails on this system"; return 3; }

    in_root apt-get install -y -q --no-install-recommends "$inside" >"$base/install.log" 2>&1 ||
        { cat "$base/install.log" >&2; echo "FAIL: apt install ./$(basename "$deb")" >&2; return 1; }
    echo "ok: apt install ./$(basename "$deb")"
    local failed=0
    [[ "$(in_root dpkg-query -W -f='${Status} ${Version}' pitchkeeper)" == "install ok installed $version" ]] &&
        echo "ok: dpkg knows pitchkeeper $version installed" || { echo "FAIL: not installed" >&2; failed=1; }
    in_root pitchkeeper --version >/dev/null && in_root pitchkeeper-league --version >/dev/null &&
        echo "ok: both programs run from the PATH" || { echo "FAIL: the programs do not run" >&2; failed=1; }
    in_root sh -c 'mkdir /tmp/pk-package/league && cd /tmp/pk-package/league &&
        printf "Ashby\nBrook\n" | pitchkeeper-league new --league NEW --name New --first-day 2026-08-08 - >/dev/null &&
        cmp -s LeagHelp.TXT /usr/share/pitchkeeper/LeagHelp.TXT' &&
        echo "ok: a league made by the installed tool gets /usr/share/pitchkeeper/LeagHelp.TXT" ||
        { echo "FAIL: the installed tool did not copy the help file" >&2; failed=1; }

    in_root apt-get remove -y -q pitchkeeper >"$base/remove.log" 2>&1 ||
        { cat "$base/remove.log" >&2; echo "FAIL: apt remove pitchkeeper" >&2; return 1; }
    echo "ok: apt remove pitchkeeper"
    local state
    state="$(in_root dpkg-query -W -f='${db:Status-Status}' pitchkeeper 2>/dev/null || true)"
    [[ -z "$state" || "$state" == not-installed ]] && echo "ok: dpkg keeps nothing of it (${state:-unknown})" ||
        { echo "FAIL: dpkg status after remove: $state" >&2; failed=1; }
    # Whatever the install and the removal changed besides the package manager's own records
    # (and this test's folder) was left behind.
    local left
    left="$(cd "$layer/upper" && find . -mindepth 1 ! -type d -print | grep -vE \
        '^\./(var/lib/(dpkg|apt)|var/cache/(apt|man|debconf|ldconfig)|var/log|tmp/pk-package|etc/ld\.so\.cache$)' || true)"
    local dir
    for dir in usr/share/pitchkeeper usr/share/doc/pitchkeeper usr/share/lintian/overrides/pitchkeeper \
        usr/bin/pitchkeeper usr/bin/pitchkeeper-league usr/share/man/man1/pitchkeeper.1.gz; do
        [[ -e "$merged/$dir" ]] && left+=" /$dir"
    done
    [[ -z "$left" ]] && echo "ok: apt remove leaves nothing behind" ||
        { echo "FAIL: left behind: $left" >&2; failed=1; }
    return "$failed"
}

echo "== installed with apt and removed, in a throw-away root"
if [[ "$(id -u)" != 0 ]]; then
    echo "skip: not root; apt install and apt remove are tried only as root"
elif ! command -v unshare >/dev/null || ! command -v apt-get >/dev/null; then
    echo "skip: unshare or apt-get is missing"
else
    base="$work/overlay"
    mkdir -p "$base/layer" "$base/merged"
    if ! unshare --mount --propagation private sh -c \
            "mount -t tmpfs pk-probe '$base/layer' && mkdir '$base/layer/u' '$base/layer/w' &&
             mount -t overlay pk-probe -o 'lowerdir=/,upperdir=$base/layer/u,workdir=$base/layer/w' \
             '$base/merged'" 2>/dev/null; then
        echo "skip: this system lets no mount namespace with an overlay of / be made"
    else
        out="$(unshare --mount --propagation private bash -c \
            "$(declare -f apt_in_overlay); apt_in_overlay \"\$@\"" _ "$base" "$deb" "$version" 2>&1)"
        status=$?
        echo "$out"
        if [[ $status == 3 ]]; then
            :
        elif [[ $status != 0 ]] || grep -q '^FAIL' <<<"$out"; then
            failures=$((failures + 1))
        fi
    fi
    # Each mount went with its namespace; a folder still mounted here is never deleted.
    if mountpoint -q "$base/merged" || mountpoint -q "$base/layer"; then
        fail "a mount of the throw-away root outlived its namespace; $work is left as it is"
        tm kill-server 2>/dev/null || true
        trap - EXIT
        exit 1
    fi
fi

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all package checks passed"
