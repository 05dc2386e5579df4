#!/usr/bin/env python3
"""Times `export site` on the four sites the site validators check (the sample leagues, the
table page, two real divisions with two archived seasons each, and an archived season's own
site): the directories are made once as tests/tools/validate_site.py makes them, then each
export runs RUNS times into a folder of WORK, which must be on the disk being measured (not
a tmpfs). Prints each site's files and its median, lowest and highest wall time. It measures
and reports; it passes or fails nothing.

    site_write.py PITCHKEEPER-LEAGUE SOURCE-DIR WORK [RUNS]"""
import os
import shutil
import statistics
import subprocess
import sys
import time


def main(argv):
    if len(argv) not in (4, 5):
        raise SystemExit(__doc__)
    tool, source, work = (os.path.abspath(a) for a in argv[1:4])
    runs = int(argv[4]) if len(argv) == 5 else 5
    sys.path.insert(0, os.path.join(source, "tests", "tools"))
    import validate_site  # noqa: E402 (the same directories the validators check)

    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    validate_site.make_sites(tool, source, work)
    sample = os.path.join(source, "data", "sample")
    two = os.path.join(work, "two")
    exports = [("sample leagues", sample, ["export", "site"]),
               ("table page", sample, ["export", "table", "--format", "html"]),
               ("two divisions, two archives", two, ["export", "site"]),
               ("an archived season", os.path.join(two, "archive", "L1-2004"),
                ["export", "site"])]
    for name, directory, args in exports:
        out = os.path.join(work, "timed")
        shutil.rmtree(out, ignore_errors=True)
        if args[1] == "table":
            os.mkdir(out)
            target = os.path.join(out, "table.html")
        else:
            target = out
        times = []
        for _ in range(runs):
            start = time.perf_counter()
            subprocess.run([tool, "-d", directory, *args, "-o", target], check=True,
                           stdout=subprocess.DEVNULL)
            times.append(time.perf_counter() - start)
        files = sum(len(names) for _, _, names in os.walk(out))
        print(f"{name:30} {files:5} files  median {statistics.median(times):7.3f} s  "
              f"[{min(times):.3f}-{max(times):.3f}]")


if __name__ == "__main__":
    main(sys.argv)
