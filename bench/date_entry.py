#!/usr/bin/env python3
"""Enters every result of a 20-team season (380 matches) through "View fixtures for a date"
in a private tmux server at 80 x 50 and reports, per result, the time beyond the box's 200 ms
pause and the bytes the program sent to the terminal. A measurement, not a test: nothing here
passes or fails.

The league is the bundled sample with its scores cleared and its table zeroed, opening on
the season's first match date. For each date: "Enter~Results", then one box per match,
answered with both digits at once as soon as the box is drawn; then "Next Date".

A result's time runs from sending its two keys to the last byte of the program's answer
(the next box, or after a date's last match the sorted, redrawn list), seen through tmux's
pipe-pane; the figure given is that time less the 200 ms pause.

Usage: bench/date_entry.py [PATH-TO-PITCHKEEPER]   (default build/pitchkeeper)
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROG = os.path.realpath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "pitchkeeper"))
SERVER = f"pk-bench-date-{os.getpid()}"
PAUSE_MS = 200
QUIET_MS = 80  # no output for this long after the pause: the answer is complete
TEAMS, DATES, PER_DATE = 20, 38, 10


def tm(*args, capture=False):
    cmd = ["tmux", "-L", SERVER, "-f", "/dev/null", *args]
    if capture:
        return subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    subprocess.run(cmd, check=True)


def screen():
    return tm("capture-pane", "-p", "-t", "b", capture=True)


def wait_text(text, timeout=10.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if text in screen():
            return
        time.sleep(0.005)
    sys.exit(f"timed out waiting for {text!r}")


def click(col, row):
    for end in "Mm":
        tm("send-keys", "-t", "b", "-H", *[f"{b:02x}" for b in f"\x1b[<0;{col};{row}{end}".encode()])


def log_size(log):
    return os.stat(log).st_size


def settle(log, since, min_ms=0.0, timeout=10.0):
    """Waits until the log has been still for QUIET_MS with its last growth at least min_ms
    after `since`; returns (time of the last growth, size)."""
    size = log_size(log)
    last = since
    while True:
        now = time.monotonic()
        s = log_size(log)
        if s != size:
            size, last = s, now
        elif (now - last) * 1000 >= QUIET_MS and (last - since) * 1000 >= min_ms:
            return last, size
        if now - since > timeout:
            sys.exit("timed out waiting for the program to answer")
        time.sleep(0.001)


def prepare(league_dir):
    for name in os.listdir(os.path.join(ROOT, "data", "sample")):
        shutil.copy(os.path.join(ROOT, "data", "sample", name), league_dir)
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


def main():
    if not shutil.which("tmux"):
        sys.exit("tmux is needed")
    work = tempfile.mkdtemp()
    league_dir = os.path.join(work, "league")
    os.mkdir(league_dir)
    log = os.path.join(work, "out.log")
    open(log, "w").close()
    try:
        prepare(league_dir)
        tm("new-session", "-d", "-x", "80", "-y", "50", "-s", "b", "sleep 600")
        tm("set", "-sg", "escape-time", "10")
        tm("set", "-g", "default-terminal", "tmux-256color")
        tm("respawn-pane", "-k", "-t", "b", "-c", league_dir,
           f"sh -c 'sleep 0.5; \"{PROG}\"; echo status $?; exec sleep 600'")
        tm("pipe-pane", "-t", "b", "-o", f"cat >> '{log}'")
        wait_text("Version 1.2")
        click(40, 33)
        wait_text("Exit")
        click(5, 1)
        wait_text("View fixtures for a date")
        click(10, 5)
        wait_text("Fixtures for")
        settle(log, time.monotonic())

        times, sizes = [], []
        start = time.monotonic()
        k = 0
        for d in range(DATES):
            click(65, 26)  # Enter Results
            wait_text("Enter the Match Result")
            settle(log, time.monotonic())
            for _ in range(PER_DATE):
                home, away = (k * 7) % 5, (k * 3) % 4
                before = log_size(log)
                sent = time.monotonic()
                tm("send-keys", "-t", "b", "-l", f"{home}{away}")
                last, after = settle(log, sent, min_ms=PAUSE_MS)
                times.append((last - sent) * 1000 - PAUSE_MS)
                sizes.append(after - before)
                k += 1
            if "Enter the Match Result" in screen():
                sys.exit(f"date {d + 1}: a box is still open after {PER_DATE} results")
            click(65, 18)  # Next Date
            settle(log, time.monotonic())
        total = time.monotonic() - start
        click(65, 42)
        wait_text("Exit")
        click(72, 12)
        wait_text("status 0")
        scores = open(os.path.join(league_dir, "Scores.PRM")).read().split()
        left = sum(1 for i in range(0, len(scores), 2) if scores[i] == "-1")
        # The file lists every cell off the diagonal.
        if left:
            sys.exit(f"{left} matches still without a score")
    finally:
        subprocess.run(["tmux", "-L", SERVER, "kill-server"], capture_output=True)
        shutil.rmtree(work, ignore_errors=True)

    q = statistics.quantiles(times, n=10)
    print(f"{len(times)} results entered through 'View fixtures for a date' ({DATES} dates, {TEAMS} teams)")
    print(f"time per result beyond the {PAUSE_MS} ms pause: median {statistics.median(times):.1f} ms,"
          f" mean {statistics.mean(times):.1f} ms, 90th percentile {q[8]:.1f} ms, max {max(times):.1f} ms"
          f" (through tmux pipe-pane, polled every 1 ms)")
    print(f"bytes sent to the terminal per result: median {statistics.median(sizes):.0f},"
          f" mean {statistics.mean(sizes):.0f}, max {max(sizes)}")
    print(f"whole run: {total:.1f} s, {total / len(times) * 1000:.0f} ms per result with the clicks"
          f" and this script's waits ({QUIET_MS} ms of quiet after each answer)")


if __name__ == "__main__":
    main()
