// kivdb show NAME|FILE|-: the tree, one node a line.
#include <cstdio>
#include <memory>
#include <string>

#include "tools/command.h"
#include "tools/description.h"
#include "tools/tree_text.h"

namespace kivdb_tool {

namespace {

struct ShowOptions {
    CommonOptions common;
    std::string argument;
};

int RunShow(const ShowOptions& options) {
    DescriptionSource source = Resolve(options.argument, options.common);
    int mode = options.common.Mode(1);
    TreePtr root = LoadOrReport(source, mode);
    if (!root) return kFailure;
    // A line at a time: the text of a large tree is never held whole.
    kivdb_format::ForEachTreeLine(*root, mode == 1,
                                  [](const std::string& line) { std::fwrite(line.data(), 1, line.size(), stdout); });
    return kSuccess;
}

}  // namespace

Command AddShowCommand(CLI::App& tool) {
    auto options = std::make_shared<ShowOptions>();
    CLI::App* app = tool.add_subcommand("show", "Print the description tree, one node a line");
    app->add_option("description", options->argument, "Description to show")->required()->type_name("NAME|FILE|-");
    AddCommonOptions(*app, options->common, 1);
    AddStandardInputOption(*app, options->common);
    return {app, [options] { return RunShow(*options); }};
}

}  // namespace kivdb_tool
