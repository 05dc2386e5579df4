#!/usr/bin/env python3
"""Checks the league tool's web pages as browsers and readers meet them: the Nu Html Checker
(vnu.jar) on every page and the style sheet, axe-core (@axe-core/cli in headless Chromium)
on up to six pages of each kind in the light scheme and on one page of each kind in the
dark scheme on a phone's screen, and every page for sideways scrolling on a screen 360
pixels wide. Any error, warning or violation fails.

    validate_site.py PITCHKEEPER-LEAGUE SOURCE-DIR [VALIDATORS-DIR]

VALIDATORS-DIR is where scripts/setup.sh --tests installed the validators (default:
SOURCE-DIR/build-tools/site-validators, or $PK_SITE_VALIDATORS). Without them, Java or
Chromium it ends with status 77, which CTest counts as skipped."""
import concurrent.futures
import functools
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

SKIPPED = 77
RULE_TAGS = "wcag2a,wcag2aa,wcag21a,wcag21aa,best-practice"
PHONE = (360, 740)
SOME_OF_A_KIND = 6
# A browser that reaches nothing outside this machine.
CHROME_FLAGS = ["disable-gpu", "no-first-run", "disable-background-networking",
                "disable-component-update", "disable-sync"]
if hasattr(os, "geteuid") and os.geteuid() == 0:
    CHROME_FLAGS.append("no-sandbox")  # Chromium starts as root only without it


def find_tools(validators):
    modules = os.path.join(validators, "node_modules")
    tools = {
        "java": shutil.which("java"),
        "vnu.jar": os.path.join(modules, "vnu-jar", "build", "dist", "vnu.jar"),
        "axe": os.path.join(modules, ".bin", "axe"),
        "chromium": shutil.which(os.environ.get("CHROMIUM", "chromium")),
        "chromedriver": shutil.which("chromedriver"),
    }
    missing = [name for name, path in tools.items() if not path or not os.path.exists(path)]
    return tools, missing


def run(command, **kwargs):
    return subprocess.run(command, check=True, capture_output=True, text=True, **kwargs)


def make_sites(tool, source, work):
    """The sites to check, each a folder of pages; returns their folders."""
    sites = []
    sample = os.path.join(work, "sample")
    shutil.copytree(os.path.join(source, "data", "sample"), sample)
    run([tool, "-d", sample, "export", "site", "-o", os.path.join(work, "sample-site")])
    sites.append("sample-site")
    # The page of the table export, in a folder of its own.
    os.mkdir(os.path.join(work, "table-export"))
    run([tool, "-d", sample, "export", "table", "--format", "html", "-o",
         os.path.join(work, "table-export", "table.html")])
    sites.append("table-export")
    sites += two_divisions(tool, source, work)
    return sites


def two_divisions(tool, source, work):
    """Two real divisions played to the end and rolled on a season: the directory's site
    (the new seasons, not begun, with the archived ones where the site shows them) and the
    finished season's own site, with its marks and its moves, from the archive."""
    data = os.path.join(source, "tests", "tools", "data")
    convert = os.path.join(source, "tests", "tools", "footballcsv_plain.py")
    league = os.path.join(work, "two")
    os.mkdir(league)
    lists = {}
    for season in ("2004-05", "2005-06"):
        for code, name in (("ch", "championship"), ("l1", "league-one")):
            folder = os.path.join(work, f"{code}-{season}")
            run([sys.executable, convert, os.path.join(data, f"england-{season}-{name}.csv"),
                 folder, "2005-01-01"])
            lists[code, season] = folder

    def pl(*args):
        run([tool, "-d", league, *args])

    for code, title, zones in (("CH", "Coca-Cola Championship 2004-05",
                                ["--promotion", "2", "--promotion-extra", "4", "--relegation",
                                 "3"]),
                               ("L1", "Coca-Cola League One 2004-05",
                                ["--promotion", "2", "--promotion-extra", "4", "--relegation",
                                 "4"])):
        folder = lists[code.lower(), "2004-05"]
        pl("new", "-l", code, "-n", title, *zones, "--fixtures",
           os.path.join(folder, "fixtures.csv"), "--names", os.path.join(folder, "names.csv"))
        for batch in (1, 2):
            pl("import", "-l", code, os.path.join(folder, f"results-{batch}.csv"))
    pl("deduct", "-l", "L1", "Wrexham AFC", "10")
    pl("new-season", "-l", "CH", "--with", "L1", "--play-off-winner", "West Ham United",
       "--play-off-winner", "Sheffield Wednesday FC",
       "--arriving", "Crystal Palace FC=Crystal Palace",
       "--arriving", "Norwich City FC=Norwich City", "--arriving", "Southampton FC=Southampton",
       "--with-arriving", "Scunthorpe United FC=Scunthorpe",
       "--with-arriving", "Southend United FC=Southend United",
       "--with-arriving", "Swansea City FC=Swansea City",
       "--with-arriving", "Yeovil Town FC=Yeovil Town",
       "--fixtures", os.path.join(lists["ch", "2005-06"], "fixtures.csv"),
       "--with-fixtures", os.path.join(lists["l1", "2005-06"], "fixtures.csv"))
    run([tool, "-d", league, "export", "site", "-o", os.path.join(work, "two-site")])
    run([tool, "-d", os.path.join(league, "archive", "L1-2004"), "export", "site", "-o",
         os.path.join(work, "archived-site")])
    return ["two-site", "archived-site"]


def files_of(work, sites, ending):
    """The files of the sites whose names end so, in their folders too, from work."""
    return sorted(os.path.relpath(os.path.join(folder, name), work) for site in sites
                  for folder, _, names in os.walk(os.path.join(work, site))
                  for name in names if name.endswith(ending))


def of_each_kind(pages, most):
    """At most `most` pages of each kind, spread over them: a kind is a site's pages as deep
    in it whose names begin with the same word (team-1.html and team-2.html, a division's
    index.html and another's), made by the same code."""
    kinds = {}
    for page in pages:
        site, *folders, name = page.split("/")
        kinds.setdefault((site, len(folders), re.match(r"[a-z]*", name.lower()).group(0)),
                         []).append(page)
    chosen = set()
    for same in kinds.values():
        step = max(1, len(same) / most)
        chosen |= {same[int(k * step)] for k in range(min(most, len(same)))}
    return sorted(chosen)


def nu_checker(tools, work, sites):
    faults = []
    sheets = [os.path.join(work, f) for f in files_of(work, sites, ".css")]
    for args in (["--skip-non-html"] + [os.path.join(work, s) for s in sites],
                 ["--css"] + sheets):
        done = subprocess.run([tools["java"], "-jar", tools["vnu.jar"], "--Werror",
                               "--format", "gnu", *args], capture_output=True, text=True)
        lines = [line for line in (done.stdout + done.stderr).splitlines() if line.strip()]
        faults += [line.replace(work + os.sep, "") for line in lines]
        if done.returncode != 0 and not lines:
            faults.append(f"the Nu Html Checker ended with status {done.returncode}")
    return faults


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(work):
    """A server of the folder on a free port of the loopback address, in a thread."""
    handler = functools.partial(QuietHandler, directory=work)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/"


def axe(tools, base, pages, view, flags=()):
    """axe on the pages, in a few browsers at once (each of them takes a second a page)."""
    runs = max(1, min(len(pages) // 4, (os.cpu_count() or 1), 4))
    with concurrent.futures.ThreadPoolExecutor(runs) as pool:
        shares = pool.map(lambda k: axe_run(tools, base, pages[k::runs], view, flags),
                          range(runs))
        return [fault for share in shares for fault in share]


def axe_run(tools, base, pages, view, flags):
    faults = []
    done = subprocess.run(
        [tools["axe"], *[base + p for p in pages], "--tags", RULE_TAGS, "--stdout",
         "--chromedriver-path", tools["chromedriver"], "--chrome-path", tools["chromium"],
         "--chrome-options", ",".join(CHROME_FLAGS + list(flags)), "--timeout", "120"],
        capture_output=True, text=True)
    try:
        results = json.loads(done.stdout)
    except json.JSONDecodeError:
        return [f"axe ({view}) gave no results: status {done.returncode}: "
                f"{(done.stderr or done.stdout).strip()[:800]}"]
    if len(results) != len(pages):
        faults.append(f"axe ({view}) checked {len(results)} of {len(pages)} pages")
    for result in results:
        page = result["url"][len(base):]
        if not result["passes"]:
            faults.append(f"{page} ({view}): axe passed no rule, so checked nothing")
        for violation in result["violations"]:
            for node in violation["nodes"]:
                faults.append(f"{page} ({view}): {violation['id']}: {violation['help']}: "
                              f"{' '.join(map(str, node['target']))}")
    return faults


# Loads each page in a frame as wide as a phone and notes those wider than their frame.
HARNESS = """<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>width</title>
</head><body><pre id="out"></pre><script>
const pages = %s, out = document.getElementById("out");
const frame = document.createElement("iframe");
frame.style.width = "%dpx"; frame.style.height = "%dpx"; frame.style.border = "0";
document.body.appendChild(frame);
let at = 0;
frame.onload = () => {
  const root = frame.contentDocument.documentElement;
  if (root.scrollWidth > root.clientWidth)
    out.textContent += "WIDE " + pages[at] + " " + root.scrollWidth + "\\n";
  if (++at < pages.length) frame.src = pages[at]; else out.textContent += "DONE\\n";
};
frame.src = pages[0];
</script></body></html>
"""


def sideways(tools, work, base, pages):
    with open(os.path.join(work, "width.html"), "w", encoding="utf-8") as f:
        f.write(HARNESS % (json.dumps(["/" + p for p in pages]), *PHONE))
    done = subprocess.run(
        # A phone's scroll bars take no room.
        [tools["chromium"], "--headless", "--hide-scrollbars", *["--" + f for f in CHROME_FLAGS],
         f"--user-data-dir={os.path.join(work, 'profile')}", "--virtual-time-budget=60000",
         "--dump-dom", base + "width.html"], capture_output=True, text=True, timeout=180)
    text = re.search(r'<pre id="out">(.*?)</pre>', done.stdout, re.S)
    lines = text.group(1).split("\n") if text else []
    if "DONE" not in lines:
        return [f"the width check did not finish: {done.stderr.strip()[-400:]}"]
    return [f"{line.split()[1]}: {line.split()[2]} pixels wide on a {PHONE[0]}-pixel screen"
            for line in lines if line.startswith("WIDE ")]


def timed(what, check, *args):
    start = time.monotonic()
    faults = check(*args)
    print(f"{what}: {len(faults)} faults ({time.monotonic() - start:.0f} s)")
    return faults


def main(argv):
    if len(argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        return 2
    tool, source = os.path.realpath(argv[1]), os.path.realpath(argv[2])
    validators = argv[3] if len(argv) == 4 else os.environ.get(
        "PK_SITE_VALIDATORS", os.path.join(source, "build-tools", "site-validators"))
    tools, missing = find_tools(validators)
    if missing:
        print(f"skipped: not installed: {', '.join(missing)} (scripts/setup.sh --tests)")
        return SKIPPED
    with tempfile.TemporaryDirectory() as work:
        sites = make_sites(tool, source, work)
        pages = files_of(work, sites, ".html")
        faults = timed("the Nu Html Checker", nu_checker, tools, work, sites)
        server, base = serve(work)
        try:
            # axe takes a second a page: a whole competition's site of a thousand pages is
            # checked on a few of each kind, all of them on the pages of every kind.
            some = of_each_kind(pages, SOME_OF_A_KIND)
            faults += timed(f"axe, light, {len(some)} pages", axe, tools, base, some, "light")
            kinds = of_each_kind(pages, 1)
            faults += timed(f"axe, dark on a phone, {len(kinds)} pages", axe, tools, base, kinds,
                            "dark, phone",
                            ["force-dark-mode", f"window-size={PHONE[0]}x{PHONE[1]}"])
            faults += timed("the width on a phone", sideways, tools, work, base, pages)
        finally:
            server.shutdown()
    for fault in faults:
        print(fault)
    print(f"{len(pages)} pages of {len(sites)} sites: {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
