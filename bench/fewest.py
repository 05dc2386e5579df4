"""The fewest bytes a frame needs on TERM=xterm-256color, from the screen before it and the
screen after it as bench/ptyterm.py's emulator holds them. A measurement's yardstick, not a
test.

The cost model, with every string taken from terminfo (the entry the program uses):
- The terminal starts as the emulator left it: the cursor where it stands (unknown after a
  write to the last column, whose wrap is pending, and at the first frame), the pen (unknown
  at the first frame) and the cursor shown or hidden. The frame must leave every cell that
  looks different (ptyterm._looks: a blank's text colour and boldness are not seen) as the
  screen after it shows it, and, when the cursor is shown afterwards, the cursor where it
  stands then; showing or hiding it costs cnorm or civis.
- Cells are written left to right, top to bottom. A cell written costs its character in
  UTF-8; a run of one character in one pen costs the character and rep's "\\e[Nb" when that
  is shorter. Cells that need no change may be written again to get across them.
- A run of one blank may be erased instead: ech (the cursor stays), or el to the row's end;
  the terminal has back-colour erase, so it fills with the pen's background.
- The first frame may start with clear (the screen blank in the pen's background).
- A move costs the cheapest of cup, home, hpa, vpa, vpa and hpa, cr, cub1 and cub, cuf1 and
  cuf, cuu1 and cuu, cud, the vertical and the horizontal part combined, and cr with cud1
  (a line feed, which goes to the row's start whatever the output's newline mapping) for
  rows below; from an unknown place only the absolute ones.
- A change of pen costs the cheapest of: the attributes turned on (bold, rev, blink), rev
  turned off by rmso (the entry's smso is its rev), the colours set by setaf and setab or
  both back to the default by op; or sgr0 and then all that the new pen needs. Bold and blink
  cannot be turned off without sgr0 on this entry.

Usage as a library: fewest.frame_bytes(before, after); python3 bench/fewest.py checks the
model against frames worked out by hand.
"""

import curses
import functools
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ptyterm as pt  # noqa: E402

UNKNOWN = None  # a cursor place or a pen that is not known


@functools.lru_cache(maxsize=None)
def _terminfo():
    curses.setupterm(pt.TERM, sys.__stdout__.fileno() if sys.__stdout__ else 1)
    caps = {}
    for name in ("cup", "home", "hpa", "vpa", "cr", "cub1", "cub", "cuf1", "cuf", "cuu1",
                 "cuu", "cud1", "cud", "sgr0", "bold", "rev", "blink", "smso", "rmso",
                 "setaf", "setab", "op", "ech", "el", "rep", "clear", "cnorm", "civis"):
        s = curses.tigetstr(name)
        caps[name] = s
    return caps


def cap(name, *params):
    s = _terminfo()[name]
    if s is None:
        return None
    return curses.tparm(s, *params) if params else s


@functools.lru_cache(maxsize=None)
def cost(name, *params):
    """Bytes of a capability, or a large number when the terminal has none."""
    s = cap(name, *params)
    return 10**6 if s is None else len(s)


def glyph_bytes(ch):
    return len(ch.encode("utf-8"))


def rep_tail(n):
    """Bytes of rep for n more copies of the character just written ("\\e[Nb")."""
    if _terminfo()["rep"] is None:
        return 10**6
    return cost("rep", ord("x"), n + 1) - 1


# --- moves -----------------------------------------------------------------------------------

@functools.lru_cache(maxsize=None)
def _vertical(dy):
    if dy == 0:
        return 0
    if dy > 0:
        return cost("cud", dy)
    return min(cost("cuu1") * -dy, cost("cuu", -dy))


@functools.lru_cache(maxsize=None)
def _horizontal(c0, c1):
    if c0 == c1:
        return 0
    best = cost("hpa", c1)
    if c1 == 0:
        best = min(best, cost("cr"))
    if c1 > c0:
        best = min(best, cost("cuf1") * (c1 - c0), cost("cuf", c1 - c0),
                   cost("cr") + cost("cuf", c1) if c1 else 10**6)
    else:
        best = min(best, cost("cub1") * (c0 - c1), cost("cub", c0 - c1),
                   cost("cr") + (min(cost("cuf1") * c1, cost("cuf", c1)) if c1 else 0))
    return best


@functools.lru_cache(maxsize=None)
def move(frm, to):
    """Bytes from cell index `frm` (or UNKNOWN) to cell index `to`."""
    if frm == to:
        return 0
    r1, c1 = divmod(to, pt.COLUMNS)
    best = cost("cup", r1, c1)
    if to == 0:
        best = min(best, cost("home"))
    if frm is UNKNOWN:
        return min(best, cost("vpa", r1) + cost("hpa", c1))
    r0, c0 = divmod(frm, pt.COLUMNS)
    across = _horizontal(c0, c1)
    if r0 == r1:
        return min(best, across)
    best = min(best, min(_vertical(r1 - r0), cost("vpa", r1)) + across)
    if r1 > r0:  # cr, line feeds, then right along the row
        right = min(cost("cuf1") * c1, cost("cuf", c1)) if c1 else 0
        best = min(best, cost("cr") + cost("cud1") * (r1 - r0) + right)
    return best


# --- pens ------------------------------------------------------------------------------------
# A pen is ptyterm's style: (fg, bg, bold, blink, reverse), None the default colour.

def _colour_cost(name, colour):
    return cost(name, colour)


@functools.lru_cache(maxsize=None)
def pen_cost(now, want):
    """Bytes to go from pen `now` (or UNKNOWN) to pen `want`."""
    if now == want:
        return 0
    fg, bg, bold, blink, rev = want

    def adds(base):
        bfg, bbg, bbold, bblink, brev = base
        if (bbold and not bold) or (bblink and not blink):
            return 10**6
        total = (cost("bold") if bold and not bbold else 0) + \
            (cost("blink") if blink and not bblink else 0)
        if rev and not brev:
            total += cost("rev")
        elif brev and not rev:
            if cap("smso") != cap("rev"):
                return 10**6
            total += cost("rmso")
        # Colours: op puts both back to the default, then the ones that are not.
        direct = 0
        if fg != bfg:
            direct += 10**6 if fg is None else _colour_cost("setaf", fg)
        if bg != bbg:
            direct += 10**6 if bg is None else _colour_cost("setab", bg)
        reset = cost("op") + (0 if fg is None else _colour_cost("setaf", fg)) + \
            (0 if bg is None else _colour_cost("setab", bg))
        return total + min(direct, reset)

    best = cost("sgr0") + adds(pt.DEFAULT_STYLE)
    if now is not UNKNOWN:
        best = min(best, adds(now))
    return best


def _blank_fits(pen, cell):
    """A blank cell looks right when written (or erased) in `pen`."""
    return pen is not UNKNOWN and pt._looks((" ", pen)) == pt._looks(cell)


def _pen_for(now, cell):
    """The pen to write `cell` in from pen `now`, and its cost: a blank keeps the pen when
    it looks the same, else takes the cheapest pen with its background."""
    ch, style = cell
    if ch == " " and _blank_fits(now, cell):
        return now, 0
    return style, pen_cost(now, style)


# --- the frame -------------------------------------------------------------------------------

def frame_bytes(before, after, with_clear=None):
    """The fewest bytes that turn terminal state `before` into `after`. Each is a dict:
    "cells" (ptyterm.Screen.cells), "cursor" (a cell index or UNKNOWN), "pen" (a style or
    UNKNOWN), "visible" (the cursor shown). with_clear: whether clear may start the frame
    (default: when the cursor place is unknown, as at the first frame)."""
    if with_clear is None:
        with_clear = before["cursor"] is UNKNOWN
    cells = [c for row in after["cells"] for c in row]
    old = [c for row in before["cells"] for c in row]
    best = _cells_cost(old, cells, before["cursor"], before["pen"], after)
    if with_clear:
        for bg in sorted({style[1] for ch, style in cells if ch == " "}, key=str):
            pen = (None, bg, False, False, False)
            blank = [(" ", pen)] * len(cells)
            start = pen_cost(before["pen"], pen) + cost("clear")
            best = min(best, start + _cells_cost(blank, cells, 0, pen, after))
    visible = before["visible"] != after["visible"]
    return best + (cost("cnorm" if after["visible"] else "civis") if visible else 0)


def _cells_cost(old, new, cursor, pen, after):
    must = [i for i, (a, b) in enumerate(zip(old, new)) if pt._looks(a) != pt._looks(b)]
    end = after["cursor"] if after["visible"] else None
    # dp: (index into must, cursor, pen) -> fewest bytes so far; processed in order of k.
    states = {(0, cursor, pen): 0}
    best_total = None
    for k in range(len(must) + 1):
        here = [(key, v) for key, v in states.items() if key[0] == k]
        for key, _ in here:
            del states[key]
        for (_, at, now), so_far in here:
            if k == len(must):
                total = so_far + (move(at, end) if end is not None else 0)
                best_total = total if best_total is None else min(best_total, total)
                continue
            start = must[k]
            lead = so_far + move(at, start)
            for nk, ncur, npen, spent in _runs(old, new, must, k, now):
                key = (nk, ncur, npen)
                v = lead + spent
                if v < states.get(key, 10**9):
                    states[key] = v
    return best_total


def _runs(old, new, must, k, pen):
    """Ways to handle the cells from must[k] on, with the cursor there in `pen`: a run
    written (ending at each later changed cell of the row) or a blank run erased. Yields
    (next k, cursor after, pen after, bytes)."""
    start = must[k]
    row_end = (start // pt.COLUMNS + 1) * pt.COLUMNS
    # Written: cells start..e-1, each in its own pen; runs of one cell repeat by rep.
    spent, now = 0, pen
    group_ch, group_pen, group_n = None, None, 0
    group_cost = 0  # bytes of the current group as cheapest so far
    j, nk = start, k
    while j < row_end:
        cell = new[j]
        npen, pcost = _pen_for(now, cell)
        if cell[0] == group_ch and pcost == 0 and npen == group_pen:
            group_n += 1
            spent -= group_cost
            group_cost = min(glyph_bytes(cell[0]) * group_n,
                             glyph_bytes(cell[0]) + rep_tail(group_n - 1))
            spent += group_cost
        else:
            spent += pcost
            group_ch, group_pen, group_n = cell[0], npen, 1
            group_cost = glyph_bytes(cell[0])
            spent += group_cost
        now = npen
        j += 1
        while nk < len(must) and must[nk] < j:
            nk += 1
        if must[nk - 1] == j - 1:  # a run ends after a changed cell
            yield nk, (j if j < row_end else UNKNOWN), now, spent
        if spent > 400:
            break
    # Erased: a run of one blank, the changed cells in it and cells that already show it.
    cell = new[start]
    if cell[0] != " " or cell[1][4]:
        return
    epen = cell[1] if not _blank_fits(pen, cell) else pen
    pcost = pen_cost(pen, epen)
    j, nk = start, k
    while j < row_end and pt._looks(new[j]) == pt._looks(cell):
        j += 1
        while nk < len(must) and must[nk] < j:
            nk += 1
        if must[nk - 1] == j - 1:
            how = cost("el") if j == row_end else cost("ech", j - start)
            yield nk, start, epen, pcost + how


def state(screen):
    """The terminal state of an emulator's Screen, for frame_bytes."""
    at = UNKNOWN if screen.pending_wrap else screen.row * pt.COLUMNS + screen.col
    return {"cells": pt.snapshot(screen), "cursor": at, "pen": screen.style,
            "visible": screen.cursor_visible}


def first_state():
    """Before the first frame: a blank screen, nothing known."""
    blank = [[(" ", pt.DEFAULT_STYLE)] * pt.COLUMNS for _ in range(pt.ROWS)]
    return {"cells": blank, "cursor": UNKNOWN, "pen": UNKNOWN, "visible": True}


# --- the check of the model ------------------------------------------------------------------

def _check():
    """Frames worked out by hand against the model."""
    red = (1, None, False, False, False)
    plain = pt.DEFAULT_STYLE
    blank = [[(" ", plain)] * pt.COLUMNS for _ in range(pt.ROWS)]

    def screen(changes):
        s = [list(r) for r in blank]
        for (r, c), cell in changes.items():
            s[r][c] = cell
        return s

    def st(cells, cursor, pen=plain, visible=False):
        return {"cells": cells, "cursor": cursor, "pen": pen, "visible": visible}

    cases = [
        # Nothing changes: nothing is sent.
        (st(blank, 5), st(blank, 5), 0),
        # One character where the cursor stands, in the pen set: its byte alone.
        (st(blank, 5), st(screen({(0, 5): ("x", plain)}), None), 1),
        # One red character at row 3, column 10 (cells from 0), the cursor far away and
        # unknown: "\e[4;11H" (7) + "\e[31m" (5) + "x" (1).
        (st(blank, None), st(screen({(3, 10): ("x", red)}), None), 13),
        # Two characters three cells apart on one row in the pen: "a", "\e[2C" (4), "b";
        # writing the two blanks between again costs only 2: "a  b" is 4.
        (st(blank, 0), st(screen({(0, 0): ("a", plain), (0, 3): ("b", plain)}), None), 4),
        # Forty "─" on a row from where the cursor stands: the character (3) and rep's
        # "\e[39b" (5).
        (st(blank, 80), st(screen({(1, c): ("─", plain) for c in range(40)}), None), 8),
        # A row of 60 blanks in red's background to the row's end, from its column 20:
        # "\e[41m" (5) then el "\e[K" (3).
        (st(screen({(2, c): ("y", plain) for c in range(20, 80)}), 180),
         st(screen({(2, c): (" ", (None, 1, False, False, False)) for c in range(20, 80)}),
            None), 8),
        # The cursor shown afterwards on the next row's start, from the end of a row written:
        # "x" then cr (1) and cud1 (1) and cnorm "\\e[?12l\\e[?25h" (12).
        (st(blank, 78), st(screen({(0, 78): ("x", plain)}), 80, visible=True), 1 + 2 + 12),
    ]
    bad = 0
    for i, (b, a, want) in enumerate(cases):
        got = frame_bytes(b, a, with_clear=False)
        if got != want:
            print(f"case {i}: {got} bytes, worked out by hand {want}")
            bad += 1
    print("the model agrees with every frame worked out by hand" if not bad
          else f"{bad} frames disagree")
    return bad


if __name__ == "__main__":
    sys.exit(1 if _check() else 0)
