#!/usr/bin/env python3
"""A footballcsv season (Round,Date,Team 1,FT,Team 2; dates like "Sat Aug 7 2004"; names
with a club suffix) in the layouts the league tool reads: a fixture list (Date,Home,Away),
the results in batches (Date,Home,Away,HG,AG, split at the dates given) and a names file
(table name, full name) whose table names fit the table's 15 characters.

Usage: footballcsv_plain.py SEASON.csv OUT-DIR [SPLIT-DATE...]
"""
import csv
import datetime
import os
import sys

# Full names that are still too long once the suffix is gone.
SHORT = {
    "Brighton & Hove Albion": "Brighton",
    "Wolverhampton Wanderers": "Wolves",
    "Queens Park Rangers": "QPR",
    "Preston North End": "Preston",
    "Nottingham Forest": "Nott'm Forest",
    "Sheffield Wednesday": "Sheffield Wed",
    "Sheffield United": "Sheffield Utd",
    "Milton Keynes Dons": "MK Dons",
    "Peterborough United": "Peterborough",
    "Colchester United": "Colchester",
    "Hartlepool United": "Hartlepool",
    "Huddersfield Town": "Huddersfield",
    "Doncaster Rovers": "Doncaster",
    "Scunthorpe United": "Scunthorpe",
    "Rotherham United": "Rotherham",
    "Stockport County": "Stockport",
}


def table_name(full):
    name = full
    for suffix in (" FC", " AFC"):
        if name.endswith(suffix):
            name = name[: -len(suffix)]
    if name.startswith("AFC "):
        name = name[4:]
    name = SHORT.get(name, name)
    assert len(name) <= 15, name
    return name


def main():
    source, out = sys.argv[1], sys.argv[2]
    splits = [datetime.date.fromisoformat(d) for d in sys.argv[3:]]
    os.makedirs(out, exist_ok=True)
    rows = []
    with open(source, newline="", encoding="utf-8") as f:
        for r in csv.DictReader(f):
            date = datetime.datetime.strptime(r["Date"], "%a %b %d %Y").date()
            home, away = r["FT"].split("-")
            rows.append((date, r["Team 1"], r["Team 2"], int(home), int(away)))
    teams = sorted({r[1] for r in rows} | {r[2] for r in rows})
    tables = [table_name(t) for t in teams]
    assert len(set(tables)) == len(tables), tables
    with open(os.path.join(out, "names.csv"), "w", encoding="utf-8") as f:
        for full, table in zip(teams, tables):
            f.write(f"{table},{full}\n" if "," not in full else f'{table},"{full}"\n')
    with open(os.path.join(out, "fixtures.csv"), "w", encoding="utf-8") as f:
        f.write("Date,Home,Away\n")
        for date, home, away, _, _ in rows:
            f.write(f"{date.isoformat()},{home},{away}\n")
    bounds = [datetime.date.min] + splits + [datetime.date.max]
    for k in range(len(bounds) - 1):
        with open(os.path.join(out, f"results-{k + 1}.csv"), "w", encoding="utf-8") as f:
            f.write("Date,Home,Away,HG,AG\n")
            for date, home, away, hg, ag in rows:
                if bounds[k] <= date < bounds[k + 1]:
                    f.write(f"{date.isoformat()},{home},{away},{hg},{ag}\n")


if __name__ == "__main__":
    main()
