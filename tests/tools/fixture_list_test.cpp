// A published fixture list read and checked as a whole: both layouts, every missing and
// repeated pair by name and line, dates within one season, names through a names file.
#include "fixture_list.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "team_names.h"

namespace {

// A double round robin of three teams, in the plain layout with a heading.
const std::string ThreeTeams =
    "Date,Home,Away\n"
    "2026-08-08,Ashby,Brent\n"
    "2026-08-15,Brent,Colne\n"
    "2026-08-22,Colne,Ashby\n"
    "2026-09-05,Brent,Ashby\n"
    "2026-09-12,Colne,Brent\n"
    "2027-05-01,Ashby,Colne\n";

// Each entry gets its own line end, so an empty list gives "" and two lists give the same text
// only with the same lines in the same order. A failed comparison then prints the faults
// themselves.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

// The second text holds the same six fixtures with what the football-data layout may vary: extra
// columns, day-first dates with a four or two digit year, and team names in another case. "brent"
// and "ASHBY" have to fall together with the first row's spelling, or the league would have more
// than three teams.
TEST(FixtureList, BothLayoutsGiveTheSameLeague) {
    const std::string footballData =
        "Div,Date,Time,HomeTeam,AwayTeam,Referee\n"
        "X1,08/08/2026,15:00,Ashby,Brent,A Ref\n"
        "X1,15/08/26,15:00,brent,Colne,\n"
        "X1,22/08/2026,15:00,Colne,ASHBY,\n"
        "X1,05/09/2026,15:00,Brent,Ashby,\n"
        "X1,12/09/2026,19:45,Colne,Brent,\n"
        "X1,01/05/2027,15:00,Ashby,Colne,\n";
    // No team list, no names and no fourth argument: the teams come from the fixtures alone.
    for (const std::string& text : {ThreeTeams, footballData}) {
        const fixturelist::League lg = fixturelist::ReadLeague(text, std::nullopt, {}, {});
        EXPECT_EQ(Joined(lg.faults), "");
        EXPECT_EQ(lg.teams, (std::vector<std::string>{"Ashby", "Brent", "Colne"}));
        // The season goes by the year it starts in, so it is 2026 although the last match is in
        // May 2027.
        EXPECT_EQ(lg.seasonYear, 2026);
        // An assertion that ends the test, since the lines below index the sixth match.
        ASSERT_EQ(lg.matches.size(), 6u);
        // Teams are numbered from 1 in the order of lg.teams: Ashby v Colne is 1 v 3.
        EXPECT_EQ(lg.matches[5].home, 1);
        EXPECT_EQ(lg.matches[5].away, 3);
        EXPECT_EQ(lg.matches[5].date, (civildate::Date{2027, 5, 1}));
        EXPECT_TRUE(lg.notes.empty());
    }
}

// Each text is compared with its complete list of faults, so one too many fails as well as one too
// few. Faults of single lines come first, in line order, and those of the list as a whole follow.
TEST(FixtureList, FaultsNameEveryBadLineAndPair) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> faults;
    };
    const std::vector<Case> cases{
        {"a pair repeated and so one missing",
         "2026-08-08,Ashby,Brent\n2026-08-15,Brent,Colne\n2026-08-22,Colne,Ashby\n"
         "2026-09-05,Ashby,Brent\n2026-09-12,Colne,Brent\n2027-05-01,Ashby,Colne\n",
         {"line 4: Ashby v Brent is listed on line 1 already",
          "Brent v Ashby is missing from the list"}},
        {"a date that is not one and one outside the season",
         "2026-08-08,Ashby,Brent\n2026-08-15,Brent,Colne\n2026-02-30,Colne,Ashby\n"
         "2026-09-05,Brent,Ashby\n2026-09-12,Colne,Brent\n2027-08-01,Ashby,Colne\n",
         {"line 3: \"2026-02-30\" is not a date (2026-08-15 or 15/08/2026)",
          "line 6: 2027-08-01 is not in the season 2026-2027, which runs from 1 August to "
          "31 July",
          "Colne v Ashby is missing from the list"}},
        {"too few fields, a team against itself",
         "2026-08-08,Ashby\n2026-08-15,Brent,Brent\n",
         {"line 1: has 2 fields; a fixture needs the date, the home and the away team",
          "line 2: Brent cannot play itself", "the list names 1 teams; a league has 2 to 24"}},
        {"a name too long for the table",
         "2026-08-08,Wolverhampton Wanderers,Brent\n2026-08-15,Brent,Wolverhampton Wanderers\n",
         {"\"Wolverhampton Wanderers\" is longer than the table's 15 characters: give it a "
          "table name (\"Wolverhampton Wanderers=Short Name\" in the team list, or a names "
          "file)"}},
        {"a team whose name starts like a line's fault, beside a numbered fault",
         "Date,Home,Away\n2026-08-28,line up,Brent\n2026-09-04,Brent,Colne\n"
         "2026-09-11,Colne,line up\nline 2x,a,b\n",
         {"line 5: \"line 2x\" is not a date (2026-08-15 or 15/08/2026)",
          "Brent v line up is missing from the list", "Colne v Brent is missing from the list",
          "line up v Colne is missing from the list"}},
        {"a quote left open",
         "2026-08-08,Ashby,Brent\n2026-08-15,\"Brent,Ashby\n",
         {"line 2: a quoted field is not closed", "Brent v Ashby is missing from the list"}},
        {"a football-data heading without a date",
         "Div,HomeTeam,AwayTeam\nX,A,B\n",
         {"line 1: the heading names HomeTeam and AwayTeam but no Date",
          "the list holds no fixtures"}},
    };
    for (const Case& c : cases) {
        // Every case fails at the same source line, so the trace is what tells which one it was.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Joined(fixturelist::ReadLeague(c.text, std::nullopt, {}, {}).faults),
                  Joined(c.faults));
    }
}

// The 2004-05 Championship as published (see data/README.md), in the plain layout: its dates
// ("Sat Aug 7 2004") as 2004-08-07, its scores left out.
std::string Championship2004() {
    // PK_SOURCE_DIR has to be a string literal, as it is joined to the path by standing next to
    // it. If the file does not open, the loop below never runs and the result is an empty text.
    std::ifstream file(PK_SOURCE_DIR "/tests/tools/data/england-2004-05-championship.csv");
    // Three letters a month, so a name's position divided by 3, plus 1, is its number: "Aug" is at
    // 21, and 21 / 3 + 1 = 8.
    const std::string months = "JanFebMarAprMayJunJulAugSepOctNovDec";
    std::string line;
    std::getline(file, line);  // the heading
    std::string text;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string round, date, home, score, away;
        // The fields are read in the file's column order; round and score are read only to get
        // past them. The last call has no separator and takes the rest of the line.
        std::getline(fields, round, ',');
        std::getline(fields, date, ',');
        std::getline(fields, home, ',');
        std::getline(fields, score, ',');
        std::getline(fields, away);
        std::istringstream when(date);
        std::string weekday, month;
        int day = 0, year = 0;
        // Reading by blanks splits "Sat Aug 7 2004" into Sat, Aug, 7 and 2004.
        when >> weekday >> month >> day >> year;
        const auto m = static_cast<int>(months.find(month) / 3 + 1);
        // Ten characters of date and the closing null. The zero padding below turns 7 August into
        // "2004-08-07".
        std::array<char, 11> iso{};
        std::snprintf(iso.data(), iso.size(), "%04d-%02d-%02d", year, m, day);
        text += std::string(iso.data()) + "," + home + "," + away + "\n";
    }
    return text;
}

// Both limits are tried from either side: 24 teams and 15 characters pass without a fault, 25
// teams and 16 characters each give exactly one.
TEST(FixtureList, ALeagueHasUpTo24TeamsOfUpTo15Characters) {
    const std::string championship = Championship2004();
    // Table names for the clubs the table cannot hold as the file spells them; Coventry City
    // FC, the last, is one character too long. Leeds United FC fits with its 15.
    teamnames::Names names{{{"Brighton", "Brighton & Hove Albion FC", {}},
                            {"Crewe", "Crewe Alexandra FC", {}},
                            {"Leicester", "Leicester City FC", {}},
                            {"Nottm Forest", "Nottingham Forest FC", {}},
                            {"Plymouth", "Plymouth Argyle FC", {}},
                            {"Preston", "Preston North End FC", {}},
                            {"QPR", "Queens Park Rangers FC", {}},
                            {"Rotherham", "Rotherham United FC", {}},
                            {"Sheffield Utd", "Sheffield United FC", {}},
                            {"West Ham", "West Ham United FC", {}},
                            {"Wigan", "Wigan Athletic FC", {}},
                            {"Wolves", "Wolverhampton Wanderers FC", {}},
                            {"Coventry", "Coventry City FC", {}}}};
    const fixturelist::League lg = fixturelist::ReadLeague(championship, std::nullopt, names, {});
    EXPECT_EQ(Joined(lg.faults), "");
    EXPECT_EQ(lg.teams.size(), 24u);
    // 24 teams each at home to 23 others: 24 x 23 = 552.
    EXPECT_EQ(lg.matches.size(), 552u);
    EXPECT_EQ(lg.seasonYear, 2004);

    teamnames::Names noCoventry = names;
    // This relies on Coventry being the last entry above; a club added after it would be the one
    // taken out instead.
    noCoventry.teams.pop_back();
    std::string withHalifax = championship;  // a 25th team that plays each of them twice
    // 48 more fixtures make a full double round robin of 25 teams, 25 x 24 = 600, so no pair is
    // missing and the number of teams is the only fault. The names from lg.teams must lead to the
    // same teams as the file's spellings, or there would be more than 25. So many matches of one
    // team on a date are no fault.
    for (const std::string& team : lg.teams)
        withHalifax +=
            "2005-04-26,Halifax Town," + team + "\n2005-04-27," + team + ",Halifax Town\n";
    struct Case {
        const char* what;
        std::string text;
        // A reference, not a copy: names and noCoventry must outlive the cases, as they do here.
        const teamnames::Names& names;
        std::string faults;
    };
    const Case cases[] = {
        {"a name of 16 characters", championship, noCoventry,
         "\"Coventry City FC\" is longer than the table's 15 characters: give it a table name "
         "(\"Coventry City FC=Short Name\" in the team list, or a names file)\n"},
        {"25 teams", withHalifax, names, "the list names 25 teams; a league has 2 to 24\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Joined(fixturelist::ReadLeague(c.text, std::nullopt, c.names, {}).faults),
                  c.faults);
    }
}

TEST(FixtureList, TeamListMustNameTheSameTeamsAndNamesFileMatches) {
    // Deliberately not in alphabetical order or that of the fixtures, so that the check of
    // lg.teams below can tell the list's order from either.
    const std::vector<std::string> list{"Colne", "Brent", "Ashby Town"};
    // The fixtures say "Ashby" and the list says "Ashby Town"; the entry's other name joins the
    // two.
    teamnames::Names names{{{"Ashby Town", "Ashby Town FC", {"Ashby"}}}};
    const fixturelist::League lg = fixturelist::ReadLeague(ThreeTeams, list, names, {});
    EXPECT_EQ(Joined(lg.faults), "");
    EXPECT_EQ(lg.teams, list);  // the list's order
    // The first fixture is Ashby v Brent, and Ashby Town stands third in the list.
    EXPECT_EQ(lg.matches[0].home, 3);

    const std::vector<std::string> other{"Ashby", "Brent", "Colne", "Dunmow"};
    const fixturelist::League bad = fixturelist::ReadLeague(ThreeTeams, other, {}, {});
    EXPECT_NE(Joined(bad.faults).find("the team list names Dunmow, but the fixture list does not"),
              std::string::npos)
        << Joined(bad.faults);
    const fixturelist::League typo =
        fixturelist::ReadLeague(ThreeTeams + "2027-05-08,Brnet,Colne\n",
                                std::vector<std::string>{"Ashby", "Brent", "Colne"}, {}, {});
    EXPECT_NE(Joined(typo.faults)
                  .find("line 8: no team \"Brnet\" in the team list (did you mean "
                        "Brent?)"),
              std::string::npos)
        << Joined(typo.faults);
}

TEST(FixtureList, TeamTwiceOnOneDateIsANoteNotAFault) {
    std::string text = ThreeTeams;
    text.replace(text.find("2026-08-15"), 10, "2026-08-08");
    const fixturelist::League lg = fixturelist::ReadLeague(text, std::nullopt, {}, {});
    EXPECT_TRUE(lg.faults.empty()) << Joined(lg.faults);
    EXPECT_EQ(Joined(lg.notes), "line 3: Brent plays twice on 2026-08-08 (also on line 2)\n");
}

TEST(FixtureList, AMatchOn29FebruaryIsANote) {
    // Two teams are the fewest a league can have, and two fixtures complete it. 2028 is a leap
    // year, so the date itself is valid and only a note results.
    const std::string text = "2027-08-07,Ashby,Brent\n2028-02-29,Brent,Ashby\n";
    const fixturelist::League leap = fixturelist::ReadLeague(text, std::nullopt, {}, {});
    EXPECT_TRUE(leap.faults.empty()) << Joined(leap.faults);
    EXPECT_EQ(Joined(leap.notes),
              "line 2: Brent v Ashby is on 29 February, which Pitchkeeper's "
              "calendar has only in a run started in a leap year\n");
}

TEST(TeamNames, ParseWriteFindAndSuggest) {
    std::vector<std::string> faults;
    // A row is the table name, the full name, then any other names. Luton's row leaves the rest
    // empty, and its full name is then the table name.
    const teamnames::Names names = teamnames::Parse(
        "Cardiff,Cardiff City,Cardiff C\n\"Sheffield W\",Sheffield Wednesday,Sheffield Weds,"
        "Sheff Wed\nLuton,,\n",
        faults);
    EXPECT_TRUE(faults.empty());
    ASSERT_EQ(names.teams.size(), 3u);
    EXPECT_EQ(names.teams[2].full, "Luton");
    std::vector<std::string> again;
    // Writing what was read and reading it again must give the same text, quoted or not in the
    // source.
    EXPECT_EQ(teamnames::Text(teamnames::Parse(teamnames::Text(names), again)),
              teamnames::Text(names));

    struct Lookup {
        const char* name;
        int team;  // index + 1, 0 for none
    };
    // Names are found whatever their case, by the full name (Cardiff City), another name
    // (Sheffield Weds) or the table name (Luton).
    for (const Lookup& l : {Lookup{"CARDIFF CITY", 1}, Lookup{"sheffield weds", 2},
                            Lookup{"Sheff Wed", 2}, Lookup{"luton", 3}, Lookup{"Leeds", 0}}) {
        SCOPED_TRACE(l.name);
        const auto found = teamnames::Find(names, l.name);
        // Find gives an index from 0, or nothing; adding 1 keeps the first team apart from none.
        EXPECT_EQ(found ? static_cast<int>(*found) + 1 : 0, l.team);
    }
    // The suggestion begins with a blank, ready to follow a message, and gives the full name. With
    // no name near enough it is empty.
    EXPECT_EQ(teamnames::Suggestion(names, "Cardif"), " (did you mean Cardiff City?)");
    EXPECT_EQ(teamnames::Suggestion(names, "Sheffield"), " (did you mean Sheffield Wednesday?)");
    EXPECT_EQ(teamnames::Suggestion(names, "Birmingham"), "");

    // Of two rows that share a name, the later one is at fault and the earlier one is cited. The
    // list of faults was still empty before this call.
    teamnames::Parse("A,Alpha\nB,Alpha\n,Nothing\n\"C,Open\n", faults);
    EXPECT_EQ(Joined(faults),
              "line 2: \"Alpha\" names the team of line 1 too\n"
              "line 3: the first field is the team's name in the table; it is empty\n"
              "line 4: a quoted field is not closed\n");
}

// A name that a bare field would lose part of is written in quotes, where it survives a
// reading: blanks at its ends, a byte order mark at the start of the file.
TEST(TeamNames, WhatABareFieldWouldLoseIsQuotedAndReadsBack) {
    // In the second file the first byte order mark belongs to the file and the one inside the
    // quotes to the name. The literal is broken before "Ashby" because the A would otherwise be
    // read as another hex digit of \xBF.
    for (const std::string& file :
         {std::string("\" Ashby \",\"\tAshby Town\"\n"), std::string("\xEF\xBB\xBF\"\xEF\xBB\xBF"
                                                                     "Ashby\",Ashby Town\n")}) {
        SCOPED_TRACE(file);
        std::vector<std::string> faults;
        const teamnames::Names names = teamnames::Parse(file, faults);
        ASSERT_TRUE(faults.empty());
        EXPECT_EQ(teamnames::Text(teamnames::Parse(teamnames::Text(names), faults)),
                  teamnames::Text(names));
        EXPECT_TRUE(faults.empty());
    }
    std::vector<std::string> faults;
    // Compares the name itself: had both readings above dropped the blanks, their texts would
    // still have been equal.
    EXPECT_EQ(teamnames::Parse("\" Ashby \",x\n", faults).teams[0].table, " Ashby ");
}

TEST(TeamNames, TeamListLinesGiveFullNames) {
    // The full name stands before "=" and the table name after it; blanks around the sign and the
    // carriage return are dropped.
    const teamnames::SplitList split = teamnames::SplitTeamList(
        "Sheffield Wednesday = Sheffield W\r\nLuton\n\nPlymouth Argyle=Plymouth\n");
    // Every piece between line ends gives one line, the blank one too, so table names keep the
    // line numbers they had in the input. The empty piece after the last line end gives the extra
    // one here.
    EXPECT_EQ(split.tableNames, "Sheffield W\nLuton\n\nPlymouth\n\n");
    // Luton has no "=", so it adds no entry, and the blank line adds none either.
    ASSERT_EQ(split.names.teams.size(), 2u);
    EXPECT_EQ(split.names.teams[0].table, "Sheffield W");
    EXPECT_EQ(split.names.teams[0].full, "Sheffield Wednesday");
}

}  // namespace
