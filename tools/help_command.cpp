// kivdb help [SUBCOMMAND]: the same help as "kivdb SUBCOMMAND --help".
#include <cstdio>
#include <memory>
#include <string>

#include "tools/command.h"

namespace kivdb_tool {

namespace {

int RunHelp(const CLI::App& tool, const std::string& topic) {
    std::string text;
    if (topic.empty()) {
        // Not tool.help(): that would show the help of "help", the subcommand chosen.
        text = tool.get_formatter()->make_help(&tool, tool.get_name(), CLI::AppFormatMode::Normal);
    } else {
        auto found = tool.get_subcommands([&topic](const CLI::App* sub) { return sub->get_name() == topic; });
        if (found.empty()) {
            std::fprintf(stderr, "kivdb help: unknown subcommand '%s' (see 'kivdb --help')\n", topic.c_str());
            return kUsage;
        }
        text = found.front()->help(tool.get_name());
    }
    std::fputs(text.c_str(), stdout);
    return kSuccess;
}

}  // namespace

Command AddHelpCommand(CLI::App& tool) {
    auto topic = std::make_shared<std::string>();
    CLI::App* app = tool.add_subcommand("help", "Print the help of the tool, or of a subcommand");
    app->add_option("subcommand", *topic, "Subcommand to explain")->type_name("SUBCOMMAND");
    return {app, [&tool, topic] { return RunHelp(tool, *topic); }};
}

}  // namespace kivdb_tool
