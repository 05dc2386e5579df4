#!/usr/bin/env bash
# Two real divisions from start to rollover with the real binary: the 2004-05 Championship
# and League One (footballcsv, see tests/tools/data/README.md) made from their fixture
# lists with a names file, League One's play-off zone set afterwards, the results imported
# in two batches, Wrexham's 10 points deducted, then new-season with the real play-off
# winners and the exchanges with the Premier League and League Two, kept elsewhere. The new
# seasons must hold exactly the teams of the real 2005-06 files, and their fixture lists
# are those files'. On the way: a wrong play-off winner gives the team mismatch alone and
# writes nothing; the archive keeps who went up and down and why, and its site shows it.
# Then the 2005-06 season is played and rolled over as well, and the whole directory's site
# holds both divisions with their two archived seasons each.
#
# Usage: real_two_divisions_test.sh PITCHKEEPER-LEAGUE SOURCE-DIR
set -euo pipefail

tool="$(realpath "$1")"
source_dir="$(realpath "$2")"
data="$source_dir/tests/tools/data"
convert="$source_dir/tests/tools/footballcsv_plain.py"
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

for season in 2004-05 2005-06; do
    split="$((${season:0:4} + 1))-01-01"  # the results in two batches, at the new year
    python3 "$convert" "$data/england-$season-championship.csv" "$work/ch-$season" "$split"
    python3 "$convert" "$data/england-$season-league-one.csv" "$work/l1-$season" "$split"
done
mkdir "$work/league"

pl new -l CH -n "Coca-Cola Championship 2004-05" --promotion 2 --promotion-extra 4 \
    --relegation 3 --fixtures "$work/ch-2004-05/fixtures.csv" \
    --names "$work/ch-2004-05/names.csv" >/dev/null
pl new -l L1 -n "Coca-Cola League One 2004-05" --promotion 2 --relegation 4 \
    --fixtures "$work/l1-2004-05/fixtures.csv" --names "$work/l1-2004-05/names.csv" >/dev/null
out="$(pl set -l L1 --promotion-extra 4)"
expect_same "set names what changed" \
    "Set L1, Coca-Cola League One 2004-05: promotion extra 4 (was 0)." "$out"
for code in CH L1; do
    lower="${code,,}"
    for batch in 1 2; do
        pl import -l "$code" "$work/$lower-2004-05/results-$batch.csv" >/dev/null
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
fixtures=(--fixtures "$work/ch-2005-06/fixtures.csv" --with-fixtures "$work/l1-2005-06/fixtures.csv")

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
err="$(pl new-season -l CH --with L1 --play-off-winner "Luton Town" "${arrivals[@]}" 2>&1)" ||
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
    file="$data/england-2005-06-$([[ $code == CH ]] && echo championship || echo league-one).csv"
    expect_same "$code 2005-06 teams" "$(teams_in "$file")" "$(teams_of "$code" | sort)"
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
"$tool" -d "$work/league/archive/L1-2004" export site -l L1 -o "$work/site" >/dev/null
python3 "$source_dir/tests/tools/check_site.py" "$work/site" >/dev/null ||
    fail "the archived season's site is not sound"
index="$(cat "$work/site/index.html")"
[[ "$index" == *"<td>Sheffield Wednesday FC</td><td>up</td><td>play-off</td><td>CH</td>"* ]] ||
    fail "the archived season's site shows the moves"
[[ "$index" == *"<title>Table - Coca-Cola League One 2004-05</title>"* ]] ||
    fail "the site's title holds the season once"

# The second season played out and rolled over too, so that each division keeps two: the
# real play-off winners (Watford, Barnsley) and the exchanges with the Premier League (down:
# Birmingham, West Brom and Sunderland, back after a season away) and League Two.
for code in CH L1; do
    lower="${code,,}"
    for batch in 1 2; do
        pl import -l "$code" "$work/$lower-2005-06/results-$batch.csv" >/dev/null
    done
done
out="$(pl new-season -l CH --with L1 --play-off-winner Watford --play-off-winner Barnsley \
    --arriving "Birmingham City FC=Birmingham" --arriving "West Bromwich Albion FC=West Brom" \
    --arriving "Sunderland AFC=Sunderland" --with-arriving "Carlisle United FC=Carlisle" \
    --with-arriving "Northampton Town FC=Northampton" \
    --with-arriving "Leyton Orient FC=Leyton Orient" \
    --with-arriving "Cheltenham Town FC=Cheltenham")" || fail "the second rollover: $out"
[[ -d "$work/league/archive/CH-2005" && -d "$work/league/archive/L1-2005" ]] ||
    fail "the second seasons are not archived"

# The whole competition's site: both divisions in folders of their own with both archived
# seasons, the clubs followed across seasons and divisions.
out="$(pl export site -o "$work/all")"
[[ "$out" == "Wrote the site of every league here (CH, L1): "* ]] || fail "the site's line: $out"
python3 "$source_dir/tests/tools/check_site.py" "$work/all" >/dev/null ||
    fail "the whole site is not sound: $(python3 "$source_dir/tests/tools/check_site.py" "$work/all" | tail -5)"
for page in index.html CH/index.html CH/season-2004.html CH/season-2005.html CH/history.html \
    L1/season-2004.html L1/season-2005.html L1/team-1.ics L1/calendar.ics L1/league.json; do
    [[ -f "$work/all/$page" ]] || fail "no $page in the whole site"
done
grep -qF '<td>Sheffield Wednesday FC</td><td>up</td><td>play-off</td><td>CH</td>' \
    "$work/all/L1/season-2004.html" || fail "L1's 2004-05 page shows the moves"
# Sheffield Wednesday: League One in 2004-05, promoted through the play-off, then the
# Championship; Sunderland: champions, a season away, back.
wed="$(cat "$work/all/club-sheffield-wednesday-fc.html")"
[[ "$wed" == *"Coca-Cola League One 2004-05"*"Coca-Cola Championship 2005-06"*"Coca-Cola Championship 2006-07"* ]] ||
    fail "Sheffield Wednesday's seasons in both divisions"
sun="$(cat "$work/all/club-sunderland-afc.html")"
[[ "$sun" == *"Coca-Cola Championship 2004-05"*"<td>1</td>"*"Coca-Cola Championship 2006-07"* &&
    "$sun" != *"2005-06"* ]] || fail "Sunderland's seasons: champions, away, back"
# Sunderland and West Ham met in the Championship in 2004-05 only: two matches.
[[ -f "$work/all/h2h-sunderland-afc--west-ham-united-fc.html" ]] ||
    fail "no head to head of Sunderland and West Ham"
grep -qF '2 matches played' "$work/all/h2h-sunderland-afc--west-ham-united-fc.html" ||
    fail "Sunderland v West Ham: two matches"
# The Championship's all-time table: Sunderland's 2004-05 title counted.
grep -qF 'Sunderland AFC</a></td><td>2</td>' "$work/all/CH/history.html" ||
    fail "the all-time table counts Sunderland's two seasons"

if ((failures > 0)); then
    echo "$failures checks failed" >&2
    exit 1
fi
echo "real two divisions: all checks passed"
