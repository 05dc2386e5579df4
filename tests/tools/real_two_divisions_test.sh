#!/usr/bin/env bash
# Two real divisions from start to rollover with the real binary: the 2004-05 Championship
# and League One (footballcsv, see tests/tools/data/README.md) made from the raw files with
# the names file new --suggest-names writes for all four, League One's play-off zone set
# afterwards, the results imported from the raw files in two batches (2004, 2005), Wrexham's
# 10 points deducted, then new-season with the real play-off winners and the exchanges with
# the Premier League and League Two, kept elsewhere. The new seasons must hold exactly the
# teams of the real 2005-06 files, and their fixture lists are those raw files. On the way:
# a wrong play-off winner gives the team mismatch alone and writes nothing; the archive
# keeps who went up and down and why, and its site shows it.
#
# Usage: real_two_divisions_test.sh PITCHKEEPER-LEAGUE SOURCE-DIR
set -euo pipefail

tool="$(realpath "$1")"
source_dir="$(realpath "$2")"
data="$source_dir/tests/tools/data"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# expect_same WHAT EXPECTED ACTUAL
expect_same() {
    if [[ "$2" != "$3" ]]; then
        fail "$1"
        diff <(printf '%s\n' "$2") <(printf '%s\n' "$3") >&2 || true
    fi
}

pl() { "$tool" -d "$work/league" "$@"; }

# The full names of a league's teams in table order, from its CSV export.
teams_of() {
    pl export table -l "$1" --full-names | python3 -c '
import csv, sys
for row in list(csv.reader(sys.stdin))[1:]:
    print(row[2])'
}

# The teams of a footballcsv file, sorted.
teams_in() {
    python3 -c '
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1], encoding="utf-8")))
print("\n".join(sorted({r["Team 1"] for r in rows} | {r["Team 2"] for r in rows})))' "$1"
}

raw() { echo "$data/england-$1-$([[ $2 == CH ]] && echo championship || echo league-one).csv"; }

# One names file for every team of the four files, so that a team keeps its table name
# across the divisions and no two share one (Sheffield United and Wednesday).
{
    cat "$(raw 2004-05 CH)"
    for file in "$(raw 2004-05 L1)" "$(raw 2005-06 CH)" "$(raw 2005-06 L1)"; do
        tail -n +2 "$file"
    done
} >"$work/all.csv"
"$tool" new --suggest-names --fixtures "$work/all.csv" >"$work/names.csv"
# The raw file's matches of one calendar year, in its own layout.
for code in CH L1; do
    for year in 2004 2005; do
        awk -F, -v year="$year" 'NR == 1 || $2 ~ (" " year "$")' "$(raw 2004-05 $code)" \
            >"$work/$code-$year.csv"
    done
done
mkdir "$work/league"

pl new -l CH -n "Coca-Cola Championship 2004-05" --promotion 2 --promotion-extra 4 \
    --relegation 3 --fixtures "$(raw 2004-05 CH)" --names "$work/names.csv" >/dev/null
pl new -l L1 -n "Coca-Cola League One 2004-05" --promotion 2 --relegation 4 \
    --fixtures "$(raw 2004-05 L1)" --names "$work/names.csv" >/dev/null
out="$(pl set -l L1 --promotion-extra 4)"
expect_same "set names what changed" \
    "Set L1, Coca-Cola League One 2004-05: promotion extra 4 (was 0)." "$out"
for code in CH L1; do
    for year in 2004 2005; do
        pl import -l "$code" "$work/$code-$year.csv" >/dev/null
    done
done
pl deduct -l L1 "Wrexham AFC" 10 >/dev/null

# The final tables where they decide: the play-off zones and the foot of League One, where
# the deduction sends Wrexham down.
ch_table="$(teams_of CH)"
l1_table="$(teams_of L1)"
expect_same "Championship 3rd to 6th" \
    "$(printf '%s\n' "Ipswich Town FC" "Derby County FC" "Preston North End FC" \
        "West Ham United FC")" "$(sed -n 3,6p <<<"$ch_table")"
expect_same "League One 3rd to 6th and the foot" \
    "$(printf '%s\n' "Tranmere Rovers FC" "Brentford FC" "Sheffield Wednesday FC" \
        "Hartlepool United FC" "Torquay United FC" "Wrexham AFC" "Peterborough United FC" \
        "Stockport County FC")" \
    "$(sed -n '3,6p;21,24p' <<<"$l1_table")"

arrivals=(--arriving "Crystal Palace FC=Crystal Palace" --arriving "Norwich City FC=Norwich City"
    --arriving "Southampton FC=Southampton"
    --with-arriving "Scunthorpe United FC=Scunthorpe"
    --with-arriving "Southend United FC=Southend United"
    --with-arriving "Swansea City FC=Swansea City" --with-arriving "Yeovil Town FC=Yeovil Town")
fixtures=(--fixtures "$(raw 2005-06 CH)" --with-fixtures "$(raw 2005-06 L1)")

# Without League One's play-off winner the zones do not match; with the wrong one (Tranmere,
# 3rd) the fixture list names other teams: that alone is reported, and nothing is written.
before="$(cd "$work/league" && find . -type f -exec md5sum {} + | sort)"
status=0
err="$(pl new-season -l CH --with L1 "${arrivals[@]}" 2>&1 >/dev/null)" || status=$?
expect_same "no play-off winner: status" 65 "$status"
[[ "$err" == *"name L1's play-off winner with --play-off-winner"* ]] ||
    fail "no play-off winner: $err"
status=0
err="$(pl new-season -l CH --with L1 --play-off-winner "West Ham United" \
    --play-off-winner "Tranmere Rovers" "${arrivals[@]}" "${fixtures[@]}" 2>&1 >/dev/null)" ||
    status=$?
expect_same "wrong play-off winner: status" 65 "$status"
expect_same "wrong play-off winner: the mismatch alone" \
    "pitchkeeper-league: CH fixtures: the list is for other teams than next season's
pitchkeeper-league: CH fixtures: next season has Tranmere Rovers, which the fixture list does not name
pitchkeeper-league: CH fixtures: the fixture list names Sheffield Wednesday FC, which next season does not have
pitchkeeper-league: Nothing written." "$err"
status=0
err="$(pl new-season -l CH --with L1 --play-off-winner "Luton Town FC" "${arrivals[@]}" 2>&1)" ||
    status=$?
expect_same "a play-off winner outside the zone: status" 65 "$status"
[[ "$err" == *"Luton Town FC cannot be L1's play-off winner"* ]] || fail "outside the zone: $err"
expect_same "the refusals wrote nothing" "$before" \
    "$(cd "$work/league" && find . -type f -exec md5sum {} + | sort)"

out="$(pl new-season -l CH --with L1 --play-off-winner "West Ham United" \
    --play-off-winner "Sheffield Wednesday FC" "${arrivals[@]}" "${fixtures[@]}")"
[[ "$out" == *"Up from L1 to CH: Luton Town FC, Hull City AFC, Sheffield Wednesday FC (play-off)."* ]] ||
    fail "the rollover's report: $out"

# Exactly the real 2005-06 teams, numbered (and so at 0 points listed) alphabetically.
for code in CH L1; do
    expect_same "$code 2005-06 teams" "$(teams_in "$(raw 2005-06 "$code")")" "$(teams_of "$code" | sort)"
    table="$(pl export table -l "$code" | python3 -c '
import csv, sys
print("\n".join(r[2] for r in list(csv.reader(sys.stdin))[1:]))')"
    expect_same "$code numbered alphabetically" "$(sort -f <<<"$table")" "$table"
done
expect_same "the names moved on a season" \
    "$(printf 'Coca-Cola Championship 2005-06\r\nCoca-Cola League One 2005-06\r')" \
    "$(head -qn1 "$work/league/LeagInfo.CH" "$work/league/LeagInfo.L1")"

expect_same "CH's archive keeps the moves" "Team,Went,Why,To
Gillingham FC,down,places,L1
Nottingham Forest FC,down,places,L1
Rotherham United FC,down,places,L1
Sunderland AFC,up,places,
Wigan Athletic FC,up,places,
West Ham United FC,up,play-off," "$(cat "$work/league/archive/CH-2004/Moves.CH")"
expect_same "L1's archive keeps the moves" "Team,Went,Why,To
Luton Town FC,up,places,CH
Hull City AFC,up,places,CH
Sheffield Wednesday FC,up,play-off,CH
Torquay United FC,down,places,
Wrexham AFC,down,places,
Peterborough United FC,down,places,
Stockport County FC,down,places," "$(cat "$work/league/archive/L1-2004/Moves.L1")"
"$tool" -d "$work/league/archive/L1-2004" export site -o "$work/site" >/dev/null
python3 "$source_dir/tests/tools/check_site.py" "$work/site" >/dev/null ||
    fail "the archived season's site is not sound"
index="$(cat "$work/site/index.html")"
[[ "$index" == *"<td>Sheffield Wednesday FC</td><td>up</td><td>play-off</td><td>CH</td>"* ]] ||
    fail "the archived season's site shows the moves"
[[ "$index" == *"<title>Table - Coca-Cola League One 2004-05</title>"* ]] ||
    fail "the site's title holds the season once"

if ((failures > 0)); then
    echo "$failures checks failed" >&2
    exit 1
fi
echo "real two divisions: all checks passed"
