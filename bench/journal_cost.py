#!/usr/bin/env python3
"""The cost of the change journal: the time from a score's last key to the changed screen,
beyond the score box's 200 ms pause, with every result's journal record flushed to disk
(fdatasync, the program as it is) and without the flush (the same program with the journal's
appends written but not flushed). The league lives on the disk of the folder given (default
build-bench/, on the project's disk, not /tmp, which may be memory). A measurement, not a
test: nothing here passes or fails.

Each pair is one match date (10 results) through "View fixtures for a date", taken in turn
with and without the flush, the order alternated pair by pair; the figures are medians over
every result, the ratios pair by pair (each pair's median result). A result's time runs from
writing its two keys to the last byte of the program's answer, read from the pseudo-terminal,
as bench/date_entry.py takes it, both to the score shown (key to frame) and to the next box
less the pause; the keys are written a moment after each box is drawn, since a box throws
away keys typed before it reads.

Usage: bench/journal_cost.py PROGRAM UNFLUSHED-PROGRAM [PAIRS [WORK-DIR [JSON]]]
"""
import json
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import date_entry as de  # noqa: E402
import ptyterm as pt  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BOX_DRAWN_S = 0.05  # after a box shows, before its keys (a loaded machine needs the time)


def one_date(prog, sample, work, env):
    """The times beyond the pause of the ten results of the season's first match date."""
    league = tempfile.mkdtemp(prefix="pk-bench-journal-", dir=work)
    times, frames = [], []
    try:
        de.prepare(league, sample)
        p = pt.Program([prog], cwd=league, env=env)
        try:
            p.settle(lambda s: s.shows("Continue"), what="the About box")
            de.go(p, pt.click(40, 33), lambda s: s.shows("Exit"), "the main screen")
            de.go(p, pt.click(5, 1), lambda s: s.shows("View fixtures for a date"),
                  "the Fixtures menu")
            de.go(p, pt.click(10, 5), lambda s: s.shows("Fixtures for"), "the date screen")
            de.go(p, pt.click(*de.ENTER_RESULTS), lambda s: s.shows("Enter the Match Result"),
                  "the score entry box")
            for k in range(de.PER_DATE):
                time.sleep(BOX_DRAWN_S)
                sent = p.send(f"{k % 10}{k % 3}".encode())
                # The next box: output half the pause or more after the keys (the pause is
                # timed from the read of the keys, to the millisecond).
                last = p.settle(lambda s: p.last_output - sent >= de.PAUSE_MS / 2000,
                                quiet=de.QUIET_S, what="the answer to a result")
                times.append((last - sent) * 1000 - de.PAUSE_MS)
                # The score shown: the last chunk before the pause's silence.
                chunks = [t for t, _ in p.chunks_since(sent)]
                shown = next((t for t, u in zip(chunks, chunks[1:]) if u - t > 0.1), last)
                frames.append((shown - sent) * 1000)
            de.go(p, pt.click(*de.RETURN), lambda s: s.shows("Exit"), "the main screen")
            p.send(pt.click(*de.EXIT))
            deadline = time.perf_counter() + 10
            while not p.ended and time.perf_counter() < deadline:
                p.pump(0.05)
        finally:
            p.stop()
        scores = open(os.path.join(league, "Scores.PRM")).read().split()
        played = sum(1 for i in range(0, len(scores), 2) if scores[i] != "-1")
        if played != de.PER_DATE:
            raise RuntimeError(f"{played} results saved, not {de.PER_DATE}")
    finally:
        shutil.rmtree(league, ignore_errors=True)
    return times, frames


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    flushed, unflushed = (os.path.realpath(p) for p in sys.argv[1:3])
    pairs = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    work = os.path.realpath(sys.argv[4] if len(sys.argv) > 4 else os.path.join(ROOT, "build-bench"))
    os.makedirs(work, exist_ok=True)
    env = dict(os.environ, LC_ALL="C.UTF-8")
    sample = os.path.join(ROOT, "data", "sample")
    times = {flushed: [], unflushed: []}
    frames = {flushed: [], unflushed: []}
    pair_frames, pair_times = [], []
    for n in range(pairs):
        order = (flushed, unflushed) if n % 2 == 0 else (unflushed, flushed)
        got = {}
        for prog in order:
            got[prog] = one_date(prog, sample, work, env)
            times[prog] += got[prog][0]
            frames[prog] += got[prog][1]
        pair_frames.append((statistics.median(got[flushed][1]),
                            statistics.median(got[unflushed][1])))
        pair_times.append((statistics.median(got[flushed][0]),
                           statistics.median(got[unflushed][0])))
    pause = de.PAUSE_MS
    p90 = {prog: statistics.quantiles(t, n=10)[8] for prog, t in frames.items()}
    print(f"{len(times[flushed])} results each way, the league in {work}")
    for name, pairs_of, each in (("to the score shown (key to frame)", pair_frames, frames),
                                 (f"to the next box, beyond the {pause} ms pause", pair_times,
                                  times)):
        ratios = [a / b for a, b in pairs_of if b]
        q = statistics.quantiles(ratios, n=4, method="inclusive") if len(ratios) > 1 else [
            ratios[0]] * 3
        print(f"score's last key {name}: {statistics.median(each[flushed]):.2f} ms flushed, "
              f"{statistics.median(each[unflushed]):.2f} ms unflushed; ratio "
              f"{statistics.median(ratios):.2f}x [{q[0]:.2f}–{q[2]:.2f}]")
    print(f"key to frame, 90th percentile: {p90[flushed]:.2f} ms flushed, "
          f"{p90[unflushed]:.2f} ms unflushed")
    if len(sys.argv) > 5:
        ref = "the same program, linked the same, with the journal's flush left out"
        rows = [["a result's key to its frame, the journal flushed",
                 statistics.median(frames[flushed]), statistics.median(frames[unflushed]),
                 [a / b for a, b in pair_frames if b], "ms", ref],
                ["a result's key to its frame, 90th percentile", p90[flushed],
                 p90[unflushed], [p90[flushed] / p90[unflushed]], "ms", ref],
                [f"a result's key to the next box, beyond the {pause} ms pause (the flush "
                 "included)", statistics.median(times[flushed]),
                 statistics.median(times[unflushed]), [a / b for a, b in pair_times if b],
                 "ms", ref]]
        with open(sys.argv[5], "w") as f:
            json.dump({"pairs": pairs, "load": os.getloadavg()[0], "notes": [], "rows": rows},
                      f)


if __name__ == "__main__":
    main()
