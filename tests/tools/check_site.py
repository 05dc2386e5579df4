#!/usr/bin/env python3
"""Checks a static site as the league tool writes it: every page well-formed HTML5 (a
doctype, a known element set, every element closed in order, unique ids), no scripts and
nothing from elsewhere, and every link leading to a page or anchor that is there, every page
reachable from index.html, and no control byte but the line ends in any file. Prints each fault and ends with status 1 when there is one."""
import html.parser
import os
import sys
import urllib.parse

VOID = {"meta", "link", "br", "hr", "img", "input", "col", "wbr"}
KNOWN = VOID | {"html", "head", "title", "style", "body", "h1", "h2", "h3", "p", "nav", "a",
                "table", "thead", "tbody", "tr", "th", "td", "ul", "li", "b", "span"}


class Page(html.parser.HTMLParser):
    def __init__(self, name):
        super().__init__(convert_charrefs=False)
        self.name, self.stack, self.ids, self.links, self.faults = name, [], set(), [], []
        self.doctype = False
        self.started = False

    def fault(self, text):
        self.faults.append(f"{self.name}:{self.getpos()[0]}: {text}")

    def handle_decl(self, decl):
        if decl.lower() == "doctype html" and not self.started:
            self.doctype = True

    def handle_starttag(self, tag, attrs):
        self.started = True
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
        if tag not in VOID:
            self.stack.append(tag)

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag not in VOID:
            self.stack.pop()

    def handle_endtag(self, tag):
        if not self.stack or self.stack[-1] != tag:
            self.fault(f"</{tag}> closes {self.stack[-1] if self.stack else 'nothing'}")
            if tag in self.stack:
                while self.stack.pop() != tag:
                    pass
        else:
            self.stack.pop()

    def handle_data(self, data):
        if self.stack and self.stack[-1] in ("script",):
            self.fault("a script")
        # Character references come apart from the text, so any of these here is bare.
        if self.stack and self.stack[-1] == "style":
            return
        if "<" in data or ">" in data or "&" in data:
            self.fault(f"unescaped text {data.strip()[:40]!r}")


def main(directory):
    faults, pages = [], {}
    for name in sorted(os.listdir(directory)):
        path = os.path.join(directory, name)
        if os.path.isfile(path):
            with open(path, "rb") as f:
                for number, line in enumerate(f.read().split(b"\n"), 1):
                    bad = sorted({b for b in line if (b < 0x20 and b not in b"\t\r") or b == 0x7F})
                    if bad:
                        faults.append(f"{name}:{number}: control bytes {bad}")
        if not name.endswith(".html"):
            continue
        page = Page(name)
        with open(os.path.join(directory, name), encoding="utf-8") as f:
            page.feed(f.read())
        page.close()
        if not page.doctype:
            page.fault("no <!DOCTYPE html> first")
        if page.stack:
            page.fault(f"left open: {page.stack}")
        pages[name] = page
        faults += page.faults
    seen, todo = set(), ["index.html"]
    while todo:
        name = todo.pop()
        if name in seen:
            continue
        seen.add(name)
        if name not in pages:
            if not os.path.isfile(os.path.join(directory, name)):
                faults.append(f"a link leads to {name}, which is not there")
            continue
        for line, link in pages[name].links:
            target, _, anchor = link.partition("#")
            target = target or name
            if target.endswith(".html"):
                todo.append(target)
                if anchor and target in pages and anchor not in pages[target].ids:
                    faults.append(f"{name}:{line}: no id {anchor} in {target}")
            elif not os.path.isfile(os.path.join(directory, target)):
                faults.append(f"{name}:{line}: {link} is not there")
    for name in sorted(set(pages) - seen):
        faults.append(f"{name} is reached from no page")
    for f in faults:
        print(f)
    print(f"{len(pages)} pages, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
