/*
 * Parses the command line with CLI11 and turns its result and its errors into the program's own
 * Parsed and usage refusals. Parse registers the global options and one subcommand per Command,
 * lets CLI11 fill the Collected lists, then copies the options that were used into Parsed. Words
 * CLI11 could not place are gathered and refused at the end, so unknown commands and options get
 * the same wording as other faults. WithAbsolutePaths is a separate step, to be run before the
 * working directory changes, because it resolves names against the current one.
 */
#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>

#include "charset.h"
#include "refusal.h"

namespace cli {
namespace {

// CLI11's names for an option: "-l,--league", "--first-day".
std::string OptionNames(const OptionDef& def) {
    std::string names = "--" + std::string(def.name);
    if (def.shortName != 0) names = std::string("-") + def.shortName + "," + names;
    return names;
}

// The values each option collects: one a use (so --skip repeats and the last --league
// counts), or an empty text for each use of a flag.
struct Collected {
    const OptionDef* def;
    CLI::Option* option;
    // CLI11 keeps a reference to this list and fills it while parsing, so the element must not
    // move once its option is registered.
    std::vector<std::string> values;
};

void AddOptions(CLI::App& app, std::span<const OptionDef> defs, std::vector<Collected>& into) {
    // All elements are added before the first is registered: a later push_back could move the
    // vector and leave CLI11 with references to dead lists.
    for (const OptionDef& def : defs) into.push_back({&def, nullptr, {}});
    for (std::size_t k = into.size() - defs.size(); k < into.size(); ++k) {
        Collected& c = into[k];
        if (c.def->takesValue) {
            // One value a use, with no extra arguments, keeps a positional word that follows from
            // being swallowed as a second value.
            c.option = app.add_option(OptionNames(*c.def), c.values)
                           ->expected(1)
                           ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                           ->allow_extra_args(false);
        } else {
            // Makes a value given to a flag, such as --repair=x, a parse error, which RefuseParse
            // then words.
            c.option = app.add_flag(OptionNames(*c.def))->disable_flag_override();
        }
    }
}

// CLI11's refusal in the words of the other messages: "--layout: 1 required TEXT missing"
// and "repair was given a disallowed flag override".
[[noreturn]] void RefuseParse(const CLI::ParseError& error, const Command* command) {
    // The cases are told apart by CLI11's message text, so a change in its wording falls through
    // to the last line, which shows the message as it is.
    const std::string what = error.what();
    if (what.find("disallowed flag override") != std::string::npos)
        UsageError(command, "the option --" + what.substr(0, what.find(' ')) + " takes no value");
    if (what.find("required") != std::string::npos && what.rfind("-", 0) == 0)
        UsageError(command, "the option " + what.substr(0, what.find(':')) + " needs a value");
    UsageError(command, charset::Shown(what));
}

// The words CLI11 did not take: an unknown command or option.
void RefuseLeftOver(const Parsed& parsed, const std::vector<std::string>& left) {
    if (left.empty()) return;
    const std::string& first = left.front();
    if (parsed.command == nullptr && (first.empty() || first.front() != '-')) {
        // With help or version asked for, a stray word is let pass. A stray option is still
        // refused, since it never enters this branch.
        if (parsed.help || parsed.version) return;
        UsageError(nullptr, "unknown command \"" + charset::Shown(first) + "\"");
    }
    UsageError(parsed.command,
               "unknown option \"" + charset::Shown(first) + "\"" +
                   (parsed.command == nullptr ? std::string()
                                              : " for " + std::string(parsed.command->name)));
}

}  // namespace

// CLI11's own help is off: each command's help is ours.
Parsed Parse(std::span<const std::string_view> arguments, std::span<const Command> commands) {
    CLI::App app{"", std::string(ProgramName)};
    app.set_help_flag();
    std::vector<Collected> global;
    AddOptions(app, GlobalOptions, global);
    struct Sub {
        const Command* command;
        CLI::App* app;
        std::vector<Collected> options;
        std::vector<std::string> positional;
    };
    // Sized once and never grown, because CLI11 holds references to each positional list while it
    // parses.
    std::vector<Sub> subs(commands.size());
    for (std::size_t k = 0; k < subs.size(); ++k) {
        Sub& sub = subs[k];
        // Parsed.command ends up pointing into the caller's commands, which must therefore outlive
        // the result.
        sub.command = &commands[k];
        sub.app = app.add_subcommand(std::string(sub.command->name));
        sub.app->set_help_flag();
        sub.app->fallthrough();  // --dir, --help and --version after the command too
        // Unknown words are collected instead of thrown, so that RefuseLeftOver can word the
        // refusal.
        sub.app->allow_extras();
        AddOptions(*sub.app, sub.command->options, sub.options);
        sub.app->add_option("words", sub.positional);
    }
    app.require_subcommand(0, 1);
    app.allow_extras();

    // CLI11's parse of a vector takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    Parsed parsed;
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        // The exception does not say which command it concerns. The subcommand marked as parsed
        // does, and the refusal then shows that command's usage.
        for (const Sub& sub : subs)
            if (sub.app->parsed()) parsed.command = sub.command;
        RefuseParse(error, parsed.command);
    }
    const Sub* chosen = nullptr;
    for (const Sub& sub : subs)
        if (sub.app->parsed()) chosen = &sub;
    std::vector<const Collected*> given;
    for (const Collected& c : global) given.push_back(&c);
    if (chosen != nullptr) {
        parsed.command = chosen->command;
        parsed.positional = chosen->positional;
        for (const Collected& c : chosen->options) given.push_back(&c);
    }
    for (const Collected* c : given) {
        const std::size_t uses = c->option->count();
        // An unused option gets no entry at all. Has can thus mean "given", and each list holds at
        // least one value, which Parsed::Value relies on when it takes the last.
        if (uses == 0) continue;
        auto& values = parsed.options[std::string(c->def->name)];
        values = c->def->takesValue ? c->values : std::vector<std::string>(uses);
    }
    parsed.help = parsed.Has("help");
    parsed.version = parsed.Has("version");
    std::vector<std::string> left = app.remaining();
    if (chosen != nullptr) {
        const std::vector<std::string> more = chosen->app->remaining();
        // The command's own leftovers go in front, as RefuseLeftOver names just the first word.
        left.insert(left.begin(), more.begin(), more.end());
    }
    // CLI11 may hand back the "--" that ended the options; it is no word of its own.
    left.erase(std::remove(left.begin(), left.end(), std::string("--")), left.end());
    // Comes after help, version and command are set, because the refusal depends on all three.
    RefuseLeftOver(parsed, left);
    return parsed;
}

Parsed WithAbsolutePaths(const Parsed& parsed) {
    Parsed local = parsed;
    // Tested before the return below, so an empty --dir is refused even when no command was given.
    if (const auto dir = parsed.Value("dir"); dir && dir->empty())
        UsageError(parsed.command, "--dir needs a directory, not an empty name");
    if (parsed.command == nullptr) return local;
    for (const OptionDef& def : parsed.command->options) {
        if (!def.path) continue;
        if (const auto path = parsed.Value(def.name)) {
            // An empty name is none: never the current directory, nor a library's exception.
            if (path->empty())
                UsageError(parsed.command,
                           "--" + std::string(def.name) + " needs a file name, not an empty one");
            local.shown[std::string(def.name)] = *path;
            // Just the last value is replaced, the one Value returns; earlier uses of the same
            // option keep their text.
            local.options[std::string(def.name)].back() = Absolute(*path);
        }
    }
    return local;
}

std::string Absolute(const std::string& path) {
    if (path == "-") return path;
    std::error_code error;
    // With an error code the call reports failure instead of throwing, and the path is then handed
    // back as given.
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

std::string UsageOf(const Command* command) {
    return "Usage: " + std::string(ProgramName) + " [--dir DIR] " +
           (command == nullptr ? std::string("COMMAND [OPTIONS]") : std::string(command->usage));
}

void UsageError(const Command* command, const std::string& problem) {
    std::string hint = command == nullptr ? std::string(ProgramName) + " --help"
                                          : std::string(ProgramName) + " " +
                                                std::string(command->name) + " --help";
    // UsageError is declared noreturn, and callers use their values straight after it, so Refuse
    // must not come back.
    leaguetool::Refuse(leaguetool::UsageStatus, problem,
                       UsageOf(command) + "\nTry \"" + hint + "\" for more.\n");
}

}  // namespace cli
