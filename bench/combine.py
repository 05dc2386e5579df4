"""Pitchkeeper's benchmark table from several separate runs of bench/bench.py (their --json
files): for each figure the median over the runs of the medians and of the pair-by-pair
ratio, the interquartile range of the ratios within the runs (all pairs pooled), and the
run-to-run spread (the lowest and highest of the runs' median ratios). A figure whose runs
do not overlap shows it in the spread. It measures and reports; nothing passes or fails.

Usage: python3 bench/combine.py RUN.json RUN.json ...
"""

import datetime
import json
import os
import platform
import statistics
import sys

from bench import fmt, quartiles


def main(paths):
    runs = [json.load(open(p)) for p in paths]
    for path, run in zip(paths, runs):
        # Rows are joined across runs by their measure: two of one name would be pooled.
        names = [row[0] for row in run["rows"]]
        twice = sorted({n for n in names if names.count(n) > 1})
        if twice:
            sys.exit(f"{path}: more than one row measures {twice}")
    order, by_measure = [], {}
    for run in runs:
        for measure, ours, ref, ratios, unit, ref_is in run["rows"]:
            if measure not in by_measure:
                order.append(measure)
                by_measure[measure] = {"ours": [], "ref": [], "ratios": [], "medians": [],
                                       "unit": unit, "ref_is": ref_is}
            m = by_measure[measure]
            if ours is not None:
                m["ours"].append(ours)
            if ref is not None:
                m["ref"].append(ref)
            if ratios:
                m["ratios"].extend(ratios)
                m["medians"].append(statistics.median(ratios))
    separate = [r for p, r in zip(paths, runs) if not p.endswith(".journal.json")] or runs
    loads = ", ".join(f"{r['load']:.1f}" for r in separate)
    print(f"Pitchkeeper benchmarks, {datetime.date.today()}, {platform.machine()}, "
          f"{os.cpu_count()} CPUs; {len(separate)} separate runs of {separate[0]['pairs']} "
          f"interleaved pairs each (load at their ends {loads}). Figures: the median over "
          "the runs of each run's median; ratio: the median of the runs' median pair-by-pair "
          "ratios, [the interquartile range of all pairs' ratios], {the lowest and highest "
          "run's median ratio}.")
    print()
    print("| measure | Pitchkeeper | reference | ratio [IQR within runs] {run to run} | unit "
          "| reference is |")
    print("|---|---:|---:|---:|---|---|")
    for measure in order:
        m = by_measure[measure]
        ours = statistics.median(m["ours"]) if m["ours"] else None
        ref = statistics.median(m["ref"]) if m["ref"] else None
        if m["medians"]:
            lo, hi = quartiles(m["ratios"])
            ratio = (f"{statistics.median(m['medians']):.2f}x [{lo:.2f}–{hi:.2f}] "
                     f"{{{min(m['medians']):.2f}–{max(m['medians']):.2f}}}")
        else:
            ratio = "–"
        print(f"| {measure} | {fmt(ours)} | {fmt(ref)} | {ratio} | {m['unit']} "
              f"| {m['ref_is']} |")
    notes = sorted({n for r in runs for n in r["notes"]})
    for note in notes:
        print(f"\nNote: {note}.")


if __name__ == "__main__":
    main(sys.argv[1:])
