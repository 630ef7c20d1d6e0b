// kivdb: every job of the dialog builder library on files, one subcommand
// per job. This file only dispatches; each subcommand lives in its own file.
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include "tools/command.h"
#include "tools/messages.h"
#include "tools/process_heap.h"

namespace kivdb_tool {
namespace {

// The subcommand whose parsing failed: the deepest one that was reached.
std::string CommandPath(const CLI::App& tool) {
    std::string path = tool.get_name();
    for (const CLI::App* sub : tool.get_subcommands()) path += " " + sub->get_name();
    return path;
}

}  // namespace
}  // namespace kivdb_tool

int main(int argc, char** argv) {
    using namespace kivdb_tool;
    PrepareProcessHeap();
    CLI::App tool{"kivdb: check, show, format, generate, build and lay out dialog descriptions, or design them in the studio", "kivdb"};
    tool.set_version_flag("--version", "kivdb " KIVDB_VERSION);
    tool.require_subcommand(1);
    tool.footer(
        "A FILE (an argument holding \"/\" or ending in \".KivDlg\") is read from its own directory;\n"
        "a NAME is looked up along --path or $KivMsgCatalogPath.\n"
        "Exit status: 0 success, 1 a check failed or a file did not load, 2 usage error.");

    std::vector<Command> commands = {
        AddCheckCommand(tool),  AddShowCommand(tool),   AddGenerateCommand(tool), AddFmtCommand(tool),
        AddBuildCommand(tool),  AddLayoutCommand(tool), AddCatalogsCommand(tool), AddLspCommand(tool),
        AddPreviewCommand(tool), AddStudioCommand(tool),
        AddHelpCommand(tool),
    };
    for (const Command& command : commands) AddToolOptions(*command.app);
    // CLI11 would call a misspelt subcommand a missing one.
    bool known = argc < 2 || argv[1][0] == '-';
    for (const Command& command : commands) known = known || command.app->get_name() == argv[1];
    if (!known) {
        std::fprintf(stderr, "kivdb: unknown subcommand '%s' (see 'kivdb --help')\n", argv[1]);
        return kUsage;
    }
    try {
        tool.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return tool.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return tool.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return tool.exit(e);
    } catch (const CLI::ParseError& e) {
        // One line: what was wrong and where the help is.
        std::string where = CommandPath(tool);
        std::fprintf(stderr, "%s: %s (see '%s --help')\n", where.c_str(), e.what(), where.c_str());
        return kUsage;
    }
    for (const Command& command : commands) {
        if (!command.app->parsed()) continue;
        int status = kFailure;
        try {
            status = command.run();
        } catch (const std::exception& e) {
            PrintMessage(Severity::kError, "kivdb", e.what());
        }
        // Output that did not reach its destination is a failure.
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            PrintMessage(Severity::kError, "kivdb", "cannot write the output");
            return kFailure;
        }
        return status;
    }
    return kUsage;
}
