"""Pitchkeeper's benchmarks: one run, one table. Every figure stands beside a reference that
does the same work, measured in the same run, the two taken in turn (A B A B ...); the table
gives the median of each and the median and interquartile range of the pair-by-pair ratio.
Nothing here passes or fails: it measures and reports.

The terminal reference is bench/replay_ncurses.c, a plain ncursesw C program that draws the
exact cells and colours captured from Pitchkeeper's own screens (the whole screen at start,
the changed cells after each input), fed the same input bytes. The captures come from a run
of Pitchkeeper at the start of the benchmark.

Run through bench/run.sh, which builds the programs first.
"""

import argparse
import datetime
import json
import os
import platform
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import date_entry
import fewest
import ptyterm as pt
from ptyterm import click, motion

# Where things are on Pitchkeeper's screens (columns and rows from 1).
CONTINUE = (40, 33)
HELP_MENU = (24, 1)
HELP_MENU_CLOSE = (17, 1)
HELP_MENU_ITEMS = [(20, 4), (20, 5), (20, 6)]
OFF_MENU = (60, 30)
EXIT = (72, 12)
LEAGUE_MENU = (16, 1)
SAVED_AT_EXIT = ["LeagTabl.PRM", "Scores.PRM", "Settings.REC"]  # the files Exit saves


def main_screen(s):
    return s.text(12)[70:74] == "Exit" and s.text(1).startswith("  Fixtures ")


def menu_open(s):
    return s.shows("What's new in this version")


def menu_closed(s):
    return main_screen(s) and not menu_open(s)


def about_box(s):
    return s.shows("Continue")


def table_screen(s):
    return s.shows("Stripe Colour")


def stripe_colour(s):
    """The background of the stripe colour's sample, in the frame between the arrows."""
    where = s.find("»")
    if where is None:
        return None
    row = where[1] - 1
    return s.cells[row][s.text(where[1]).index("║") + 1][1][1]


class Bench:
    def __init__(self, args):
        self.args = args
        self.pairs = args.pairs
        self.dirs = []
        self.rows = []
        self.notes = []
        self.env = dict(os.environ, LC_ALL="C.UTF-8")
        self.frames_dir = tempfile.mkdtemp(prefix="pk-bench-frames-")
        self.dirs.append(self.frames_dir)
        # Per frame of the list: (label, side) -> (bytes sent, the fewest it needs).
        self.fewest = {}
        self.fewest_order = []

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
        p.first_screen = p.settle(about_box, quiet=0.05, what="the About box")
        return p

    def replay(self, frames, saving=False):
        """The replay; `saving`: in a copy of the sample leagues, saving the files Exit saves
        when it is given the Exit click."""
        argv, cwd = [self.args.replay, frames], None
        if saving:
            argv, cwd = argv + SAVED_AT_EXIT, self.league_dir()
        p = pt.Program(argv, cwd=cwd, env=self.env)
        p.first_screen = p.settle(about_box, quiet=0.05, what="the replayed About box")
        return p

    # --- the fewest bytes a frame needs --------------------------------------------------------

    def note_frame(self, label, side, before, p, sent):
        """The first time a frame of the list is seen on one side: its bytes and the fewest
        it needs from the terminal state before it (bench/fewest.py)."""
        if (label, side) in self.fewest:
            return
        if label not in self.fewest_order:
            self.fewest_order.append(label)
        self.fewest[(label, side)] = (sent, fewest.frame_bytes(before, fewest.state(p.screen)))

    def fewest_rows(self):
        for label in self.fewest_order:
            ours, ref = self.fewest.get((label, "ours")), self.fewest.get((label, "ref"))
            if not ours or not ref:
                continue
            a = ours[0] / ours[1] if ours[1] else None
            b = ref[0] / ref[1] if ref[1] else None
            fewest_text = (f"{ours[1]}" if ours[1] == ref[1] else
                           f"{ours[1]}, the replay's {ref[1]}")
            self.row(f"bytes against the fewest the frame needs ({fewest_text} bytes): {label}",
                     a, b, "x the fewest", "the replay's bytes against the fewest its own "
                     "frame needs", ratios=[a / b] if a and b else [])

    def row(self, measure, ours, reference, unit, reference_is, ratios=None):
        """One line of the table. `ratios` are the pair-by-pair ratios, when the figures
        come in pairs; otherwise the ratio of the two medians is shown alone."""
        if ratios is None and ours is not None and reference:
            ratios = [ours / reference]
        self.rows.append((measure, ours, reference, ratios, unit, reference_is))
        print(f"  {measure}: {fmt(ours)} | {fmt(reference)} {unit}  {fmt_ratio(ratios)}",
              file=sys.stderr)

    def paired_row(self, measure, pairs, unit, reference_is):
        ours = [a for a, _ in pairs]
        ref = [b for _, b in pairs]
        ratios = [a / b for a, b in pairs if b]
        self.row(measure, med(ours), med(ref), unit, reference_is, ratios)

    # --- captures for the replay -------------------------------------------------------------

    def capture(self):
        """One untimed run of Pitchkeeper through the steps the benchmark takes, its screens
        written as the frames files the replay draws."""
        p = self.program()
        try:
            about = pt.snapshot(p.screen)
            self.about_screen = about
            p.send(click(*CONTINUE))
            p.settle(main_screen, what="the main screen")
            main = pt.snapshot(p.screen)
            p.send(click(*HELP_MENU))
            p.settle(menu_open, what="the Help menu")
            menu = pt.snapshot(p.screen)
            self.menu_screen = menu
            items = []
            for item in HELP_MENU_ITEMS:
                p.send(motion(*item))
                p.settle(what="the highlight")
                items.append(pt.snapshot(p.screen))
            p.send(motion(*OFF_MENU))
            p.settle(what="the pointer off the menu")
            p.send(click(*HELP_MENU_CLOSE))
            p.settle(menu_closed, what="the Help menu closed")
            closed = pt.snapshot(p.screen)
            self.main_screen_after = closed
            # The league table, and its stripe colour stepped round its four colours.
            p.send(click(*LEAGUE_MENU))
            p.settle(lambda s: s.shows("View league table"), what="the League menu")
            league_menu = pt.snapshot(p.screen)
            self.click_text(p, "View league table", table_screen, "the league table")
            table = pt.snapshot(p.screen)
            where = p.screen.find("»")
            if where is None:
                raise RuntimeError(f"no stripe colour button\n{p.screen.dump()}")
            self.next_colour = where
            stripes = []
            for _ in range(4):
                was = stripe_colour(p.screen)
                p.send(click(*self.next_colour))
                p.settle(lambda s, was=was: stripe_colour(s) != was, what="the stripe colour")
                stripes.append(pt.snapshot(p.screen))
        finally:
            p.stop()
        if closed != main:
            self.notes.append("the main screen after the Help menu differs from before it")

        # Start, Continue, then the Help menu opened and closed by clicks, round and round.
        f = pt.Frames()
        f.add("start", about)
        f.add("click", main)
        k = f.add("click", menu)
        f.add("click", main)
        f.loop(k)
        self.clicks_frames = f.write(os.path.join(self.frames_dir, "clicks"))
        # Motion over the main screen changes nothing.
        f = pt.Frames()
        f.add("start", about)
        f.add("click", main)
        k = f.add("report", main)
        f.loop(k)
        self.motion_frames = f.write(os.path.join(self.frames_dir, "motion"))
        # Motion across the menu's three items moves the highlight at every report.
        f = pt.Frames()
        f.add("start", about)
        f.add("click", main)
        f.add("click", menu)
        f.add("report", items[0])
        k = f.add("report", items[1])
        f.add("report", items[2])
        f.add("report", items[0])
        f.loop(k)
        self.items_frames = f.write(os.path.join(self.frames_dir, "items"))
        # The stripe colour's button, round and round its four colours.
        if stripes[-1] != table:
            self.notes.append("the table after the stripe colour's four steps differs from "
                              "before them")
        f = pt.Frames()
        f.add("start", about)
        f.add("click", main)
        f.add("click", league_menu)
        f.add("click", table)
        k = f.add("click", stripes[0])
        for screen in stripes[1:]:
            f.add("click", screen)
        f.loop(k)
        self.stripe_frames = f.write(os.path.join(self.frames_dir, "stripes"))
        # Exit from the main screen: nothing more is drawn, the league is saved.
        f = pt.Frames()
        f.add("start", about)
        f.add("click", main)
        k = f.add("exit", main)
        f.loop(k)
        self.exit_frames = f.write(os.path.join(self.frames_dir, "exit"))
        self.cells_open = pt.changed_cells(main, menu)
        self.cells_close = pt.changed_cells(menu, closed)
        self.check_captures(about, menu, closed)

    def check_captures(self, about, menu, closed):
        """The captures against video memory, as the headless program leaves it after the
        same clicks: the replay must draw what Pitchkeeper meant."""
        if not self.args.dump:
            return
        d = self.league_dir()
        steps = [f"click:{CONTINUE[0]},{CONTINUE[1]}", f"click:{HELP_MENU[0]},{HELP_MENU[1]}"]
        closing = [f"press:{HELP_MENU_CLOSE[0]},{HELP_MENU_CLOSE[1]}",
                   f"release:{HELP_MENU_CLOSE[0]},{HELP_MENU_CLOSE[1]}"]
        for name, script, shown in (("About box", [], about), ("Help menu", steps, menu),
                                    ("main screen", steps + closing, closed)):
            out = subprocess.run([self.args.dump] + script, cwd=d, check=True,
                                 capture_output=True, text=True).stdout.strip()
            wrong = disagreeing_cells(bytes.fromhex(out), shown)
            if wrong:
                self.notes.append(f"the terminal showed {wrong} cells of the {name} unlike "
                                  "video memory")

    # --- measures ----------------------------------------------------------------------------

    def start_and_memory(self):
        """Start to the complete About box, its bytes and writes, and peak memory after the
        Help menu has been opened and closed, beside the replay of the same screens."""
        start, fork, size, writes, peak = [], [], [], [], []
        for _ in range(self.pairs):
            figures = []
            for side, p in (("ours", self.program()), ("ref", self.replay(self.clicks_frames))):
                figure = ((p.first_screen - p.exec_at) * 1000,
                          (p.first_screen - p.started) * 1000, p.bytes, p.writes())
                self.note_frame("the first screen (the About box; its modes left out)", side,
                                fewest.first_state(), p, drawing_bytes(p.chunks))
                self.timed(p, click(*CONTINUE), main_screen, "the main screen",
                           frame=("Continue: the main screen", side))
                self.go(p, click(*HELP_MENU), menu_open, "the Help menu")
                self.go(p, click(*HELP_MENU_CLOSE), menu_closed, "the Help menu closed")
                figures.append(figure + (p.peak_kib(),))
                p.stop()
            (a, b) = figures
            start.append((a[0], b[0]))
            fork.append((a[1], b[1]))
            size.append((a[2], b[2]))
            writes.append((a[3], b[3]))
            peak.append((a[4], b[4]))
        ref = "the replay: the same cells and colours, plain ncursesw in C"
        self.paired_row("start to the complete About box, from the program's exec", start,
                        "ms", ref)
        self.paired_row("  the same from the harness's fork (the fork's own time in both)",
                        fork, "ms", ref)
        self.paired_row("bytes sent for the first screen", size, "bytes", ref)
        self.paired_row("write(2) calls up to the first screen (set-up included)", writes,
                        "calls", ref)
        self.paired_row("peak memory (VmHWM) after start and the Help menu opened and closed",
                        peak, "KiB", ref)

    @staticmethod
    def go(p, data, until, what):
        p.send(data)
        return p.settle(until, what=what)

    def timed(self, p, data, until, what, frame=None):
        """Sends input; returns ms to the answer's last byte, its bytes and its writes.
        frame: (label, side) of the frame of the list it brings, for the fewest bytes."""
        p.settle(quiet=0.02)
        bytes_before, writes_before = p.bytes, p.writes()
        before = fewest.state(p.screen) if frame and frame not in self.fewest else None
        sent = p.send(data)
        last = p.settle(until, what=what)
        if before is not None:
            self.note_frame(*frame, before, p, p.bytes - bytes_before)
        return (last - sent) * 1000, p.bytes - bytes_before, p.writes() - writes_before

    def clicks(self, p, r):
        """Click to the changed screen, its bytes and its write(2) calls, the Help menu
        opened and closed, each beside the replay answering the same click."""
        steps = (("opened", click(*HELP_MENU), menu_open),
                 ("closed", click(*HELP_MENU_CLOSE), menu_closed))
        results = {name: ([], [], []) for name, _, _ in steps}
        for _ in range(self.pairs):
            for name, data, until in steps:
                label = f"Help menu {name}"
                a = self.timed(p, data, until, f"the Help menu {name}", frame=(label, "ours"))
                b = self.timed(r, data, until, f"the replayed Help menu {name}",
                               frame=(label, "ref"))
                for i in range(3):
                    results[name][i].append((a[i], b[i]))
        ref = "the replay answering the same click"
        for name, _, _ in steps:
            latency, size, writes = results[name]
            self.paired_row(f"click to the changed screen: Help menu {name}", latency, "ms",
                            ref)
            self.paired_row(f"bytes sent: Help menu {name}", size, "bytes", ref)
            self.paired_row(f"write(2) calls for the frame: Help menu {name}", writes, "calls",
                            ref)
        self.row("cells that change: Help menu opened / closed", self.cells_open,
                 self.cells_close, "cells", "(not a ratio: the two counts)", ratios=[])

    def stripe_click(self):
        """The league table's stripe colour button: click to the changed screen, bytes and
        writes, beside the replay answering the same click (the program's change journal
        keeps each colour, on the disk of the program's league)."""
        p, r = self.program(), self.replay(self.stripe_frames)
        try:
            for proc in (p, r):
                self.go(proc, click(*CONTINUE), main_screen, "the main screen")
                self.go(proc, click(*LEAGUE_MENU), lambda s: s.shows("View league table"),
                        "the League menu")
                self.click_text(proc, "View league table", table_screen, "the league table")
            results = ([], [], [])
            for _ in range(self.pairs):
                figures = []
                for side, proc in (("ours", p), ("ref", r)):
                    was = stripe_colour(proc.screen)
                    figures.append(self.timed(
                        proc, click(*self.next_colour), lambda s, was=was: stripe_colour(s) != was,
                        "the stripe colour", frame=("the stripe colour clicked", side)))
                for i in range(3):
                    results[i].append((figures[0][i], figures[1][i]))
        finally:
            p.stop()
            r.stop()
        ref = "the replay answering the same click"
        latency, size, writes = results
        self.paired_row("click to the changed screen: the stripe colour", latency, "ms", ref)
        self.paired_row("bytes sent: the stripe colour", size, "bytes", ref)
        self.paired_row("write(2) calls for the frame: the stripe colour", writes, "calls", ref)

    def motion_cpu(self, p, r_main, r_items):
        """CPU per mouse motion report: over the main screen (nothing changes) and across
        the Help menu's items (the highlight moves at each report), beside the replay."""
        n = self.args.motions
        plain = [motion(2 + i % 60, 20 + i % 20) for i in range(n)]
        items = [motion(*HELP_MENU_ITEMS[i % 3]) for i in range(n)]
        self.go(r_items, click(*CONTINUE), main_screen, "the replayed main screen")
        self.go(r_items, click(*HELP_MENU), menu_open, "the replayed Help menu")
        self.go(r_main, click(*CONTINUE), main_screen, "the replayed main screen")
        for label, reports, ref, opened in (("main screen waiting", plain, r_main, False),
                                            ("across the Help menu's items", items, r_items,
                                             True)):
            if opened:
                self.go(p, click(*HELP_MENU), menu_open, "the Help menu")
                # The highlight moved from the first item to the second, for the fewest
                # bytes; three reports, so that the replay's frames stay in step.
                for i, item in enumerate(HELP_MENU_ITEMS):
                    for side, proc in (("ours", p), ("ref", ref)):
                        self.timed(proc, motion(*item), lambda s: True, "the highlight",
                                   frame=("the highlight moved to the next menu item", side)
                                   if i == 1 else None)
            pairs = []
            for _ in range(self.pairs):
                pairs.append((self.cpu_per_report(p, reports),
                              self.cpu_per_report(ref, reports)))
            if opened:
                self.go(p, motion(*OFF_MENU), lambda s: True, "the pointer off the menu")
                self.go(p, click(*HELP_MENU_CLOSE), menu_closed, "the Help menu closed")
            self.paired_row(f"CPU per mouse motion report, {label}", pairs, "µs",
                            "the replay drawing the same changes")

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
        """CPU while each kind of screen waits, beside the replay waiting for input."""
        screens = [
            ("main menu", None, None),
            ("a pop-up menu (Help)", self.enter_popup, self.leave_popup),
            ("league table", self.enter_table, self.back_to_main),
            ("score entry box (waiting for a key)", self.enter_score_box,
             self.leave_score_box),
            ("help viewer", self.enter_help, self.leave_help),
        ]
        span = self.args.idle_seconds
        for label, enter, leave in screens:
            if enter:
                enter(p)
            p.drain(0.1)
            pairs = []
            for _ in range(self.pairs):
                pairs.append((self.cpu_while_idle(p, span), self.cpu_while_idle(ref, span)))
            if leave:
                leave(p)
            self.row(f"idle CPU, {label}", med([a for a, _ in pairs]),
                     med([b for _, b in pairs]), "µs per s", "the replay waiting for input",
                     ratios=[])

    @staticmethod
    def cpu_while_idle(proc, span):
        before = proc.cpu_ns()
        end = time.perf_counter() + span
        while time.perf_counter() < end:
            proc.pump(end - time.perf_counter())
        return (proc.cpu_ns() - before) / span / 1000

    # Moving about the screens for the idle figures.
    def click_text(self, p, text, until, what):
        where = p.screen.find(text)
        if where is None:
            raise RuntimeError(f"'{text}' is not on the screen\n{p.screen.dump()}")
        return self.go(p, click(*where), until, what)

    def back_to_main(self, p):
        self.click_text(p, "Main Menu", main_screen, "the main screen")

    def enter_popup(self, p):
        self.go(p, click(*HELP_MENU), menu_open, "the Help menu")

    def leave_popup(self, p):
        self.go(p, click(*HELP_MENU_CLOSE), menu_closed, "the Help menu closed")

    def enter_table(self, p):
        self.go(p, click(16, 1), lambda s: s.shows("View league table"), "the League menu")
        self.click_text(p, "View league table", lambda s: s.shows("Stripe Colour"),
                        "the league table")

    def enter_score_box(self, p):
        self.go(p, click(5, 1), lambda s: s.shows("View fixtures for a date"),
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
            p.settle(quiet=0.3, what="the next box")
        self.back_to_main(p)

    def enter_help(self, p):
        self.go(p, click(*HELP_MENU), menu_open, "the Help menu")
        self.click_text(p, "Pitchkeeper Help", lambda s: s.shows("Exit Help"),
                        "the help viewer")

    def leave_help(self, p):
        self.click_text(p, "Exit Help", main_screen, "the main screen")

    def season(self):
        """A whole season's results typed into the date screen's score box over all its
        match dates: each result's keys to the last byte of its frame (the score shown), and
        the next box or the redrawn date from its first byte to its last, the pause between
        them measured; beside the replay of the same answers with its own pause."""
        dates = self.args.season_dates
        ours = date_entry.enter_season(self.args.prog, self.args.sample, env=self.env,
                                       dates=dates, frames=pt.Frames(), fewest=True)
        frames = ours["frames"].write(os.path.join(self.frames_dir, "season"))
        ref = date_entry.enter_season(self.args.replay, None, env=self.env, dates=dates,
                                      replay=frames, fewest=True)
        n = len(ours["times"])
        what = "the replay of the same answers"

        def pairs(key):
            return list(zip(ours[key], ref[key]))

        self.paired_row(f"a result's keys to the last byte of its frame, the score shown ({n} "
                        f"results, {dates} match dates)", pairs("times"), "ms", what)
        self.paired_row("  the same, 90th percentile", [(p90(ours["times"]),
                                                         p90(ref["times"]))], "ms", what)
        self.paired_row(f"  the keys to the next box's last byte, beyond the {date_entry.PAUSE_MS} "
                        "ms pause (the journal's flush overlaps the pause)", pairs("to_next"),
                        "ms", what)
        self.paired_row("the pause after a result, as measured", pairs("pauses"), "ms",
                        f"{what} ({date_entry.PAUSE_MS} ms asked)")
        self.paired_row("bytes sent per result (both frames)", pairs("bytes"), "bytes", what)
        self.paired_row("write(2) calls per result (two frames)", pairs("writes"), "calls",
                        what)
        for key, label in (("fewest_score", "a result's score shown"),
                           ("fewest_next", "the next box (or the date redrawn) after a result")):
            ratios = {side: [b / m for b, m in out[key] if m]
                      for side, out in (("ours", ours), ("ref", ref))}
            a, r = med(ratios["ours"]), med(ratios["ref"])
            self.row(f"bytes against the fewest the frame needs: {label}, the median result",
                     a, r, "x the fewest", "the replay's bytes against the fewest its own "
                     "frame needs", ratios=[a / r])
            a, r = max(ratios["ours"]), max(ratios["ref"])
            self.row(f"  {label}: the result furthest from its fewest", a, r, "x the fewest",
                     "the same of the replay", ratios=[a / r])

    def exit_time(self):
        """The Exit button to the end of the process (the terminal's end of file), the
        program and the replay in turn, the order alternated pair by pair: the replay, given
        the same click, saves the same three files plainly (write, fsync, rename, then the
        directory's fsync) and leaves."""
        total = []
        for n in range(self.pairs):
            got = {}
            for side in (("ours", "ref") if n % 2 == 0 else ("ref", "ours")):
                p = self.program() if side == "ours" else self.replay(self.exit_frames,
                                                                      saving=True)
                self.go(p, click(*CONTINUE), main_screen, "the main screen")
                p.settle(quiet=0.05)
                sent = p.send(click(*EXIT))
                deadline = time.perf_counter() + 10
                while not p.ended and time.perf_counter() < deadline:
                    p.pump(0.5)
                if not p.ended:
                    raise RuntimeError(f"{side}: still running 10 s after Exit")
                got[side] = (p.ended_at - sent) * 1000
                p.stop()
                if os.waitstatus_to_exitcode(p.status) != 0:
                    raise RuntimeError(f"{side}: Exit ended with status {p.status}")
            total.append((got["ours"], got["ref"]))
        self.paired_row("Exit to the end of the process (the save included)", total, "ms",
                        "the replay given the same click, saving the same three files "
                        "plainly (write, fsync, rename, the directory's fsync) and leaving")

    def core(self):
        """The league core under Google Benchmark: each measure beside plain arrays doing the
        same sums, repetitions interleaved at random and paired in order."""
        self.core_runs = {}
        if not self.args.core or not os.path.exists(self.args.core):
            self.rows.append(("league core (Google Benchmark)", None, None, None, "",
                              "not built: Google Benchmark is not installed"))
            return
        reps = max(self.pairs, 3)
        out = subprocess.run(
            [self.args.core, f"--benchmark_repetitions={reps}",
             "--benchmark_enable_random_interleaving=true",
             f"--benchmark_min_time={self.args.core_min_time}",
             "--benchmark_format=json"],
            check=True, capture_output=True, text=True).stdout
        runs = {}
        for b in json.loads(out)["benchmarks"]:
            if b.get("run_type") != "iteration":
                continue
            scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b["time_unit"]]
            runs.setdefault(b["run_name"].split("/")[0], []).append(b["real_time"] * scale)
        self.core_runs = runs
        plain = "plain arrays: the same sums, std::stable_sort, the same tests"
        for measure, ours, ref, ref_is in (
                ("posting all 552 results of a 24-team season, sorting and every mark",
                 "SeasonPostSortMarks", "SeasonPostSortMarksPlain", plain),
                ("  posting all 552 results", "PostSeason", "PostSeasonPlain", plain),
                ("  sorting the table once", "SortTable", "SortTablePlain", plain),
                ("  the marks: champions, promotion, relegation for every position",
                 "Marks", "MarksPlain", plain),
                ("sorting a 24-team table with five groups of 3 to 6 level on points, "
                 "head-to-head", "SortLevelHeadToHead", "SortLevelGoalDifference",
                 "the same table sorted by goal difference"),
                ("  every match drawn, all 24 level: one mini-table of all 552 matches",
                 "SortAllLevelHeadToHead", "SortAllLevelGoalDifference",
                 "the same table sorted by goal difference"),
                ("reading a 24-team league (four files)", "ReadLeague", "ReadLeaguePlain",
                 "reading the same files with read()"),
                ("  of which parsing: the same bytes already in memory", "ParseLeague",
                 "ReadLeaguePlain", "reading the same files with read()"),
                ("saving a 24-team league (three files, flushed to disk)", "SaveLeague",
                 "SaveLeaguePlain", "the same bytes: write, fsync, rename")):
            a, b = runs.get(ours, []), runs.get(ref, [])
            self.paired_row(measure, list(zip(a, b)), "µs", ref_is)

    # --- the table ---------------------------------------------------------------------------

    def print_table(self):
        load = os.getloadavg()
        pinned = f"pinned to CPUs {self.args.cpus}" if self.args.cpus else "not pinned"
        print(f"Pitchkeeper benchmarks, {datetime.date.today()}, {platform.machine()}, "
              f"{os.cpu_count()} CPUs, load {load[0]:.1f}, {pinned}; TERM={pt.TERM} on a "
              f"pseudo-terminal of {pt.COLUMNS} x {pt.ROWS}; medians of {self.pairs} "
              "interleaved pairs; ratio: median of the pair-by-pair ratios [interquartile "
              "range].")
        print()
        print("| measure | Pitchkeeper | reference | ratio [IQR] | unit | reference is |")
        print("|---|---:|---:|---:|---|---|")
        for measure, ours, ref, ratios, unit, ref_is in self.rows:
            print(f"| {measure} | {fmt(ours)} | {fmt(ref)} | {fmt_ratio(ratios)} | {unit} "
                  f"| {ref_is} |")
        for note in self.notes:
            print(f"\nNote: {note}.")
        if self.args.json:
            with open(self.args.json, "w") as f:
                json.dump({"pairs": self.pairs, "load": load[0], "notes": self.notes,
                           "rows": [list(r) for r in self.rows]}, f)


def drawing_bytes(chunks):
    """The bytes of the chunks read, less the terminal modes (private modes other than the
    cursor's, window and status requests, keypad modes), which draw nothing."""
    data = b"".join(d for _, d in chunks)
    modes = re.compile(rb"\x1b\[\?([0-9;]*)[hl]|\x1b\[[0-9;]*t|\x1b\[5n|\x1b[=>]")

    def kept(m):
        return m.group(0) if m.group(1) in (b"25", b"12") else b""

    return len(modes.sub(kept, data))


def p90(values):
    return statistics.quantiles(values, n=10)[8] if len(values) > 1 else values[0]


def med(values):
    return statistics.median(values) if values else None


def quartiles(values):
    if len(values) < 2:
        return values[0], values[0]
    q = statistics.quantiles(values, n=4, method="inclusive")
    return q[0], q[2]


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


def fmt_ratio(ratios):
    if not ratios:
        return "–"
    if len(ratios) == 1:
        return f"{ratios[0]:.2f}x"
    lo, hi = quartiles(ratios)
    return f"{statistics.median(ratios):.2f}x [{lo:.2f}–{hi:.2f}]"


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
    a.add_argument("--replay", required=True)
    a.add_argument("--core")
    a.add_argument("--dump", help="pk_screen_dump, to check the captures")
    a.add_argument("--sample", required=True)
    a.add_argument("--cpus", help="the CPUs bench/run.sh pinned the run to (for the heading)")
    a.add_argument("--quick", action="store_true", help="a few pairs only, to try it out")
    a.add_argument("--json", help="also write the rows to this file (bench/combine.py)")
    a.add_argument("--only", choices=["stripe", "core"],
                   help="one figure alone: the stripe colour click, or the league core's "
                        "benchmarks (their rows only)")
    args = a.parse_args()
    args.pairs = 5 if args.quick else 20
    args.motions = 20 if args.quick else 50
    args.idle_seconds = 0.1 if args.quick else 0.3
    args.core_min_time = 0.01 if args.quick else 0.05
    args.season_dates = 2 if args.quick else date_entry.DATES
    return args


def run():
    args = parse()
    b = Bench(args)
    try:
        if args.only == "core":
            print("league core ...", file=sys.stderr)
            b.core()
            b.print_table()
            return
        print("capturing the screens for the replay ...", file=sys.stderr)
        b.capture()
        if args.only == "stripe":
            print("the stripe colour ...", file=sys.stderr)
            b.stripe_click()
            b.fewest_rows()
            b.print_table()
            return
        print("start-up and memory ...", file=sys.stderr)
        b.start_and_memory()
        print("the stripe colour ...", file=sys.stderr)
        b.stripe_click()
        p = b.program()
        ref = b.replay(b.clicks_frames)
        r_main, r_items = b.replay(b.motion_frames), b.replay(b.items_frames)
        try:
            b.go(p, click(*CONTINUE), main_screen, "the main screen")
            b.go(ref, click(*CONTINUE), main_screen, "the replayed main screen")
            print("clicks, bytes and writes ...", file=sys.stderr)
            b.clicks(p, ref)
            print("mouse motion ...", file=sys.stderr)
            b.motion_cpu(p, r_main, r_items)
            print("idle CPU ...", file=sys.stderr)
            b.idle_cpu(p, ref)
        finally:
            for proc in (p, ref, r_main, r_items):
                proc.stop()
        print("exit ...", file=sys.stderr)
        b.exit_time()
        print("results through the date screen ...", file=sys.stderr)
        b.season()
        print("league core ...", file=sys.stderr)
        b.core()
        b.fewest_rows()
        b.print_table()
    finally:
        b.cleanup()


if __name__ == "__main__":
    run()
