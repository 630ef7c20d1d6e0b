// kivdb check NAME|FILE|-...: loads each description and reports every one
// that does not load, compiler-style.
#include <memory>
#include <string>
#include <vector>

#include "tools/command.h"
#include "tools/description.h"

namespace kivdb_tool {

namespace {

struct CheckOptions {
    CommonOptions common;
    std::vector<std::string> arguments;
};

int RunCheck(const CheckOptions& options) {
    int status = kSuccess;
    for (const std::string& argument : options.arguments) {
        DescriptionSource source = Resolve(argument, options.common);
        if (!LoadOrReport(source, options.common.Mode(0))) status = kFailure;
    }
    return status;
}

}  // namespace

Command AddCheckCommand(CLI::App& tool) {
    auto options = std::make_shared<CheckOptions>();
    CLI::App* app = tool.add_subcommand("check", "Load descriptions and report each one that fails as FILE:LINE: error: MESSAGE");
    app->add_option("descriptions", options->arguments, "Descriptions to check")->required()->type_name("NAME|FILE|-");
    AddCommonOptions(*app, options->common, 0);
    AddStandardInputOption(*app, options->common);
    return {app, [options] { return RunCheck(*options); }};
}

}  // namespace kivdb_tool
