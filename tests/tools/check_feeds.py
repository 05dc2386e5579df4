#!/usr/bin/python3
"""Checks the league tool's calendar and JSON exports with real parsers.

  check_feeds.py ics FILE          parse with icalendar; print "UID SEQUENCE STATUS DATE SUMMARY"
                                   per event, sorted by UID; exit 1 on a malformed file
  check_feeds.py json SCHEMA FILE  validate against the JSON Schema (draft 2020-12), then check
                                   that the schema rejects wrong variants of the document
"""
import copy
import json
import sys

import icalendar
import jsonschema


def fail(message):
    print(message)
    sys.exit(1)


def check_ics(path):
    raw = open(path, "rb").read()
    if not raw.endswith(b"\r\n"):
        fail("the file does not end with CR LF")
    for number, line in enumerate(raw.split(b"\r\n")[:-1], 1):
        if b"\n" in line or b"\r" in line:
            fail(f"line {number}: a bare line end")
        if len(line) > 75:
            fail(f"line {number}: {len(line)} octets")
        line.decode("utf-8")  # a fold never splits a character
    calendar = icalendar.Calendar.from_ical(raw)
    for key in ("VERSION", "PRODID"):
        if key not in calendar:
            fail(f"no {key}")
    if str(calendar["VERSION"]) != "2.0":
        fail("VERSION is not 2.0")
    lines = []
    for event in calendar.walk("VEVENT"):
        for key in ("UID", "DTSTAMP", "DTSTART", "DTEND", "SEQUENCE", "SUMMARY", "STATUS"):
            if key not in event:
                fail(f"an event without {key}")
        start = event.decoded("DTSTART")
        if hasattr(start, "hour"):
            fail("an event that is not all-day")
        if (event.decoded("DTEND") - start).days != 1:
            fail("an event longer than a day")
        lines.append(f"{event['UID']} {int(event['SEQUENCE'])} {event['STATUS']} "
                     f"{start.isoformat()} {event['SUMMARY']}")
    for line in sorted(lines):
        print(line)


def wrong_variants(document):
    """Documents that break the format, each with what is wrong with it."""
    league = document["leagues"][0]

    def variant(why, change):
        broken = copy.deepcopy(document)
        change(broken, broken["leagues"][0])
        return why, broken

    played = next((i for i, m in enumerate(league["matches"]) if m["state"] == "played"), None)
    scored = [] if played is None else [
        variant("a played match without a score",
                lambda d, l: l["matches"][played].update(homeGoals=None)),
        variant("an unplayed match with a score",
                lambda d, l: l["matches"][played].update(state="unplayed")),
    ]
    return scored + [
        variant("no version", lambda d, l: d.pop("version")),
        variant("another version", lambda d, l: d.update(version=2)),
        variant("a match state unknown", lambda d, l: l["matches"][0].update(state="won")),
        variant("a mark unknown", lambda d, l: l["table"][0].update(mark="Ch")),
        variant("a tie-break unknown", lambda d, l: l["rules"].update(tieBreak="coin")),
        variant("a date not ISO", lambda d, l: l["matches"][0].update(date="08/08/2026")),
        variant("a field unknown", lambda d, l: l.update(colour="red")),
        variant("no table", lambda d, l: l.pop("table")),
        variant("a team number 0", lambda d, l: l["teams"][0].update(number=0)),
    ]


def check_json(schema_path, path):
    schema = json.load(open(schema_path, encoding="utf-8"))
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    document = json.load(open(path, encoding="utf-8"))
    errors = list(validator.iter_errors(document))
    if errors:
        fail("invalid: " + "; ".join(e.message for e in errors[:5]))
    if document["leagues"]:
        for why, broken in wrong_variants(document):
            if validator.is_valid(broken):
                fail(f"the schema accepts {why}")
    print("valid")


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "ics":
        check_ics(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "json":
        check_json(sys.argv[2], sys.argv[3])
    else:
        fail(__doc__)
