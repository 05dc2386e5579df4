#!/usr/bin/env python3
"""Enters every result of a 20-team season (380 matches) through "View fixtures for a date"
on a pseudo-terminal of 80 x 50 and reports, per result, the program's own time and the
bytes it sent to the terminal. A measurement, not a test: nothing here passes or fails.
bench/run.sh puts its figures in the one table, beside the replay of the same screens.

The league is the bundled sample with its scores cleared and its table zeroed, opening on
the season's first match date. For each date: "Enter~Results", then one box per match,
answered with both digits at once as soon as the box is drawn; then "Next Date".

A result gets two answers: the score shown in the box at once, then, after the box's 200 ms
pause, the next box (or after a date's last match the sorted, redrawn list). Each result is
timed from writing its keys to the first answer's last byte (its frame), and the second
answer from its first byte to its last; the pause between them is measured, not assumed.

Usage: bench/date_entry.py [PATH-TO-PITCHKEEPER]   (default build/pitchkeeper)
"""
import os
import re
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fewest as fw  # noqa: E402
import ptyterm as pt  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PAUSE_MS = 200
QUIET_S = 0.03  # no output for this long after the pause: the answer is complete
TEAMS, DATES, PER_DATE = 20, 38, 10
ENTER_RESULTS, NEXT_DATE, RETURN, EXIT = (65, 26), (65, 18), (65, 42), (72, 12)


def prepare(league_dir, sample):
    for name in os.listdir(sample):
        shutil.copy(os.path.join(sample, name), league_dir)
    scores = os.path.join(league_dir, "Scores.PRM")
    with open(scores, "rb") as f:
        text = f.read().decode("ascii")
    with open(scores, "wb") as f:
        f.write(re.sub(r"-?\d+", "-1", text).encode("ascii"))
    table = os.path.join(league_dir, "LeagTabl.PRM")
    data = bytearray(open(table, "rb").read())
    for r in range(len(data) // 54):
        data[r * 54 + 16 : r * 54 + 54] = bytes(38)
    open(table, "wb").write(data)
    info = os.path.join(league_dir, "LeagInfo.PRM")
    raw = open(info, "rb").read().decode("ascii")
    eol = "\r\n" if "\r\n" in raw else "\n"
    lines = raw.split(eol)
    lines[3] = "1 8"  # the date in view: the screen opens on the season's first match date
    open(info, "wb").write(eol.join(lines).encode("ascii"))


def go(p, data, until, what):
    p.send(data)
    return p.settle(until, what=what)


def enter_season(prog, sample, env=None, dates=DATES, frames=None, replay=None, fewest=False):
    """Enters the results of `dates` match dates. With `frames` (a ptyterm.Frames), every
    screen on the way is captured into it for the replay; with `replay` (a frames file),
    `prog` is the replay program drawing them, given the same input. Returns lists per
    result: ms from the keys to the last byte of the first answer (the score shown), the
    second answer's first byte to its last (ms), the keys to the second answer's last byte
    less the pause asked (ms), the pause between the two answers as
    measured (ms), the bytes sent, the write(2) calls and the cells changed; with `fewest`,
    each answer's bytes and the fewest it needs (bench/fewest.py) as pairs too."""
    work = tempfile.mkdtemp(prefix="pk-bench-season-")
    out = {"times": [], "second": [], "to_next": [], "pauses": [], "bytes": [], "writes": [], "cells": [],
           "fewest_score": [], "fewest_next": [], "frames": frames}

    def capture(trigger):
        if frames is not None:
            frames.add(trigger, p.screen.cells)

    try:
        if replay is None:
            prepare(work, sample)
            p = pt.Program([prog], cwd=work, env=env)
        else:
            p = pt.Program([prog, replay], env=env)
        try:
            p.settle(lambda s: s.shows("Continue"), what="the About box")
            capture("start")
            for where, until, what in (
                    ((40, 33), lambda s: s.shows("Exit"), "the main screen"),
                    ((5, 1), lambda s: s.shows("View fixtures for a date"), "the Fixtures menu"),
                    ((10, 5), lambda s: s.shows("Fixtures for"), "the date screen")):
                go(p, pt.click(*where), until, what)
                capture("click")
            k = 0
            for d in range(dates):
                go(p, pt.click(*ENTER_RESULTS), lambda s: s.shows("Enter the Match Result"),
                   "the score entry box")
                capture("click")
                for _ in range(PER_DATE):
                    keys = f"{(k * 7) % 5}{(k * 3) % 4}".encode()
                    before_bytes, before_cells = p.bytes, pt.snapshot(p.screen)
                    before_state = fw.state(p.screen) if fewest else None
                    before_writes = p.writes()
                    sent = p.send(keys)
                    first = p.settle(lambda s: (p.last_output or 0) > sent, quiet=QUIET_S,
                                     what="the score in the box")
                    first_bytes = p.bytes - before_bytes
                    shown_state = fw.state(p.screen) if fewest else None
                    capture(f"keys {len(keys)}")
                    last = p.settle(lambda s: p.last_output - first >= PAUSE_MS / 2000,
                                    quiet=QUIET_S, what="the answer after the pause")
                    capture(f"pause {PAUSE_MS}")
                    second = min(t for t, _ in p.chunks_since(first))
                    if fewest:
                        out["fewest_score"].append(
                            (first_bytes, fw.frame_bytes(before_state, shown_state)))
                        out["fewest_next"].append(
                            (p.bytes - before_bytes - first_bytes,
                             fw.frame_bytes(shown_state, fw.state(p.screen))))
                    out["times"].append((first - sent) * 1000)
                    out["second"].append((last - second) * 1000)
                    out["to_next"].append((last - sent) * 1000 - PAUSE_MS)
                    out["pauses"].append((second - first) * 1000)
                    out["bytes"].append(p.bytes - before_bytes)
                    out["writes"].append(p.writes() - before_writes)
                    out["cells"].append(pt.changed_cells(before_cells, p.screen.cells))
                    k += 1
                if p.screen.shows("Enter the Match Result"):
                    raise RuntimeError(f"date {d + 1}: a box is still open after "
                                       f"{PER_DATE} results")
                go(p, pt.click(*NEXT_DATE), lambda s: True, "the next date")
                capture("click")
            if replay is None:
                go(p, pt.click(*RETURN), lambda s: s.shows("Exit"), "the main screen")
                p.send(pt.click(*EXIT))
                deadline = time.perf_counter() + 10
                while not p.ended and time.perf_counter() < deadline:
                    p.pump(0.05)
        finally:
            p.stop()
        if replay is None:
            if os.waitstatus_to_exitcode(p.status) != 0:
                raise RuntimeError(f"the program ended with status {p.status}")
            scores = open(os.path.join(work, "Scores.PRM")).read().split()
            left = sum(1 for i in range(0, len(scores), 2) if scores[i] == "-1")
            if left != (DATES - dates) * PER_DATE:  # every cell off the diagonal
                raise RuntimeError(f"{left} matches without a score after {dates} dates")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return out


def main():
    prog = os.path.realpath(sys.argv[1] if len(sys.argv) > 1
                            else os.path.join(ROOT, "build", "pitchkeeper"))
    start = time.monotonic()
    r = enter_season(prog, os.path.join(ROOT, "data", "sample"),
                     env=dict(os.environ, LC_ALL="C.UTF-8"))
    total = time.monotonic() - start
    times, sizes = r["times"], r["bytes"]
    q = statistics.quantiles(times, n=10)
    print(f"{len(times)} results entered through 'View fixtures for a date' ({DATES} dates, "
          f"{TEAMS} teams)")
    print(f"a result's keys to the last byte of its frame: median "
          f"{statistics.median(times):.2f} ms, mean {statistics.mean(times):.2f} ms, 90th "
          f"percentile {q[8]:.2f} ms, max {max(times):.2f} ms (from the pseudo-terminal)")
    print(f"the next box, its first byte to its last: median "
          f"{statistics.median(r['second']):.2f} ms")
    print(f"the pause as measured: median {statistics.median(r['pauses']):.2f} ms")
    print(f"bytes sent to the terminal per result: median {statistics.median(sizes):.0f}, "
          f"mean {statistics.mean(sizes):.0f}, max {max(sizes)}; cells changed: median "
          f"{statistics.median(r['cells']):.0f}")
    print(f"whole run: {total:.1f} s")


if __name__ == "__main__":
    main()
