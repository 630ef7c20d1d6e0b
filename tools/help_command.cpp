// kivdb help [SUBCOMMAND]: the same help as "kivdb SUBCOMMAND --help".
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tools/command.h"

namespace kivdb_tool {

namespace {

int RunHelp(const CLI::App& tool, const std::vector<Command>& commands, const std::string& topic) {
    std::string text;
    if (topic.empty()) {
        // Not tool.help(): that would show the help of "help", the subcommand chosen.
        text = tool.get_formatter()->make_help(&tool, tool.get_name(), CLI::AppFormatMode::Normal);
    } else {
        const Command* found = nullptr;
        for (const Command& command : commands)
            if (command.app->get_name() == topic) found = &command;
        if (!found) {
            std::fprintf(stderr, "kivdb help: unknown subcommand '%s' (see 'kivdb --help')\n", topic.c_str());
            return kUsage;
        }
        // A subcommand run by its own program knows its options there.
        if (found->pass_on) return found->pass_on({"--help"});
        text = found->app->help(tool.get_name());
    }
    std::fputs(text.c_str(), stdout);
    return kSuccess;
}

}  // namespace

Command AddHelpCommand(CLI::App& tool, const std::vector<Command>& commands) {
    auto topic = std::make_shared<std::string>();
    CLI::App* app = tool.add_subcommand("help", "Print the help of the tool, or of a subcommand");
    app->add_option("subcommand", *topic, "Subcommand to explain")->type_name("SUBCOMMAND");
    return {app, [&tool, &commands, topic] { return RunHelp(tool, commands, *topic); }};
}

}  // namespace kivdb_tool
