#!/usr/bin/env python3
"""Turns a terminal screen as `tmux capture-pane -e -N -p` gives it (text with its colour
codes) into an HTML page that shows the same cells in their colours, in a monospace font,
for a browser to take a picture of.

    pane_to_html.py COLUMNS ROWS < PANE > PAGE.html"""
import html
import re
import sys

FONT_SIZE, LINE_HEIGHT = 16, 18  # pixels


def palette(index):
    """xterm's 256 colours as "#rrggbb"."""
    basic = ["000000", "cd0000", "00cd00", "cdcd00", "0000ee", "cd00cd", "00cdcd", "e5e5e5",
             "7f7f7f", "ff0000", "00ff00", "ffff00", "5c5cff", "ff00ff", "00ffff", "ffffff"]
    if index < 16:
        return "#" + basic[index]
    if index < 232:
        index -= 16
        steps = [0, 95, 135, 175, 215, 255]
        r, g, b = steps[index // 36], steps[index // 6 % 6], steps[index % 6]
        return f"#{r:02x}{g:02x}{b:02x}"
    grey = 8 + 10 * (index - 232)
    return f"#{grey:02x}{grey:02x}{grey:02x}"


DEFAULT = {"fg": palette(7), "bg": palette(0), "bold": False, "reverse": False}


def apply_sgr(state, params):
    codes = [int(p) if p else 0 for p in params.split(";")] if params else [0]
    at = 0
    while at < len(codes):
        code = codes[at]
        if code == 0:
            state.update(DEFAULT)
        elif code == 1:
            state["bold"] = True
        elif code == 22:
            state["bold"] = False
        elif code == 7:
            state["reverse"] = True
        elif code == 27:
            state["reverse"] = False
        elif code in (38, 48) and at + 2 < len(codes) and codes[at + 1] == 5:
            state["fg" if code == 38 else "bg"] = palette(codes[at + 2])
            at += 2
        elif code in (39, 49):
            state["fg" if code == 39 else "bg"] = DEFAULT["fg" if code == 39 else "bg"]
        elif 30 <= code <= 37 or 90 <= code <= 97:
            state["fg"] = palette(code - 30 if code < 90 else code - 90 + 8)
        elif 40 <= code <= 47 or 100 <= code <= 107:
            state["bg"] = palette(code - 40 if code < 100 else code - 100 + 8)
        # Blinking (5) and the rest: a picture shows the cell as it stands.
        at += 1


def cells(text, columns, rows):
    """The screen's cells, row by row: (character, fg, bg, bold); colours carry over lines as
    on a terminal, and a short line is filled with blanks in its last colours."""
    state = dict(DEFAULT)
    screen = []
    for line in text.split("\n")[:rows]:
        row = []
        for piece in re.split(r"(\x1b\[[0-9;]*m)", line):
            if piece.startswith("\x1b["):
                apply_sgr(state, piece[2:-1])
                continue
            for ch in piece:
                fg, bg = state["fg"], state["bg"]
                if state["reverse"]:
                    fg, bg = bg, fg
                row.append((ch, fg, bg, state["bold"]))
        fill = (state["bg"] if not state["reverse"] else state["fg"])
        row += [(" ", state["fg"], fill, False)] * (columns - len(row))
        screen.append(row[:columns])
    while len(screen) < rows:
        screen.append([(" ", DEFAULT["fg"], DEFAULT["bg"], False)] * columns)
    return screen


def page(screen, columns, rows):
    """The cells as rows of a monospace font, each run of cells of one style a span; the
    font's box-drawing characters meet across cells and rows at this size."""
    out = ["<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<title>Pitchkeeper</title>\n<style>\n"
           "body{margin:0;background:#000}\n"
           f"div{{height:{LINE_HEIGHT}px;white-space:pre;overflow:hidden;"
           f"font:{FONT_SIZE}px/{LINE_HEIGHT}px 'DejaVu Sans Mono','Liberation Mono',monospace}}\n"
           "</style>\n</head>\n<body>\n"]
    for row in screen:
        out.append("<div>")
        at = 0
        while at < len(row):
            end = at
            while end < len(row) and row[end][1:] == row[at][1:]:
                end += 1
            _, fg, bg, bold = row[at]
            weight = ";font-weight:bold" if bold else ""
            text = html.escape("".join(cell[0] for cell in row[at:end]))
            out.append(f"<span style=\"color:{fg};background:{bg}{weight}\">{text}</span>")
            at = end
        out.append("</div>\n")
    out.append("</body>\n</html>\n")
    return "".join(out)


def main(argv):
    columns, rows = int(argv[1]), int(argv[2])
    sys.stdout.write(page(cells(sys.stdin.read(), columns, rows), columns, rows))


if __name__ == "__main__":
    main(sys.argv)
