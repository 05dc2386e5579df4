#!/usr/bin/env python3
"""Checks a static site as the league tool writes it: every page well-formed HTML5 (a
doctype, a known element set, every element closed in order, unique ids), no scripts and
nothing from elsewhere, and every link leading to a page or anchor that is there, every page
reachable from index.html, no control byte but the line ends in any file, the page's
language named, all its text in a landmark (one main; a skip link may stand before them),
every header cell with text (hidden text will do), and every text at least 4.5:1 against
its background in the colours style.css gives it (the browser's own blue and purple for a
link it leaves alone), on screen in the light and the dark scheme and on paper (where a
dark scheme's rules may apply too). The pages of the folders below (a division's, in a
site of every league) count as the top's: their links are followed from where they are,
and lead nowhere above the site. A calendar linked must be an iCalendar file, a data file
JSON. Prints each fault and ends with status 1 when there is one."""
import html.parser
import json
import os
import posixpath
import re
import sys
import urllib.parse

LEAST_CONTRAST = 4.5
# What a browser shows where the style sheet says nothing.
DEFAULT_TEXT, DEFAULT_BACKGROUND = "#000000", "#ffffff"
LINK_COLOURS = {"link": "#0000ee", "visited": "#551a8b"}
STATES = ("link", "visited")
# Each way the page is shown, with the @media blocks that apply to it; a block for neither
# the scheme nor print (a narrow screen's) applies to all.
SCHEMES = {"light": set(), "dark": {"dark"}, "print": {"print"},
           "print in the dark scheme": {"dark", "print"}}


def parse_colour(value):
    """The colour a declaration's value starts with, "#rrggbb", or None for none."""
    named = {"white": "#ffffff", "black": "#000000"}
    for token in value.replace(",", " ").split():
        token = token.lower()
        if token in named:
            return named[token]
        if re.fullmatch(r"#[0-9a-f]{3}", token):
            return "#" + "".join(c * 2 for c in token[1:])
        if re.fullmatch(r"#[0-9a-f]{6}", token):
            return token
    return None


def luminance(colour):
    def channel(hex2):
        c = int(hex2, 16) / 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(colour[i:i + 2]) for i in (1, 3, 5))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


class Rule:
    """One selector of the style sheet: its compound parts, nearest last."""

    def __init__(self, selector, declarations, order):
        self.parts = [self.compound(p) for p in selector.split()]
        self.colour = self.background = None
        for declaration in declarations.split(";"):
            name, _, value = declaration.partition(":")
            name = name.strip().lower()
            if name == "color":
                self.colour = parse_colour(value)
            elif name in ("background", "background-color"):
                self.background = parse_colour(value) or "transparent"
        classes = sum(len(c) + len(p) for _, c, p in self.parts)
        self.rank = (classes, sum(1 for t, _, _ in self.parts if t), order)

    @staticmethod
    def compound(text):
        tag = re.match(r"[a-z0-9]*", text).group(0)
        classes = re.findall(r"\.([\w-]+)", text)
        pseudos = re.findall(r":([\w-]+(?:\([^)]*\))?)", text)
        return tag, classes, pseudos

    @staticmethod
    def matches(part, element, state):
        tag, classes, pseudos = part
        if tag and tag != element["tag"]:
            return False
        if any(c not in element["classes"] for c in classes):
            return False
        for pseudo in pseudos:
            if pseudo in STATES:
                if element["tag"] != "a" or pseudo != state:
                    return False
            elif pseudo == "nth-child(odd)":
                if element["index"] % 2 != 1:
                    return False
            elif pseudo == "nth-child(even)":
                if element["index"] % 2 != 0:
                    return False
            else:
                return False  # :hover and the like: not the page as it first shows
        return True

    def applies(self, stack, state):
        if not self.matches(self.parts[-1], stack[-1], state):
            return False
        at = len(stack) - 2
        for part in reversed(self.parts[:-1]):
            while at >= 0 and not self.matches(part, stack[at], state):
                at -= 1
            if at < 0:
                return False
            at -= 1
        return True


def media_kinds(query):
    """What an @media query asks for: "dark", "print", both or neither."""
    query = query.replace(" ", "").lower()
    kinds = set()
    if "prefers-color-scheme:dark" in query:
        kinds.add("dark")
    if re.search(r"\bprint\b", query):
        kinds.add("print")
    if "prefers-color-scheme:light" in query or re.search(r"\bscreen\b", query):
        kinds.add("never")  # not one the checks know: taken as applying nowhere
    return kinds


def read_style(path):
    """The rules of each scheme, in the order of the style sheet."""
    schemes = {name: [] for name in SCHEMES}
    if not os.path.isfile(path):
        return schemes
    with open(path, encoding="utf-8") as f:
        text = re.sub(r"/\*.*?\*/", "", f.read(), flags=re.S)
    blocks, at = [], 0  # (media kinds, selectors, declarations)
    while True:
        opening = text.find("{", at)
        if opening < 0:
            break
        head = text[at:opening].strip()
        if head.startswith("@media"):
            closing, depth = opening + 1, 1
            while depth:
                depth += {"{": 1, "}": -1}.get(text[closing], 0)
                closing += 1
            kinds = media_kinds(head[len("@media"):])
            for selectors, declarations in re.findall(r"([^{}]+)\{([^}]*)\}",
                                                      text[opening + 1:closing - 1]):
                if not selectors.strip().startswith("@"):  # @page: no element's colours
                    blocks.append((kinds, selectors, declarations))
            at = closing
        else:
            closing = text.index("}", opening)
            blocks.append((set(), head, text[opening + 1:closing]))
            at = closing + 1
    for kinds, selectors, declarations in blocks:
        for name, shown in SCHEMES.items():
            if kinds <= shown:
                for selector in selectors.split(","):
                    rules = schemes[name]
                    rules.append(Rule(selector.strip(), declarations, len(rules)))
    return schemes

LANDMARKS = {"header", "main", "nav", "footer"}
VOID = {"meta", "link", "br", "hr", "img", "input", "col", "wbr"}
KNOWN = VOID | {"html", "head", "title", "style", "body", "h1", "h2", "h3", "p", "nav", "a",
                "table", "thead", "tbody", "tr", "th", "td", "ul", "li", "b", "span", "header",
                "main", "footer", "div", "caption", "section"}


class Page(html.parser.HTMLParser):
    def __init__(self, name, schemes=None):
        super().__init__(convert_charrefs=False)
        self.name, self.stack, self.ids, self.links, self.faults = name, [], set(), [], []
        self.doctype = False
        self.mains, self.lang, self.outside = 0, None, False
        self.started = False
        self.schemes = schemes or {}
        self.views = [(scheme, state) for scheme in self.schemes for state in STATES]
        # The elements open, each with its colours; the children seen at each depth.
        self.styled, self.children = [], [0]
        self.low = set()
        self.header_text = None  # the text of the <th> open, if one is

    def style_of(self, tag, attrs):
        classes = (dict(attrs).get("class") or "").split()
        self.children[-1] += 1
        element = {"tag": tag, "classes": classes, "index": self.children[-1]}
        chain = [e["element"] for e in self.styled] + [element]
        parent = self.styled[-1] if self.styled else None
        element_style = {"element": element}
        for view in self.views:
            scheme, state = view
            found = [r for r in self.schemes[scheme] if r.applies(chain, state)]
            colours = sorted((r for r in found if r.colour), key=lambda r: r.rank)
            grounds = sorted((r for r in found if r.background), key=lambda r: r.rank)
            if colours:
                colour = colours[-1].colour
            elif tag == "a":
                colour = LINK_COLOURS[state]
            else:
                colour = parent["colour"][view] if parent else DEFAULT_TEXT
            ground = grounds[-1].background if grounds else "transparent"
            if ground == "transparent":
                ground = parent["background"][view] if parent else DEFAULT_BACKGROUND
            element_style.setdefault("colour", {})[view] = colour
            element_style.setdefault("background", {})[view] = ground
        return element_style

    def check_contrast(self, data):
        if not self.views or not self.styled or not data.strip():
            return
        if any(e["element"]["tag"] in ("head", "style", "title") for e in self.styled):
            return
        top = self.styled[-1]
        for view in self.views:
            fg, bg = top["colour"][view], top["background"][view]
            ratio = contrast(fg, bg)
            if ratio < LEAST_CONTRAST and (view[0], fg, bg) not in self.low:
                self.low.add((view[0], fg, bg))
                self.fault(f"{data.strip()[:30]!r} is {fg} on {bg} ({view[0]}), {ratio:.1f}:1 "
                           f"(at least {LEAST_CONTRAST}:1 wanted)")

    def fault(self, text):
        self.faults.append(f"{self.name}:{self.getpos()[0]}: {text}")

    def handle_decl(self, decl):
        if decl.lower() == "doctype html" and not self.started:
            self.doctype = True

    def handle_starttag(self, tag, attrs):
        self.started = True
        if tag == "html":
            self.lang = dict(attrs).get("lang")
        elif tag == "main":
            self.mains += 1
        if tag not in KNOWN:
            self.fault(f"element <{tag}> is not one the site uses")
        for key, value in attrs:
            if key.startswith("on"):
                self.fault(f"a script attribute {key}")
            if key == "id":
                if value in self.ids:
                    self.fault(f"id {value} twice")
                self.ids.add(value)
            if key in ("href", "src"):
                parts = urllib.parse.urlsplit(value or "")
                if parts.scheme or parts.netloc:
                    self.fault(f"{key}={value} is from elsewhere")
                else:
                    self.links.append((self.getpos()[0], value))
        if tag == "th":
            self.header_text = ""
        if tag not in VOID:
            self.stack.append(tag)
            self.styled.append(self.style_of(tag, attrs))
            self.children.append(0)

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag not in VOID:
            self.pop()

    def pop(self):
        if self.stack[-1] == "th":
            if not (self.header_text or "").strip():
                self.fault("a header cell without text")
            self.header_text = None
        self.styled.pop()
        self.children.pop()
        return self.stack.pop()

    def handle_endtag(self, tag):
        if not self.stack or self.stack[-1] != tag:
            self.fault(f"</{tag}> closes {self.stack[-1] if self.stack else 'nothing'}")
            if tag in self.stack:
                while self.pop() != tag:
                    pass
        else:
            self.pop()

    def handle_data(self, data):
        if self.stack and self.stack[-1] in ("script",):
            self.fault("a script")
        # Character references come apart from the text, so any of these here is bare.
        if self.stack and self.stack[-1] == "style":
            return
        if "<" in data or ">" in data or "&" in data:
            self.fault(f"unescaped text {data.strip()[:40]!r}")
        self.shown(data)

    def handle_entityref(self, name):
        self.shown(name)

    def handle_charref(self, name):
        self.shown(name)

    def shown(self, text):
        if not text.strip():
            return
        if self.header_text is not None:
            self.header_text += text
        if "body" in self.stack and not any(
                t in LANDMARKS for t in self.stack) and not any(
                "skip" in e["element"]["classes"] for e in self.styled) and not self.outside:
            self.outside = True  # once a page
            self.fault(f"{text.strip()[:30]!r} is outside the page's landmarks")
        self.check_contrast(text)


def files_of(directory):
    """Every file below `directory`, as a path from it ("CH/index.html")."""
    found = []
    for top, folders, names in os.walk(directory):
        folders.sort()
        for name in sorted(names):
            found.append(os.path.relpath(os.path.join(top, name), directory).replace(os.sep, "/"))
    return found


def check_feed(directory, name):
    """The fault of a calendar or data file the pages link, or None."""
    with open(os.path.join(directory, name), "rb") as f:
        data = f.read()
    if name.endswith(".ics") and not data.startswith(b"BEGIN:VCALENDAR\r\n"):
        return f"{name} is no iCalendar file"
    if name.endswith(".json"):
        try:
            json.loads(data.decode("utf-8"))
        except ValueError as error:
            return f"{name} is no JSON: {error}"
    return None


def main(directory):
    faults, pages = [], {}
    schemes = read_style(os.path.join(directory, "style.css"))
    if not any(schemes.values()):
        schemes = {}
    names = files_of(directory)
    for name in names:
        path = os.path.join(directory, name)
        with open(path, "rb") as f:
            for number, line in enumerate(f.read().split(b"\n"), 1):
                bad = sorted({b for b in line if (b < 0x20 and b not in b"\t\r") or b == 0x7F})
                if bad:
                    faults.append(f"{name}:{number}: control bytes {bad}")
        if not name.endswith(".html"):
            continue
        page = Page(name, schemes)
        with open(path, encoding="utf-8") as f:
            page.feed(f.read())
        page.close()
        if not page.lang:
            page.fault("no lang on <html>")
        if page.mains != 1:
            page.fault(f"{page.mains} <main> elements, not one")
        if not page.doctype:
            page.fault("no <!DOCTYPE html> first")
        if page.stack:
            page.fault(f"left open: {page.stack}")
        pages[name] = page
        faults += page.faults
    seen, todo, feeds = set(), ["index.html"], set()
    while todo:
        name = todo.pop()
        if name in seen:
            continue
        seen.add(name)
        if name not in pages:
            if name not in names:
                faults.append(f"a link leads to {name}, which is not there")
            continue
        for line, link in pages[name].links:
            target, _, anchor = link.partition("#")
            target = posixpath.normpath(posixpath.join(posixpath.dirname(name), target)) \
                if target else name
            if target == ".." or target.startswith("../"):
                faults.append(f"{name}:{line}: {link} leads out of the site")
            elif target.endswith(".html"):
                todo.append(target)
                if anchor and target in pages and anchor not in pages[target].ids:
                    faults.append(f"{name}:{line}: no id {anchor} in {target}")
            elif target not in names:
                faults.append(f"{name}:{line}: {link} is not there")
            elif target.endswith((".ics", ".json")):
                feeds.add(target)
    for name in sorted(feeds):
        fault = check_feed(directory, name)
        if fault:
            faults.append(fault)
    for name in sorted(set(pages) - seen):
        faults.append(f"{name} is reached from no page")
    for f in faults:
        print(f)
    print(f"{len(pages)} pages, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
