// The command line as both programs read it: the kivdb command and the
// studio's own program, which `kivdb studio` runs. The tool's description,
// the parse with its one-line usage errors, and the run of the subcommand
// chosen are the same in both.
#pragma once

#include <optional>
#include <vector>

#include "tools/command.h"

namespace kivdb_tool {

// Names and describes the tool; before any subcommand is added, which
// takes the tool's footer.
void DescribeTool(CLI::App& tool);

// Parses the command line. Help, the version and a usage error (reported on
// one line) end the run there: their exit status; otherwise nothing.
std::optional<int> ParseCommandLine(CLI::App& tool, int argc, const char* const* argv);

// Runs the subcommand the command line chose and returns its exit status;
// output that did not reach its destination is a failure.
int RunChosen(const std::vector<Command>& commands);

}  // namespace kivdb_tool
