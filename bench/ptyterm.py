"""A program on a pseudo-terminal of 80 x 50 cells, and a small terminal emulator that keeps
what its screen shows, for the benchmarks in bench/.

The emulator understands what ncurses sends for TERM=xterm-256color: cursor movement,
erasing (with the current background, as xterm does), repeat, insert and delete, scroll
regions, SGR colours and attributes, autowrap and the line-drawing character set. Anything
else is read and ignored. Its screen is used to see where the program is (a text on a row)
and, beside video memory, to check that it shows what the program meant.
"""

import codecs
import errno
import fcntl
import os
import pty
import re
import select
import signal
import struct
import termios
import time
import tty

COLUMNS = 80
ROWS = 50
TERM = "xterm-256color"

# DEC special graphics, as selected by ESC ( 0, for the characters ncurses may use.
LINE_DRAWING = {
    "j": "┘", "k": "┐", "l": "┌", "m": "└", "n": "┼", "q": "─", "t": "├", "u": "┤",
    "v": "┴", "w": "┬", "x": "│", "a": "▒", "`": "◆", "~": "·", "0": "█",
}

DEFAULT_STYLE = (None, None, False, False, False)  # fg, bg, bold, blink, reverse


class Screen:
    """What a terminal of ROWS x COLUMNS shows: each cell a character and a style."""

    def __init__(self):
        self.decoder = codecs.getincrementaldecoder("utf-8")(errors="replace")
        self.blank = (" ", DEFAULT_STYLE)
        self.cells = [[self.blank] * COLUMNS for _ in range(ROWS)]
        self.row = 0
        self.col = 0
        self.pending_wrap = False
        self.style = DEFAULT_STYLE
        self.top = 0
        self.bottom = ROWS - 1
        self.saved = (0, 0, DEFAULT_STYLE)
        self.g0_lines = False
        self.g1_lines = False
        self.shifted = False
        self.state = "text"
        self.seq = ""
        self.cursor_visible = True

    # --- reading ---------------------------------------------------------------------------

    def text(self, row):
        """Row `row` (1-based) as text."""
        return "".join(ch for ch, _ in self.cells[row - 1])

    def find(self, needle):
        """(column, row), 1-based, of the first place the text stands, or None."""
        for r in range(1, ROWS + 1):
            c = self.text(r).find(needle)
            if c >= 0:
                return c + 1, r
        return None

    def shows(self, needle):
        return self.find(needle) is not None

    def dump(self):
        return "\n".join(self.text(r).rstrip() for r in range(1, ROWS + 1))

    # --- writing ---------------------------------------------------------------------------

    def feed(self, data):
        for ch in self.decoder.decode(data):
            self._char(ch)

    def _erase_cell(self):
        # The whole current style, as curses counts an erased cell; a terminal shows only
        # its background, which is all _looks() compares.
        return (" ", self.style)

    def _char(self, ch):
        if self.state == "esc":
            self._escape(ch)
        elif self.state == "csi":
            self.seq += ch
            if "@" <= ch <= "~":
                self.state = "text"
                self._csi(self.seq)
        elif self.state == "charset":
            if self.seq == "(":
                self.g0_lines = ch == "0"
            else:
                self.g1_lines = ch == "0"
            self.state = "text"
        elif self.state == "osc":
            if ch == "\a":
                self.state = "text"
            elif ch == "\x1b":
                self.state = "osc-esc"
        elif self.state == "osc-esc":
            self.state = "text"  # ESC \ ends it
        elif ch == "\x1b":
            self.state = "esc"
        elif ch < " " or ch == "\x7f":
            self._control(ch)
        else:
            self._print(ch)

    def _escape(self, ch):
        self.state = "text"
        if ch == "[":
            self.state, self.seq = "csi", ""
        elif ch in "()":
            self.state, self.seq = "charset", ch
        elif ch == "]":
            self.state = "osc"
        elif ch == "7":
            self.saved = (self.row, self.col, self.style)
        elif ch == "8":
            self.row, self.col, self.style = self.saved
            self.pending_wrap = False
        elif ch == "M":
            if self.row == self.top:
                self._scroll_down(1)
            elif self.row > 0:
                self.row -= 1
        elif ch == "D":
            self._line_feed()
        elif ch == "E":
            self.col = 0
            self._line_feed()
        elif ch == "c":
            self.__init__()

    def _control(self, ch):
        if ch == "\r":
            self.col = 0
            self.pending_wrap = False
        elif ch in "\n\x0b\x0c":
            self._line_feed()
        elif ch == "\b":
            self.col = max(0, self.col - 1)
            self.pending_wrap = False
        elif ch == "\t":
            self.col = min(COLUMNS - 1, (self.col // 8 + 1) * 8)
        elif ch == "\x0e":
            self.shifted = True
        elif ch == "\x0f":
            self.shifted = False

    def _print(self, ch):
        if (self.g1_lines if self.shifted else self.g0_lines):
            ch = LINE_DRAWING.get(ch, ch)
        if self.pending_wrap:
            self.col = 0
            self._line_feed()
            self.pending_wrap = False
        self.cells[self.row][self.col] = (ch, self.style)
        self.last_printed = ch
        if self.col == COLUMNS - 1:
            self.pending_wrap = True
        else:
            self.col += 1

    def _line_feed(self):
        self.pending_wrap = False
        if self.row == self.bottom:
            self._scroll_up(1)
        elif self.row < ROWS - 1:
            self.row += 1

    def _scroll_up(self, n):
        for _ in range(n):
            del self.cells[self.top]
            self.cells.insert(self.bottom, [self._erase_cell()] * COLUMNS)

    def _scroll_down(self, n):
        for _ in range(n):
            del self.cells[self.bottom]
            self.cells.insert(self.top, [self._erase_cell()] * COLUMNS)

    def _csi(self, seq):
        final = seq[-1]
        body = seq[:-1]
        private = body[:1] in ("?", ">", "=", "!")
        if private:
            # Modes and queries change nothing on the screen; the cursor's visibility is kept.
            if body.startswith("?") and final in "hl" and "25" in body[1:].split(";"):
                self.cursor_visible = final == "h"
            return
        params = [int(p) if p.isdigit() else 0 for p in re.split("[;:]", body)] if body else []

        def arg(i=0, default=1):
            v = params[i] if i < len(params) else 0
            return v if v else default

        blank = self._erase_cell
        line = self.cells[self.row]
        if final in "Hf":
            self.row = min(ROWS - 1, arg(0) - 1)
            self.col = min(COLUMNS - 1, arg(1) - 1)
        elif final == "A":
            self.row = max(0, self.row - arg())
        elif final == "B":
            self.row = min(ROWS - 1, self.row + arg())
        elif final == "C":
            self.col = min(COLUMNS - 1, self.col + arg())
        elif final == "D":
            self.col = max(0, self.col - arg())
        elif final in "G`":
            self.col = min(COLUMNS - 1, arg() - 1)
        elif final == "d":
            self.row = min(ROWS - 1, arg() - 1)
        elif final == "K":
            mode = arg(0, 0)
            start, end = {0: (self.col, COLUMNS), 1: (0, self.col + 1), 2: (0, COLUMNS)}[mode]
            for c in range(start, end):
                line[c] = blank()
        elif final == "J":
            mode = arg(0, 0)
            if mode in (2, 3):
                rows = range(ROWS)
            elif mode == 1:
                for c in range(0, self.col + 1):
                    line[c] = blank()
                rows = range(0, self.row)
            else:
                for c in range(self.col, COLUMNS):
                    line[c] = blank()
                rows = range(self.row + 1, ROWS)
            for r in rows:
                self.cells[r] = [blank()] * COLUMNS
        elif final == "X":
            for c in range(self.col, min(COLUMNS, self.col + arg())):
                line[c] = blank()
        elif final == "b":
            for _ in range(arg()):
                self._print(getattr(self, "last_printed", " "))
        elif final == "@":
            n = arg()
            line[self.col:] = ([blank()] * n + line[self.col:])[: COLUMNS - self.col]
        elif final == "P":
            n = arg()
            line[self.col:] = (line[self.col + n:] + [blank()] * n)[: COLUMNS - self.col]
        elif final == "L" and self.top <= self.row <= self.bottom:
            for _ in range(arg()):
                del self.cells[self.bottom]
                self.cells.insert(self.row, [blank()] * COLUMNS)
        elif final == "M" and self.top <= self.row <= self.bottom:
            for _ in range(arg()):
                del self.cells[self.row]
                self.cells.insert(self.bottom, [blank()] * COLUMNS)
        elif final == "S":
            self._scroll_up(arg())
        elif final == "T":
            self._scroll_down(arg())
        elif final == "r":
            self.top = arg(0) - 1
            self.bottom = min(ROWS - 1, arg(1, ROWS) - 1)
            self.row, self.col = 0, 0
        elif final == "m":
            self._sgr(params or [0])
        if final not in "m":
            self.pending_wrap = False

    def _sgr(self, params):
        fg, bg, bold, blink, reverse = self.style
        i = 0
        while i < len(params):
            p = params[i]
            if p == 0:
                fg, bg, bold, blink, reverse = DEFAULT_STYLE
            elif p == 1:
                bold = True
            elif p == 5:
                blink = True
            elif p == 7:
                reverse = True
            elif p == 22:
                bold = False
            elif p == 25:
                blink = False
            elif p == 27:
                reverse = False
            elif 30 <= p <= 37:
                fg = p - 30
            elif 40 <= p <= 47:
                bg = p - 40
            elif 90 <= p <= 97:
                fg = p - 90 + 8
            elif 100 <= p <= 107:
                bg = p - 100 + 8
            elif p == 39:
                fg = None
            elif p == 49:
                bg = None
            elif p in (38, 48) and i + 2 < len(params) and params[i + 1] == 5:
                if p == 38:
                    fg = params[i + 2]
                else:
                    bg = params[i + 2]
                i += 2
            i += 1
        self.style = (fg, bg, bold, blink, reverse)


def _looks(cell):
    """What a cell shows: a blank's text colour and attributes other than reverse show
    nothing, so two blanks of one background look alike."""
    ch, (fg, bg, bold, blink, reverse) = cell
    return (ch, None, bg, False, False, reverse) if ch == " " else (ch, fg, bg, bold, blink,
                                                                     reverse)


def changed_cells(before, after):
    """Cells that look different between two copies of Screen.cells."""
    return sum(1 for r in range(ROWS) for c in range(COLUMNS)
               if _looks(before[r][c]) != _looks(after[r][c]))


def snapshot(screen):
    return [list(row) for row in screen.cells]


class Program:
    """A process on its own pseudo-terminal of 80 x 50, its output fed to a Screen.

    Output is read as it comes and kept, with the time of each chunk; the emulator is fed
    only when the screen is looked at, so its work never delays the reading and the time of
    an answer's last byte is the time it came.

    `exec_at` is the time (perf_counter(), CLOCK_MONOTONIC on Linux, the same clock in every
    process) the child took just before it called execve: start-up figures count from there,
    without the harness's own fork.

    `pid` is the process's own id (the child of the fork that executes the program), so CPU
    and memory figures are the program's and never another process of the same name."""

    def __init__(self, argv, cwd=None, raw=False, env=None):
        environment = dict(os.environ if env is None else env)
        environment["TERM"] = TERM
        environment.pop("TMUX", None)
        self.started = time.perf_counter()
        told, tell = os.pipe()  # both closed at exec
        pid, fd = pty.fork()
        if pid == 0:  # the child: its stdin, stdout and stderr are the terminal
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
                if raw:
                    tty.setraw(0)
                if cwd:
                    os.chdir(cwd)
                os.write(tell, struct.pack("d", time.perf_counter()))
                os.execve(argv[0], argv, environment)
            finally:
                os._exit(127)
        os.close(tell)
        got = os.read(told, 8)
        os.close(told)
        self.exec_at = struct.unpack("d", got)[0] if len(got) == 8 else self.started
        self.pid = pid
        self.fd = fd
        self._screen = Screen()
        self.pending = []  # chunks read but not yet fed to the emulator
        self.chunks = []  # (perf_counter(), bytes) of every chunk read
        self.bytes = 0  # bytes read from the terminal so far
        self.last_output = None  # perf_counter() of the last chunk read
        self.tail = b""  # the last bytes read, for a request split between reads
        self.ended = False
        self.rusage = None
        self.status = None

    @property
    def screen(self):
        """What the terminal shows, once everything read so far is fed to the emulator."""
        for data in self.pending:
            self._screen.feed(data)
        self.pending = []
        return self._screen

    # --- output ----------------------------------------------------------------------------

    def pump(self, timeout):
        """Reads what has come within `timeout` seconds; True when something was read."""
        if self.ended:
            return False
        ready, _, _ = select.select([self.fd], [], [], max(0.0, timeout))
        if not ready:
            return False
        try:
            data = os.read(self.fd, 65536)
        except OSError as e:
            if e.errno != errno.EIO:
                raise
            data = b""
        now = time.perf_counter()
        if not data:
            self.ended = True
            self.ended_at = now
            return False
        self._answer(data)
        self.last_output = now
        self.bytes += len(data)
        self.chunks.append((now, data))
        self.pending.append(data)
        return True

    def _answer(self, data):
        """Answers a status request (DSR 5) at once, as a terminal does."""
        seen = self.tail + data
        for _ in range(seen.count(b"\x1b[5n")):
            os.write(self.fd, b"\x1b[0n")
        self.tail = seen[-3:]

    def settle(self, until=lambda s: True, quiet=0.03, timeout=10.0, what="the screen"):
        """Reads until nothing comes for `quiet` seconds and then `until`(screen) holds.
        Returns the time the last byte came (perf_counter), so the quiet wait is not timed.
        The quiet time counts from the call at the earliest: output still to come after
        input just sent is waited for. The screen is looked at only after a quiet spell."""
        begun = time.perf_counter()
        deadline = begun + timeout
        while True:
            now = time.perf_counter()
            if now > deadline:
                raise TimeoutError(f"timed out waiting for {what}\n{self.screen.dump()}")
            since = now - max(begun, self.last_output or begun)
            if since < quiet and not self.ended:
                self.pump(quiet - since)
            elif until(self.screen):
                return self.last_output
            elif self.ended:
                raise RuntimeError(f"the program ended while waiting for {what}")
            else:
                self.pump(min(0.05, deadline - now))

    def drain(self, quiet=0.03):
        while self.pump(quiet):
            pass

    def chunks_since(self, t):
        """The chunks read after perf_counter() time t."""
        return [(when, data) for when, data in self.chunks if when > t]

    # --- input -----------------------------------------------------------------------------

    def send(self, data):
        """Writes bytes to the program; returns the time the write finished."""
        view = memoryview(data)
        while view:
            n = os.write(self.fd, view)
            view = view[n:]
        return time.perf_counter()

    # --- the process -----------------------------------------------------------------------

    def cpu_ns(self):
        """Time the process has been on a CPU, in nanoseconds."""
        with open(f"/proc/{self.pid}/schedstat") as f:
            return int(f.read().split()[0])

    def writes(self):
        """The write system calls the process has made so far (/proc/PID/io, syscw), less
        the one the forked harness made before the exec to tell its time."""
        with open(f"/proc/{self.pid}/io") as f:
            for line in f:
                if line.startswith("syscw:"):
                    return int(line.split()[1]) - 1
        raise RuntimeError("no syscw in /proc/PID/io")

    def peak_kib(self):
        """The most memory the process has held since it began the program, in KiB: the
        high-water mark of its resident set, which starts afresh at exec (the fork's copy
        of the harness before it does not count)."""
        with open(f"/proc/{self.pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        raise RuntimeError("no VmHWM in /proc/PID/status")

    def stop(self, sig=signal.SIGTERM, timeout=10.0):
        """Ends the process and collects its status and resource use."""
        if self.rusage is None:
            try:
                os.kill(self.pid, sig)
            except ProcessLookupError:
                pass
            deadline = time.perf_counter() + timeout
            while True:
                self.pump(0.02)
                pid, status, rusage = os.wait4(self.pid, os.WNOHANG)
                if pid == self.pid:
                    self.status, self.rusage = status, rusage
                    break
                if time.perf_counter() > deadline:
                    os.kill(self.pid, signal.SIGKILL)
                    _, self.status, self.rusage = os.wait4(self.pid, 0)
                    break
            os.close(self.fd)
        return self.rusage


# --- mouse reports, SGR form -----------------------------------------------------------------

def press(column, row):
    return f"\x1b[<0;{column};{row}M".encode()


def release(column, row):
    return f"\x1b[<0;{column};{row}m".encode()


def click(column, row):
    return press(column, row) + release(column, row)


def motion(column, row):
    return f"\x1b[<35;{column};{row}M".encode()


# --- frames for the replay yardstick ---------------------------------------------------------

class Frames:
    """Screens captured from the emulator, written for bench/replay_ncurses.c: each frame the
    cells that differ from the frame before it in the file (the first one, every cell), with
    the input that brings it on ("start", "click", "report", "keys N", "pause MS", "exit": the
    click that ends the replay, which saves its files first). The file
    is binary, little-endian, so that reading it costs the replay next to nothing:
    a frame is "F", the trigger (u8: 0 start, 1 click, 2 report, 3 keys, 4 pause, 5 exit), its
    count (i32), the number of cells (u32), then each cell as row, column (u8), code point
    (u32), foreground, background (i16, -1 the default) and attributes (u8: 1 bold, 2 blink,
    4 reverse); "L" and a frame number (u32) says where to go on after the last frame."""

    TRIGGERS = {"start": 0, "click": 1, "report": 2, "keys": 3, "pause": 4, "exit": 5}

    def __init__(self):
        self.parts = []
        self.count = 0
        self.last = None

    def add(self, trigger, cells):
        kind, _, n = trigger.partition(" ")
        changed = []
        for r in range(ROWS):
            for c in range(COLUMNS):
                cell = cells[r][c]
                if self.last is None or self.last[r][c] != cell:
                    ch, (fg, bg, bold, blink, reverse) = cell
                    attrs = (1 if bold else 0) | (2 if blink else 0) | (4 if reverse else 0)
                    changed.append(struct.pack("<BBIhhB", r, c, ord(ch),
                                               -1 if fg is None else fg,
                                               -1 if bg is None else bg, attrs))
        self.parts.append(struct.pack("<cBiI", b"F", self.TRIGGERS[kind], int(n or 0),
                                      len(changed)))
        self.parts.extend(changed)
        self.last = [list(row) for row in cells]
        self.count += 1
        return self.count - 1

    def loop(self, k):
        self.parts.append(struct.pack("<cI", b"L", k))

    def write(self, path):
        with open(path, "wb") as f:
            f.write(b"".join(self.parts))
        return path
