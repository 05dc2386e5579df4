// The commands of pitchkeeper-league, one file each: its entry, its options and its help.
// The table of tool_cli.cpp names them; each entry moves into the league directory itself
// (leaguedir::Enter) once the paths it was given are absolute.
#pragma once

#include <span>
#include <string_view>

#include "cli/command_line.h"

namespace commands {

// new: makes a league from a team list or a published fixture list.
int New(const cli::Parsed& parsed, cli::Io& io);
extern const std::span<const cli::OptionDef> NewOptions;
extern const std::string_view NewUsage;
extern const std::string_view NewHelp;

// import: posts results, or with --dates gives matches new dates.
int Import(const cli::Parsed& parsed, cli::Io& io);
extern const std::span<const cli::OptionDef> ImportOptions;
extern const std::string_view ImportUsage;
extern const std::string_view ImportHelp;

// export: the table or the fixtures to standard output or a file, or the league's site.
int Export(const cli::Parsed& parsed, cli::Io& io);
extern const std::span<const cli::OptionDef> ExportOptions;
extern const std::string_view ExportUsage;
extern const std::string_view ExportHelp;

// check: compares the table file with the scores, and with --repair mends it.
int Check(const cli::Parsed& parsed, cli::Io& io);
extern const std::span<const cli::OptionDef> CheckOptions;
extern const std::string_view CheckUsage;
extern const std::string_view CheckHelp;

// reschedule: moves one match to a new date.
int Reschedule(const cli::Parsed& parsed, cli::Io& io);
extern const std::span<const cli::OptionDef> RescheduleOptions;
extern const std::string_view RescheduleUsage;
extern const std::string_view RescheduleHelp;

// new-season: archives a finished season and makes the next one.
int NewSeason(const cli::Parsed& parsed, cli::Io& io);
extern const std::span<const cli::OptionDef> NewSeasonOptions;
extern const std::string_view NewSeasonUsage;
extern const std::string_view NewSeasonHelp;

// set: changes a league's name, zones, tie-break rule or points for a win.
int Set(const cli::Parsed& parsed, cli::Io& io);
extern const std::span<const cli::OptionDef> SetOptions;
extern const std::string_view SetUsage;
extern const std::string_view SetHelp;

// deduct: sets the points deducted from a team.
int Deduct(const cli::Parsed& parsed, cli::Io& io);
extern const std::span<const cli::OptionDef> DeductOptions;
extern const std::string_view DeductUsage;
extern const std::string_view DeductHelp;

}  // namespace commands
