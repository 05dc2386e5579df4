"""Pitchkeeper's benchmarks: one run, one table. Every figure stands beside a reference
measured in the same run, the two taken in turn (A B A B ...), and the table gives the median
of each. Nothing here passes or fails: it measures and reports.

Run through bench/run.sh, which builds the programs first.
"""

import argparse
import datetime
import json
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import date_entry
import ptyterm as pt
from ptyterm import click, motion, press, release

# Where things are on Pitchkeeper's screens (columns and rows from 1).
CONTINUE = (40, 33)
FIXTURES_MENU = (5, 1)
LEAGUE_MENU = (16, 1)
HELP_MENU = (24, 1)
HELP_MENU_CLOSE = (17, 1)
HELP_MENU_ITEMS = [(20, 4), (20, 5), (20, 6)]


def main_screen(s):
    return s.text(12)[70:74] == "Exit" and s.text(1).startswith("  Fixtures ")


def menu_open(s):
    return s.shows("What's new in this version")


def menu_closed(s):
    return main_screen(s) and not menu_open(s)


class Bench:
    def __init__(self, args):
        self.args = args
        self.pairs = args.pairs
        self.dirs = []
        self.rows = []
        self.notes = []
        self.env = dict(os.environ, LC_ALL="C.UTF-8")

    # --- set-up ----------------------------------------------------------------------------

    def league_dir(self):
        """A private copy of the sample leagues: each copy of the program needs its own
        directory, since a directory is kept by one copy at a time."""
        d = tempfile.mkdtemp(prefix="pk-bench-")
        for name in os.listdir(self.args.sample):
            shutil.copy(os.path.join(self.args.sample, name), d)  # follows links, as cp -L
        self.dirs.append(d)
        return d

    def cleanup(self):
        for d in self.dirs:
            shutil.rmtree(d, ignore_errors=True)

    def program(self):
        p = pt.Program([self.args.prog], cwd=self.league_dir(), env=self.env)
        p.first_screen = p.settle(lambda s: s.shows("Continue"), quiet=0.05,
                                  what="the About box")
        return p

    def minimal(self):
        p = pt.Program([self.args.minimal], env=self.env)
        p.first_screen = p.settle(lambda s: s.shows("Continue"), quiet=0.05,
                                  what="the minimal program's screen")
        return p

    def echo(self):
        return pt.Program(["/bin/cat"], raw=True, env=self.env)

    def row(self, measure, ours, reference, unit, reference_is):
        self.rows.append((measure, ours, reference, unit, reference_is))
        print(f"  {measure}: {fmt(ours)} | {fmt(reference)} {unit}", file=sys.stderr)

    # --- moving about the screens ----------------------------------------------------------

    @staticmethod
    def go(p, data, until, what):
        p.send(data)
        return p.settle(until, what=what)

    def click_text(self, p, text, until, what):
        where = p.screen.find(text)
        if where is None:
            raise RuntimeError(f"'{text}' is not on the screen\n{p.screen.dump()}")
        return self.go(p, click(*where), until, what)

    def to_main(self, p):
        self.go(p, click(*CONTINUE), main_screen, "the main screen")

    def league_item(self, p, caption, until, what):
        self.go(p, click(*LEAGUE_MENU), lambda s: s.shows(caption), "the League menu")
        self.click_text(p, caption, until, what)

    def back_to_main(self, p):
        self.click_text(p, "Main Menu", main_screen, "the main screen")

    # Each screen kind: how to reach its wait from the main screen and how to leave it.
    def enter_popup(self, p):
        self.go(p, click(*HELP_MENU), menu_open, "the Help menu")

    def leave_popup(self, p):
        self.go(p, click(*HELP_MENU_CLOSE), menu_closed, "the Help menu closed")

    def enter_table(self, p):
        self.league_item(p, "View league table", lambda s: s.shows("Stripe Colour"),
                         "the league table")

    def enter_deduction(self, p):
        self.league_item(p, "Deduct league points", lambda s: s.shows("Points Deducted"),
                         "the deductions screen")
        self.click_text(p, "Change Number", lambda s: s.shows("Choose Team"),
                        "the team chooser")
        column, row = p.screen.find("Choose Team")
        self.go(p, click(column, row + 2), lambda s: s.shows("Deduct how many points?"),
                "the deduction box")

    def leave_deduction(self, p):
        # The first team's deduction entered again as it was (none), then back.
        self.go(p, b"0\r", lambda s: not s.shows("Deduct how many points?"),
                "the deduction box closed")
        self.back_to_main(p)

    def enter_score_box(self, p):
        self.go(p, click(*FIXTURES_MENU), lambda s: s.shows("View fixtures for a date"),
                "the Fixtures menu")
        self.click_text(p, "View fixtures for a date", lambda s: s.shows("Fixtures for"),
                        "the date screen")
        self.go(p, click(*date_entry.ENTER_RESULTS),
                lambda s: s.shows("Enter the Match Result"), "the score entry box")

    def leave_score_box(self, p):
        # Escape skips each match the date still offers, one box after another.
        for _ in range(date_entry.PER_DATE):
            if not p.screen.shows("Enter the Match Result"):
                break
            p.send(b"\x1b")
            p.settle(lambda s: p.last_output is not None, quiet=0.3, what="the next box")
        self.back_to_main(p)

    def enter_help(self, p):
        self.go(p, click(*HELP_MENU), menu_open, "the Help menu")
        self.click_text(p, "Pitchkeeper Help", lambda s: s.shows("Exit Help"),
                        "the help viewer")

    def leave_help(self, p):
        self.click_text(p, "Exit Help", main_screen, "the main screen")

    # --- measures ----------------------------------------------------------------------------

    def start_and_memory(self):
        """Start to the first complete screen, its bytes, and peak memory after a short tour
        (help viewer, league table), beside the minimal ncurses program."""
        start = ([], [])
        size = ([], [])
        peak = ([], [])
        for _ in range(self.pairs):
            p = self.program()
            start[0].append((p.first_screen - p.started) * 1000)
            size[0].append(p.bytes)
            if not hasattr(self, "about_screen"):
                self.about_screen = pt.snapshot(p.screen)
            self.to_main(p)
            self.enter_help(p)
            self.leave_help(p)
            self.enter_table(p)
            self.back_to_main(p)
            peak[0].append(p.peak_kib())
            p.stop()

            m = self.minimal()
            start[1].append((m.first_screen - m.started) * 1000)
            size[1].append(m.bytes)
            peak[1].append(m.peak_kib())
            m.stop()
        ref = "minimal ncurses program, comparable coloured 80 x 50 screen"
        self.row("start to the first complete screen (About box)", med(start[0]),
                 med(start[1]), "ms", ref)
        self.row("bytes sent for the first screen", med(size[0]), med(size[1]), "bytes", ref)
        self.row("peak memory (VmHWM) after start, help viewer and league table",
                 med(peak[0]), med(peak[1]), "KiB", ref)

    def clicks_and_bytes(self, p, cat):
        """Click to the changed screen beside a plain echo of the same bytes, and the bytes
        sent for opening and closing the Help menu beside the cells that change."""
        lat_open, lat_close, echo_open, echo_close = [], [], [], []
        bytes_open, bytes_close = [], []
        for i in range(self.pairs):
            before = p.bytes
            sent = p.send(click(*HELP_MENU))
            lat_open.append((p.settle(menu_open, what="the Help menu") - sent) * 1000)
            bytes_open.append(p.bytes - before)
            if i == 0:
                self.menu_screen = pt.snapshot(p.screen)
            echo_open.append(self.echo_time(cat, click(*HELP_MENU)))

            before = p.bytes
            sent = p.send(press(*HELP_MENU_CLOSE) + release(*HELP_MENU_CLOSE))
            lat_close.append((p.settle(menu_closed, what="the menu closed") - sent) * 1000)
            bytes_close.append(p.bytes - before)
            if i == 0:
                self.main_screen_after = pt.snapshot(p.screen)
            echo_close.append(self.echo_time(cat, click(*HELP_MENU_CLOSE)))
        echo = "the same mouse bytes echoed by cat through the same harness"
        self.row("click to the changed screen: Help menu open", med(lat_open), med(echo_open),
                 "ms", echo)
        self.row("click to the changed screen: Help menu closed", med(lat_close),
                 med(echo_close), "ms", echo)
        cells_open, cells_close = self.changed_cells()
        cells = "cells that change (video memory before and after)"
        self.row("bytes sent to open the Help menu", med(bytes_open), cells_open,
                 "bytes / cells", cells)
        self.row("bytes sent to close the Help menu", med(bytes_close), cells_close,
                 "bytes / cells", cells)

    @staticmethod
    def echo_time(cat, data):
        before = cat.bytes
        sent = cat.send(data)
        done = cat.settle(lambda s: cat.bytes >= before + len(data), quiet=0.01,
                          what="the echo")
        return (done - sent) * 1000

    def changed_cells(self):
        """Cells the Help menu changes when it opens and when it closes, counted in video
        memory by the headless program; checked against what the terminal showed."""
        d = self.league_dir()
        steps = [f"click:{CONTINUE[0]},{CONTINUE[1]}"]
        opened = steps + [f"click:{HELP_MENU[0]},{HELP_MENU[1]}"]
        closed = opened + [f"press:{HELP_MENU_CLOSE[0]},{HELP_MENU_CLOSE[1]}",
                           f"release:{HELP_MENU_CLOSE[0]},{HELP_MENU_CLOSE[1]}"]
        main, menu, after = (self.dump(d, s) for s in (steps, opened, closed))
        for name, memory, shown in (("About box", self.dump(d, []), self.about_screen),
                                    ("Help menu", menu, self.menu_screen),
                                    ("main screen", after, self.main_screen_after)):
            wrong = disagreeing_cells(memory, shown)
            if wrong:
                self.notes.append(f"the terminal showed {wrong} cells of the {name} unlike "
                                  "video memory")
        return cells_between(main, menu), cells_between(menu, after)

    def dump(self, d, steps):
        out = subprocess.run([self.args.dump] + steps, cwd=d, check=True, capture_output=True,
                             text=True).stdout.strip()
        return bytes.fromhex(out)

    def motion_cpu(self, p, cat):
        """CPU per mouse motion report: over the main screen (nothing changes) and across
        the Help menu's items (the highlight moves at each report), beside cat echoing the
        same reports."""
        n = self.args.motions
        plain = [motion(2 + i % 60, 20 + i % 20) for i in range(n)]
        items = [motion(*HELP_MENU_ITEMS[i % 3]) for i in range(n)]
        for label, reports, opened in (("main screen waiting", plain, False),
                                       ("across the Help menu's items", items, True)):
            if opened:
                self.enter_popup(p)
            ours, ref = [], []
            for _ in range(self.pairs):
                ours.append(self.cpu_per_report(p, reports))
                ref.append(self.cpu_per_report(cat, reports))
            if opened:
                self.go(p, motion(60, 30), lambda s: True, "the pointer off the menu")
                self.leave_popup(p)
            self.row(f"CPU per mouse motion report, {label}", med(ours), med(ref), "µs",
                     "cat echoing the same reports")

    @staticmethod
    def cpu_per_report(proc, reports):
        proc.drain(0.01)
        before = proc.cpu_ns()
        for r in reports:
            proc.send(r)
            proc.pump(0.002)  # a report every 2 ms or so, as a moving mouse sends them
        proc.drain(0.03)
        return (proc.cpu_ns() - before) / len(reports) / 1000

    def idle_cpu(self, p, ref):
        """CPU while each kind of screen waits, for the program's own process, beside the
        minimal ncurses program waiting for a key."""
        screens = [
            ("main menu", None, None),
            ("a pop-up menu (Help)", self.enter_popup, self.leave_popup),
            ("league table", self.enter_table, self.back_to_main),
            ("deduction box (waiting for a key)", self.enter_deduction, self.leave_deduction),
            ("score entry box (waiting for a key)", self.enter_score_box,
             self.leave_score_box),
            ("help viewer", self.enter_help, self.leave_help),
        ]
        span = self.args.idle_seconds
        for label, enter, leave in screens:
            if enter:
                enter(p)
            p.drain(0.1)
            ours, theirs = [], []
            for _ in range(self.pairs):
                ours.append(self.cpu_while_idle(p, span))
                theirs.append(self.cpu_while_idle(ref, span))
            if leave:
                leave(p)
            self.row(f"idle CPU, {label}", med(ours), med(theirs), "µs per s",
                     "minimal ncurses program waiting for a key")

    @staticmethod
    def cpu_while_idle(proc, span):
        before = proc.cpu_ns()
        end = time.perf_counter() + span
        while time.perf_counter() < end:
            proc.pump(end - time.perf_counter())
        return (proc.cpu_ns() - before) / span / 1000

    def season(self, cat):
        """Every result of a 20-team season typed into the score entry box of the date
        screen, each beside the same two keys echoed by cat."""
        dates = 2 if self.args.quick else date_entry.DATES
        r = date_entry.enter_season(self.args.prog, self.args.sample, env=self.env, echo=cat,
                                    dates=dates)
        n = len(r["times"])
        self.row(f"a 20-team season through the date screen ({n} results): time per result "
                 f"beyond the {date_entry.PAUSE_MS} ms pause", med(r["times"]), med(r["echo"]),
                 "ms", "the same two keys echoed by cat through the same harness")
        self.row("the same season: bytes sent per result", med(r["bytes"]), med(r["cells"]),
                 "bytes / cells", "cells that change on the terminal")

    def core(self):
        """The league core under Google Benchmark, repetitions interleaved at random."""
        if not self.args.core or not os.path.exists(self.args.core):
            self.rows.append(("league core (Google Benchmark)", None, None, "",
                              "not built: Google Benchmark is not installed"))
            return
        reps = max(self.pairs, 1)
        out = subprocess.run(
            [self.args.core, f"--benchmark_repetitions={reps}",
             "--benchmark_enable_random_interleaving=true",
             f"--benchmark_min_time={self.args.core_min_time}",
             "--benchmark_format=json", "--benchmark_report_aggregates_only=true"],
            check=True, capture_output=True, text=True).stdout
        medians = {}
        for b in json.loads(out)["benchmarks"]:
            if b.get("aggregate_name") == "median":
                scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b["time_unit"]]
                medians[b["run_name"].split("/")[0]] = b["real_time"] * scale
        for measure, ours, ref, unit, ref_is in (
                ("posting all 552 results of a 24-team season and sorting the table",
                 "PostAndSortSeason", "PostAndSortSeasonPlain", "µs",
                 "the same sums in plain arrays and std::stable_sort"),
                ("certainty tests for every position of a 24-team table",
                 "CertaintyTests", "SortTableOnce", "µs", "one SortTable of the same table"),
                ("reading a 24-team league (four files)", "ReadLeague", "ReadLeaguePlain",
                 "µs", "reading the same files with read()"),
                ("saving a 24-team league (three files, flushed to disk)", "SaveLeague",
                 "SaveLeaguePlain", "µs", "the same bytes: write, fsync, rename")):
            self.row(measure, medians.get(ours), medians.get(ref), unit, ref_is)

    # --- the table ---------------------------------------------------------------------------

    def print_table(self):
        load = os.getloadavg()
        print(f"Pitchkeeper benchmarks, {datetime.date.today()}, {platform.machine()}, "
              f"{os.cpu_count()} CPUs, load {load[0]:.1f}; TERM={pt.TERM} on a pseudo-terminal "
              f"of {pt.COLUMNS} x {pt.ROWS}; medians of {self.pairs} interleaved pairs.")
        print()
        print("| measure | Pitchkeeper | reference | unit | reference is |")
        print("|---|---:|---:|---|---|")
        for measure, ours, ref, unit, ref_is in self.rows:
            print(f"| {measure} | {fmt(ours)} | {fmt(ref)} | {unit} | {ref_is} |")
        for note in self.notes:
            print(f"\nNote: {note}.")


def med(values):
    return statistics.median(values) if values else None


def fmt(v):
    if v is None:
        return "–"
    if isinstance(v, int) or float(v).is_integer() and abs(v) >= 100:
        return f"{int(v)}"
    if abs(v) >= 100:
        return f"{v:.0f}"
    if abs(v) >= 10:
        return f"{v:.1f}"
    return f"{v:.2f}"


def cells_between(a, b):
    return sum(1 for i in range(0, len(a), 2) if a[i:i + 2] != b[i:i + 2])


def glyph(byte):
    return "⌂" if byte == 0x7F else bytes([byte]).decode("cp437")


def disagreeing_cells(memory, shown):
    """Cells whose printable character differs between video memory and the terminal."""
    wrong = 0
    for i in range(0, len(memory), 2):
        ch = memory[i]
        if ch < 0x20:
            continue  # control-range glyphs: their mapping is the program's own
        row, col = divmod(i // 2, pt.COLUMNS)
        if shown[row][col][0] != glyph(ch):
            wrong += 1
    return wrong


def parse():
    a = argparse.ArgumentParser(description=__doc__)
    a.add_argument("--prog", required=True)
    a.add_argument("--minimal", required=True)
    a.add_argument("--dump", required=True)
    a.add_argument("--core")
    a.add_argument("--sample", required=True)
    a.add_argument("--quick", action="store_true", help="a few pairs only, to try it out")
    args = a.parse_args()
    args.pairs = 5 if args.quick else 20
    args.motions = 20 if args.quick else 50
    args.idle_seconds = 0.1 if args.quick else 0.5
    args.core_min_time = 0.01 if args.quick else 0.1
    return args


def run():
    args = parse()
    b = Bench(args)
    try:
        print("start-up and memory ...", file=sys.stderr)
        b.start_and_memory()
        p, ref, cat = b.program(), b.minimal(), b.echo()
        try:
            b.to_main(p)
            print("clicks and bytes ...", file=sys.stderr)
            b.clicks_and_bytes(p, cat)
            print("mouse motion ...", file=sys.stderr)
            b.motion_cpu(p, cat)
            print("idle CPU ...", file=sys.stderr)
            b.idle_cpu(p, ref)
            print("a season through the date screen ...", file=sys.stderr)
            b.season(cat)
        finally:
            for proc in (p, ref, cat):
                proc.stop()
        print("league core ...", file=sys.stderr)
        b.core()
        b.print_table()
    finally:
        b.cleanup()


if __name__ == "__main__":
    run()
