// What every subcommand shares: the options common to all of them, the
// registration of a subcommand, and the exit statuses.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace kivdb_tool {

enum ExitStatus { kSuccess = 0, kFailure = 1, kUsage = 2 };

// --path, --catalogs / --no-catalogs; --name where "-" reads standard input.
struct CommonOptions {
    std::string path;           // ";"-separated directories, empty when not given
    bool path_given = false;
    int catalogs = -1;          // 1 or 0 when given, -1 for the command's default
    bool standard_input = false;  // whether "-" stands for standard input
    std::string name;           // --name: standard input's description name; empty for the root's
    int Mode(int command_default) const { return catalogs < 0 ? command_default : catalogs; }
};

// A subcommand: its parser and what runs when it was chosen.
struct Command {
    CLI::App* app = nullptr;
    std::function<int()> run;
    // Instead of `run`, for a subcommand that runs in a program of its own:
    // takes the arguments after the subcommand's name, unparsed.
    std::function<int(const std::vector<std::string>&)> pass_on = nullptr;
};

// Adds --path, --catalogs and --no-catalogs to a subcommand; the help names
// the default and, where the mode cannot change the output, says why.
void AddCommonOptions(CLI::App& command, CommonOptions& options, int catalogs_default,
                      const char* effect = nullptr);

// A --path holding ":" and no ";" gets a warning that the separator is ";"
// (once, and not under -q).
void HintPathSeparator(const CommonOptions& options);

// Lets "-" stand for standard input and adds --name, the name its catalogs
// are found by.
void AddStandardInputOption(CLI::App& command, CommonOptions& options);

// --color, -q and --version, which every subcommand takes, whatever it reads.
void AddToolOptions(CLI::App& command);

Command AddCheckCommand(CLI::App& tool);
Command AddShowCommand(CLI::App& tool);
Command AddGenerateCommand(CLI::App& tool);
Command AddFmtCommand(CLI::App& tool);
Command AddBuildCommand(CLI::App& tool);
Command AddLayoutCommand(CLI::App& tool);
Command AddCatalogsCommand(CLI::App& tool);
Command AddLspCommand(CLI::App& tool);
Command AddPreviewCommand(CLI::App& tool);
Command AddStudioCommand(CLI::App& tool);
// `kivdb help NAME` explains any of `commands`, which outlive it.
Command AddHelpCommand(CLI::App& tool, const std::vector<Command>& commands);

// The whole command on its arguments, as `kivdb` runs it: its exit status.
int RunTool(int argc, char** argv);

// What `kivdb --help` and the studio's own help say the studio does.
inline constexpr const char* kStudioSummary =
    "Design dialogs in a browser: serves a page on 127.0.0.1 and prints its address";

}  // namespace kivdb_tool
