// kivdb's subcommands put together and the one chosen run: the program's
// main, the benchmarks and the rewrite harness all come through here. Each
// subcommand lives in its own file.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/command.h"
#include "tools/command_line.h"
#include "tools/process_heap.h"

namespace kivdb_tool {

int RunTool(int argc, char** argv) {
    PrepareProcessHeap();
    CLI::App tool;
    DescribeTool(tool);

    std::vector<Command> commands = {
        AddCheckCommand(tool),  AddShowCommand(tool),   AddGenerateCommand(tool), AddFmtCommand(tool),
        AddBuildCommand(tool),  AddLayoutCommand(tool), AddCatalogsCommand(tool), AddLspCommand(tool),
        AddPreviewCommand(tool), AddStudioCommand(tool),
    };
    commands.push_back(AddHelpCommand(tool, commands));
    for (const Command& command : commands)
        if (!command.pass_on) AddToolOptions(*command.app);
    // CLI11 would call a misspelt subcommand a missing one.
    bool known = argc < 2 || argv[1][0] == '-';
    for (const Command& command : commands) known = known || command.app->get_name() == argv[1];
    if (!known) {
        std::fprintf(stderr, "kivdb: unknown subcommand '%s' (see 'kivdb --help')\n", argv[1]);
        return kUsage;
    }
    // A subcommand that runs in a program of its own gets its arguments as
    // they stand: that program parses them.
    for (const Command& command : commands)
        if (command.pass_on && argc >= 2 && command.app->get_name() == argv[1])
            return command.pass_on(std::vector<std::string>(argv + 2, argv + argc));
    if (std::optional<int> status = ParseCommandLine(tool, argc, argv)) return *status;
    return RunChosen(commands);
}

}  // namespace kivdb_tool
