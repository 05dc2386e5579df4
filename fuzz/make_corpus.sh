#!/usr/bin/env bash
# Writes the seed corpora in fuzz/corpus from the sample leagues in data/ and a few edge cases
# by hand. Run it again when the samples change; the fuzzers grow their corpora elsewhere.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
data="$here/../data"
sample="$data/sample"
corpus="$here/corpus"

# seed TARGET NAME: the seed's bytes from standard input.
seed() {
    mkdir -p "$corpus/$1"
    cat >"$corpus/$1/$2"
}
# le16 N: N as two little-endian bytes.
le16() {
    printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8)))"
}
byte() {
    printf "\\x$(printf %02x "$1")"
}
rm -rf "$corpus"

# Settings.REC: the record as the sample has it, then edges of its ranges and length.
seed settings_fuzz sample <"$sample/Settings.REC"
printf '\x18\x01\x01\x01\x0f\x03ABC' | seed settings_fuzz team-24
printf '\x19\x00\x00\x00\x00\x03ABC' | seed settings_fuzz team-25
printf '\x01\x02\x00\x00\x00\x03ABC' | seed settings_fuzz order-2
printf '\x01\x00\x00\x00\x00\xffABC' | seed settings_fuzz code-length-255
printf '\x01\x00\x00\x00\x00\x03AB' | seed settings_fuzz short

# LeagInfo.: both samples, numbers spread differently, and values on the edges of their ranges.
for code in PRM NCL; do seed league_info_fuzz "sample-$code" <"$sample/LeagInfo.$code"; done
printf 'One Line\r\n1996 4 3 1 1 1 1 2 1 19 12 1 8 31 5' | seed league_info_fuzz one-line
printf 'A name longer than thirty characters\n-32768 24 3 1 1 23 1 24\n0\n29 2\n1 8\n31 7\n' |
    seed league_info_fuzz edges
printf 'Ends early\r\n1996 25 3\x1a 1 1 1 1 2\r\n' | seed league_info_fuzz end-mark
printf 'Bad number\r\n1996 4 3 1 1 +- 1 2\r\n1\r\n30 2\r\n1 8\r\n31 5\r\n' |
    seed league_info_fuzz bad-number

# LeagTabl.: team count - 2, tie-break rule, points for a win, promotion and relegation
# places, then the file.
{ printf '\x12\x01\x03\x02\x03'; cat "$sample/LeagTabl.PRM"; } | seed league_table_fuzz sample-PRM
{ printf '\x0a\x00\x02\x01\x02'; cat "$sample/LeagTabl.NCL"; } | seed league_table_fuzz sample-NCL
{ printf '\x00\x01\x03\x01\x01'; head -c 108 /dev/zero; } | seed league_table_fuzz two-zero-teams
{ printf '\x00\x01\x03\x01\x01'; head -c 107 "$sample/LeagTabl.NCL"; } |
    seed league_table_fuzz one-byte-short
{ printf '\x02\x00\xff\x04\x03'; head -c 216 /dev/zero | tr '\0' '\377'; } |
    seed league_table_fuzz all-ones

# Fixtures. and Scores.: team count - 2, the fixtures file's length, then both files.
for code in PRM NCL; do
    teams=$(sed -n 2p "$sample/LeagInfo.$code" | awk '{print $2}')
    {
        byte $((teams - 2))
        le16 "$(wc -c <"$sample/Fixtures.$code")"
        cat "$sample/Fixtures.$code" "$sample/Scores.$code"
    } | seed fixtures_scores_fuzz "sample-$code"
done
two_teams() {  # two_teams FIXTURES SCORES
    byte 0
    le16 ${#1}
    printf '%s%s' "$1" "$2"
}
two_teams $'1 8\n2 9\n' $'3 1 \r\n-1 -1 \r\n' | seed fixtures_scores_fuzz two-teams
two_teams $'1\n8\n2\n9' '-2 -2 0' | seed fixtures_scores_fuzz one-short
two_teams '1 8 30 2' $'32767 -32768 65536 x' | seed fixtures_scores_fuzz edges
two_teams $'-1 8 2 9\x1a' $'-1 -1 -1 -1' | seed fixtures_scores_fuzz bad-date

# LeagHelp.TXT: the context on the first line, then the file.
{ printf 'mainscreen\n'; cat "$data/LeagHelp.TXT"; } | seed help_fuzz sample
printf 'PPNDFIXS\n..PPNDFIXS \r\nnot this\r\n..PPNDFIXS\r\nthis ~one~ and ~~\r\n..\r\n' |
    seed help_fuzz markers
printf 'fixsfrteam\n..FIXSFRTEAM and more\nan ~open highlight\nruns on\n..etc\nlater' |
    seed help_fuzz long-marker
{ printf 'LONG\n..LONG\r\n'; for i in $(seq 1 31); do printf 'line %d\r\n' "$i"; done; } |
    seed help_fuzz thirty-one-lines
printf 'LAST\n..OTHER\r\ntext\r\n..LAST' | seed help_fuzz marker-last

# The decoder: what terminals send, whole and cut short.
printf '\x1b[<0;10;5M\x1b[<0;10;5m' | seed input_decoder_fuzz sgr-click
printf '\x1b[M *&\x1b[M#*&' | seed input_decoder_fuzz x10-click
printf '\x1b[<32;2;1M\x1b[<35;40;30M\x1b[<2;80;50M\x1b[<2;80;50m' | seed input_decoder_fuzz motion
printf '\x1b[A\x1b[15~\x1bOP\x1b[1;5B\x1b[Z\x1b[[A\x1bOp' | seed input_decoder_fuzz keys
printf '12\r\x7f\n\x03\xc2\xa3\xe2\x96\xb2\x1b\x1bx' | seed input_decoder_fuzz typed
printf '\x1b[<0;5;5M\x1b[<0;5;5\x1b[<0;3' | seed input_decoder_fuzz cut-short

# Results files for the import: the first byte chooses the layout (0 auto, 1 plain, 2
# football-data) and, with 4 added, any date; then the file, in each line end and with faults.
printf '\x00Date,Home,Away,HG,AG\n2026-08-08,Ashby,Brook,2,1\n' | seed results_import_fuzz plain
printf '\x04Date,Home,Away,HG,AG\r2027-01-02,"Cole",Dene,P,P\r' | seed results_import_fuzz any-date-cr
printf '\x02Div,Date,HomeTeam,AwayTeam,FTHG,FTAG\r\nE0,08/08/26,Ashby,Brook,0,99\r\n' |
    seed results_import_fuzz football-data
printf '\x01"2026-08-08","Ash\nby",Brook,"1"x,100\n' | seed results_import_fuzz faults
# .Pitchkeeper.save: records of name, backup and temporary name, each part ended by a NUL,
# for the broken-off save the target lays out ("@" the directory above the league's).
journal() {  # journal NAME BACKUP TEMP ...: the records, three parts each
    while (($# >= 3)); do printf '%s\0%s\0%s\0' "$1" "$2" "$3"; shift 3; done
}
journal A ./.A.a1B2c3.old ./.A.a1B2c3 B ./.B.b1B2c3.old ./.B.b1B2c3 C '' ./.C.c1B2c3 |
    seed save_journal_fuzz whole
journal A .A.a1B2c3.old .A.a1B2c3 @/synced/F @/synced/.F.f1B2c3.old @/synced/.F.f1B2c3 |
    seed save_journal_fuzz through-link
printf 'A\0./.A.a1B2c3.old\0' | seed save_journal_fuzz cut-short
journal ../Outside.PRM ../.Outside.PRM.o1B2c3.old ../.Outside.PRM.o1B2c3 A '' ./.A.a1B2c3 |
    seed save_journal_fuzz outside
journal $'A\x01' $'./.A\x01.a1B2c3.old' $'./.A\x01.a1B2c3' | seed save_journal_fuzz control-byte
journal B A ./.B.b1B2c3 D ./.D.d1B2c3.old ./.D.d1B2c3 | seed save_journal_fuzz wrong-backup
: | seed save_journal_fuzz empty

# Fixture lists and names files for the fixture-list reader: a whole three-team season, a
# football-data heading with a pair missing, a names file.
printf 'Date,Home,Away\n2026-08-08,Ashby,Brent\n2026-08-15,Brent,Colne\n2026-08-22,Colne,Ashby\n2026-09-05,Brent,Ashby\n2026-09-12,Colne,Brent\n2027-05-01,Ashby,Colne\n' |
    seed fixture_list_fuzz plain
printf 'Div,Date,Time,HomeTeam,AwayTeam,Referee\nX1,08/08/26,15:00,Ashby,Brent,A\nX1,15/08/26,15:00,Brent,Ashby,\n' |
    seed fixture_list_fuzz football-data
printf 'Ashby,Ashby Town,Ashby T\nBrent,Brent Rovers\n' | seed fixture_list_fuzz names
# The change journal: a number of teams, then 12-byte records (kind, seven bytes of values,
# CRC-32 of those eight). gzip's trailer holds the CRC-32 of what it packed.
record() {  # eight bytes as printf escapes
    local payload crc
    payload="$1"
    crc="$(printf "$payload" | gzip -c | tail -c 8 | head -c 4 | od -An -tx1 | tr -d ' \n')"
    printf "$payload"
    printf "\\x${crc:0:2}\\x${crc:2:2}\\x${crc:4:2}\\x${crc:6:2}"
}
{
    byte 18  # 20 teams
    record '\x01\x01\x02\x03\x00\x01\x00\x00'  # team 1 beat team 2 3-1
    record '\x01\x04\x03\xfe\xff\xfe\xff\x00'  # postponed
    record '\x02\x05\x0c\x00\x00\x00\x00\x00'  # team 5 docked 12 points
    record '\x03\x00\x00\x00\x00\x00\x00\x00'  # the season reset
    record '\x04\x01\x00\x01\x05\x00\x00\x00'  # the display choices
} | seed change_journal_fuzz session
{ byte 18; record '\x01\x01\x19\x01\x00\x00\x00\x00'; } | seed change_journal_fuzz team-25
{ byte 4; record '\x01\x02\x01\x02\x00\x00\x00\x00'; printf '\x01\x03\x04\x05'; } |
    seed change_journal_fuzz torn-tail
