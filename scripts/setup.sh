#!/usr/bin/env bash
# Installs what Pitchkeeper needs to build on Debian 12; with --tests, what its tests need too,
# with --package, what scripts/package.sh needs; and with --bench, what bench/run.sh needs
# (Google Benchmark for the league core).
# As root it installs missing packages with apt-get; otherwise it prints the command to run
# as root, the same one. --tests also installs the web pages' validators from npm into
# build-tools/site-validators (for any user: they stay in the source tree, git-ignored).
#   scripts/setup.sh [--tests] [--package] [--bench]
set -euo pipefail

# libcli11-dev: the command line of pitchkeeper-league.
packages=(g++ make cmake pkg-config libncurses-dev libcli11-dev)
# dpkg-dev: the build flags and the library dependencies of the Debian package; file: for
# CPack to find the programs among its files; lintian: Debian's check of the package.
package_tools=(dpkg-dev file lintian)
for arg in "$@"; do
    case "$arg" in
        # clang++ with libFuzzer and the sanitizer runtimes builds the fuzz targets; faketime
        # runs the terminal goldens on other days than today; strace stops the program at a
        # chosen file operation for the crash test; Debian's python3-jsonschema and
        # python3-icalendar check the JSON and calendar exports.
        --tests) packages+=(libgtest-dev libgmock-dev tmux procps ncurses-bin clang
                            libclang-rt-14-dev python3 python3-jsonschema python3-icalendar
                            faketime strace "${package_tools[@]}"
                            # Headless Chromium and its WebDriver: the browser that axe checks
                            # the league site's pages in, and that takes its screenshots.
                            chromium chromium-driver)
              tests=1
              # Java runs the Nu Html Checker (vnu.jar), Node.js axe; any Java or Node.js
              # already there does.
              command -v java >/dev/null || packages+=(default-jre-headless)
              command -v npm >/dev/null || packages+=(npm) ;;
        --package) packages+=("${package_tools[@]}") ;;
        --bench) packages+=(libbenchmark-dev python3) ;;
        *) echo "usage: scripts/setup.sh [--tests] [--package] [--bench]" >&2; exit 2 ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# The validators of the league site, at the versions tests/tools/validators pins: the Nu Html
# Checker (vnu-jar) and axe-core's command line (@axe-core/cli), which drives Debian's
# chromedriver (so npm's own download of one is skipped). Again only when the pinned
# versions changed.
install_validators() {
    local root pins into
    root="$(cd "$(dirname "$0")/.." && pwd)"
    pins="$root/tests/tools/validators"
    into="$root/build-tools/site-validators"
    if cmp -s "$pins/package-lock.json" "$into/package-lock.json" &&
        [[ -x "$into/node_modules/.bin/axe" ]]; then
        return 0
    fi
    echo "Installing the site validators into $into"
    rm -rf "$into"
    mkdir -p "$into"
    cp "$pins/package.json" "$pins/package-lock.json" "$into/"
    (cd "$into" && CHROMEDRIVER_SKIP_DOWNLOAD=true npm ci --ignore-scripts --no-audit \
        --no-fund --loglevel=error)
}

if [[ ${#missing[@]} -eq 0 ]]; then
    [[ ${tests:-0} -eq 0 ]] || install_validators
    exit 0
fi

# The install, after fetching the package lists when the machine has none yet (a fresh
# debootstrap or container has none).
command="apt-get install -y --no-install-recommends ${missing[*]}"
if ! compgen -G "/var/lib/apt/lists/*_Packages*" >/dev/null; then
    command="apt-get update && $command"
fi

if [[ $(id -u) -eq 0 ]]; then
    echo "Installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive bash -c "$command"
    [[ ${tests:-0} -eq 0 ]] || install_validators
else
    # No sudo assumed: a Debian installed with a root password has none.
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them as root:  $command" >&2
    echo "for example with:      su -c '$command'" >&2
    [[ ${tests:-0} -eq 0 ]] ||
        echo "then run scripts/setup.sh --tests again for the site validators (no root needed)" >&2
    exit 1
fi
