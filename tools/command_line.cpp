#include "tools/command_line.h"

#include <cstdio>
#include <exception>
#include <string>

#include "tools/messages.h"

namespace kivdb_tool {

namespace {

// The subcommand whose parsing failed: the deepest one that was reached.
std::string CommandPath(const CLI::App& tool) {
    std::string path = tool.get_name();
    for (const CLI::App* sub : tool.get_subcommands()) path += " " + sub->get_name();
    return path;
}

}  // namespace

void DescribeTool(CLI::App& tool) {
    tool.name("kivdb");
    tool.description(
        "kivdb: check, show, format, generate, build and lay out dialog descriptions, or design them in the studio");
    tool.set_version_flag("--version", "kivdb " KIVDB_VERSION);
    tool.require_subcommand(1);
    tool.footer(
        "A FILE (an argument holding \"/\" or ending in \".KivDlg\") is read from its own directory;\n"
        "a NAME is looked up along --path or $KivMsgCatalogPath.\n"
        "Exit status: 0 success, 1 a check failed or a file did not load, 2 usage error.");
}

std::optional<int> ParseCommandLine(CLI::App& tool, int argc, const char* const* argv) {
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
    return std::nullopt;
}

int RunChosen(const std::vector<Command>& commands) {
    for (const Command& command : commands) {
        if (!command.app->parsed()) continue;
        int status = kFailure;
        try {
            status = command.run();
        } catch (const std::exception& e) {
            PrintMessage(Severity::kError, "kivdb", e.what());
        }
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            PrintMessage(Severity::kError, "kivdb", "cannot write the output");
            return kFailure;
        }
        return status;
    }
    return kUsage;
}

}  // namespace kivdb_tool
