#!/usr/bin/env python3
"""A season in footballcsv's layout (Round,Date,Team 1,FT,Team 2; dates as "Sat Aug 23 2014")
for pitchkeeper-league, and its final table worked out here on its own, to check the tool by.

  footballcsv_season.py convert SEASON.csv DIR
      writes DIR/fixtures.csv (Date,Home,Away), DIR/results.csv (Date,Home,Away,HomeGoals,
      AwayGoals) under the teams' full names, and DIR/names.csv (table name of at most 15
      characters, full name) for the tool's --names
  footballcsv_season.py table SEASON.csv RULE
      prints the final table by RULE (head-to-head, goal-difference, goals-scored), one team a
      line: Team,Played,Won,Drawn,Lost,For,Against,Points

Head-to-head here is the rule as the league publishes it: teams level on points by the points
of the matches among them, then those matches' goal difference, again among any still level
when that parts some; then overall goal difference, then goals scored.
"""
import csv
import datetime
import os
import sys

WIN = 3
# Words of a club's full name that its table name can do without.
DROPPED = {"CF", "FC", "UD", "SD", "RCD", "RC", "Club", "CD"}


def matches(path):
    with open(path, encoding="utf-8", newline="") as f:
        for row in csv.DictReader(f):
            day = datetime.datetime.strptime(row["Date"], "%a %b %d %Y").date()
            home_goals, away_goals = (int(g) for g in row["FT"].split("-"))
            yield day, row["Team 1"], row["Team 2"], home_goals, away_goals


def table_name(full):
    words = [w for w in full.split() if w not in DROPPED]
    return " ".join(words)[:15].rstrip()


def convert(season, out):
    games = list(matches(season))
    teams = sorted({t for _, h, a, _, _ in games for t in (h, a)})
    short = {t: table_name(t) for t in teams}
    if len({s.casefold() for s in short.values()}) != len(teams):
        sys.exit("two teams would share a table name")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "names.csv"), "w", encoding="utf-8", newline="") as f:
        csv.writer(f, lineterminator="\n").writerows([short[t], t] for t in teams)
    with open(os.path.join(out, "fixtures.csv"), "w", encoding="utf-8", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["Date", "Home", "Away"])
        w.writerows([d.isoformat(), h, a] for d, h, a, _, _ in games)
    with open(os.path.join(out, "results.csv"), "w", encoding="utf-8", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["Date", "Home", "Away", "HomeGoals", "AwayGoals"])
        w.writerows([d.isoformat(), h, a, hg, ag] for d, h, a, hg, ag in games)


def points(scored, conceded):
    return WIN if scored > conceded else 1 if scored == conceded else 0


def records(games, teams=None):
    """Team -> [played, won, drawn, lost, for, against, points] over the games between
    `teams` (all games when None)."""
    rec = {}
    for _, h, a, hg, ag in games:
        if teams is not None and (h not in teams or a not in teams):
            continue
        for team, f, g in ((h, hg, ag), (a, ag, hg)):
            r = rec.setdefault(team, [0] * 7)
            r[0] += 1
            r[1 + (0 if f > g else 1 if f == g else 2)] += 1
            r[4] += f
            r[5] += g
            r[6] += points(f, g)
    return rec


def head_to_head(group, games, overall):
    """The group level on points in head-to-head order."""
    mini = records(games, set(group))
    key = lambda t: (mini.get(t, [0] * 7)[6], mini.get(t, [0] * 7)[4] - mini.get(t, [0] * 7)[5])
    ranked = sorted(group, key=key, reverse=True)
    keys = [key(t) for t in ranked]
    if len(set(keys)) == 1:  # parts no one: the overall record
        return sorted(group, key=lambda t: (overall[t][4] - overall[t][5], overall[t][4]),
                      reverse=True)
    result = []
    for k in sorted(set(keys), reverse=True):
        level = [t for t in ranked if key(t) == k]
        result += head_to_head(level, games, overall) if len(level) > 1 else level
    return result


def final_table(season, rule):
    games = list(matches(season))
    rec = records(games)
    if rule == "head-to-head":
        order = []
        for p in sorted({r[6] for r in rec.values()}, reverse=True):
            order += head_to_head([t for t in rec if rec[t][6] == p], games, rec)
    elif rule in ("goal-difference", "goals-scored"):
        gd = lambda t: rec[t][4] - rec[t][5]
        gf = lambda t: rec[t][4]
        second = (gd, gf) if rule == "goal-difference" else (gf, gd)
        order = sorted(rec, key=lambda t: (rec[t][6], second[0](t), second[1](t)), reverse=True)
    else:
        sys.exit("no rule " + rule)
    return [[t, *rec[t][:6], rec[t][6]] for t in order]


def main(argv):
    if len(argv) == 4 and argv[1] == "convert":
        convert(argv[2], argv[3])
    elif len(argv) == 4 and argv[1] == "table":
        csv.writer(sys.stdout, lineterminator="\n").writerows(final_table(argv[2], argv[3]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
