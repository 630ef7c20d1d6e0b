// kivdb build NAME|FILE [--find NAME]...: the runtime road. The builder
// facade fills a widget of the root's kind from the description, and the
// widget hierarchy is printed with every value set on each widget.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "builder/dialog_builder.h"
#include "builder/dialog_generator.h"
#include "host/widgets.h"
#include "tools/command.h"
#include "tools/description.h"
#include "tools/messages.h"
#include "tools/process_heap.h"

namespace kivdb_tool {

namespace {

struct BuildOptions {
    CommonOptions common;
    std::string argument;
    std::vector<std::string> find;
};

struct ReleaseWidget {
    void operator()(KivDialog* widget) const {
        if (widget) widget->Release();
    }
};
using WidgetPtr = std::unique_ptr<KivDialog, ReleaseWidget>;

int RunBuild(const BuildOptions& options) {
    // The builder's text and tables go before its widgets come, and the
    // widgets come from the node pool: what the text took goes back.
    MapLargeBlocksApart();
    DescriptionSource source = Resolve(options.argument, options.common);
    // The facade drops the reader's error; loading once here reports it and
    // tells the root's kind.
    TreePtr root = LoadOrReport(source, options.common.Mode(0));
    if (!root) return kFailure;
    // The widget a framework dialog of the root's kind would be, owned here.
    WidgetPtr widget(KivDBDialogGenerator::MakeDetachedWidget(root.get()));
    if (!widget) {
        PrintMessage(Severity::kError, source.Shown(),
                     "no widget class for a root of kind " + std::to_string(root->GetKind()));
        return kFailure;
    }
    root.reset();
    // The facade searches $KivMsgCatalogPath only.
    if (source.has_search_path) setenv("KivMsgCatalogPath", source.search_path.c_str(), 1);
    KivDialogBuilder builder(KivString(source.name.c_str()));
    if (!builder.Build(widget.get())) {
        PrintMessage(Severity::kError, source.Shown(), "the builder could not load the description");
        return kFailure;
    }
    // A line at a time: the text of a large hierarchy is never held whole.
    widget->DumpLines([](const std::string& line) { std::fwrite(line.data(), 1, line.size(), stdout); });
    int status = kSuccess;
    for (const std::string& name : options.find) {
        KivDialog* found = builder.GetDialog(KivString(name.c_str()));
        std::printf("GetDialog(\"%s\") = %s\n", name.c_str(), found ? found->DumpLine().c_str() : "null");
        if (!found) status = kFailure;
    }
    return status;
}

}  // namespace

Command AddBuildCommand(CLI::App& tool) {
    auto options = std::make_shared<BuildOptions>();
    CLI::App* app = tool.add_subcommand(
        "build", "Build the description into a widget of the root's kind and print the widgets with their settings");
    app->add_option("description", options->argument, "Description to build")->required()->type_name("NAME|FILE");
    app->add_option("--find", options->find, "Also print what GetDialog answers for this name (exit 1 when null)")
        ->type_name("NAME")
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    AddCommonOptions(*app, options->common, 0, "widgets never receive texts: the builder loads the structure only");
    return {app, [options] { return RunBuild(*options); }};
}

}  // namespace kivdb_tool
