// kivdb: every job of the dialog builder library on files, one subcommand
// per job. This file only dispatches; each subcommand lives in its own file.
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include "tools/command.h"

namespace kivdb_tool {

void AddCommonOptions(CLI::App& command, CommonOptions& options, int catalogs_default, const char* effect) {
    command.add_option_function<std::string>(
               "--path",
               [&options](const std::string& value) {
                   options.path = value;
                   options.path_given = true;
               },
               "Search path of descriptions and catalogs, directories separated by \";\" "
               "(default: $KivMsgCatalogPath)")
        ->type_name("DIRS");
    std::string note = effect ? std::string(" (") + effect + ")" : std::string();
    auto* with = command.add_flag_callback(
        "--catalogs", [&options] { options.catalogs = 1; },
        (catalogs_default == 1 ? "Load the catalog texts and icon names (default)" : "Load the catalog texts and icon names") +
            note);
    auto* without = command.add_flag_callback(
        "--no-catalogs", [&options] { options.catalogs = 0; },
        (catalogs_default == 0 ? "Load the structure only (default)" : "Load the structure only") + note);
    with->excludes(without);
}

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
    CLI::App tool{"kivdb: check, show, format, generate, build and lay out dialog descriptions", "kivdb"};
    tool.set_version_flag("--version", "kivdb " KIVDB_VERSION);
    tool.require_subcommand(1);
    tool.footer(
        "A FILE (an argument holding \"/\" or ending in \".KivDlg\") is read from its own directory;\n"
        "a NAME is looked up along --path or $KivMsgCatalogPath.\n"
        "Exit status: 0 success, 1 a check failed or a file did not load, 2 usage error.");

    std::vector<Command> commands = {
        AddCheckCommand(tool),  AddShowCommand(tool),   AddGenerateCommand(tool), AddFmtCommand(tool),
        AddBuildCommand(tool),  AddLayoutCommand(tool), AddCatalogsCommand(tool), AddLspCommand(tool),
    };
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
            std::fprintf(stderr, "kivdb: error: %s\n", e.what());
        }
        // Output that did not reach its destination is a failure.
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fprintf(stderr, "kivdb: error: cannot write the output\n");
            return kFailure;
        }
        return status;
    }
    return kUsage;
}
