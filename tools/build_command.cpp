// kivdb build NAME|FILE [--find NAME]...: the runtime road. The builder
// facade fills a widget of the root's kind from the description, and the
// widget hierarchy is printed with every value set on each widget.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "builder/dialog_builder.h"
#include "host/widgets.h"
#include "tools/command.h"
#include "tools/description.h"
#include "tools/messages.h"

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

// The widget a framework dialog of the root's kind would be: made without
// parent or application (so this command owns it), with the style flags the
// widget builder gives that kind.
using Maker = KivDialog* (*)(const KivString& name, std::uint64_t style);

template <typename Widget>
KivDialog* MakeTopLevel(const KivString& name, std::uint64_t style) {
    return new Widget(static_cast<KivInteractiveApplication*>(nullptr), name, style);
}
template <typename Widget>
KivDialog* MakeChild(const KivString& name, std::uint64_t style) {
    return new Widget(static_cast<KivDialog*>(nullptr), name, style);
}
KivDialog* MakeTabPage(const KivString& name, std::uint64_t style) {
    return new KivDlgTabPage(static_cast<KivDlgTabContainer*>(nullptr), name, style);
}

enum class StyleRule { Node, NodeWithGrid, Zero, GridOnly };

struct RootKind {
    int kind;
    Maker make;
    StyleRule style;
};

const RootKind kRootKinds[] = {
    {1, MakeTopLevel<KivDlgDocument>, StyleRule::NodeWithGrid},
    {2, MakeTopLevel<KivDlgDialog>, StyleRule::NodeWithGrid},
    {3, MakeTopLevel<KivDlgNotify>, StyleRule::Node},
    {4, MakeTopLevel<KivDlgFile>, StyleRule::Node},
    {11, MakeChild<KivDlgContainer>, StyleRule::Zero},
    {12, MakeChild<KivDlgSplitter>, StyleRule::Node},
    {13, MakeChild<KivDlgTabContainer>, StyleRule::Zero},
    {14, MakeTabPage, StyleRule::GridOnly},
    {15, MakeChild<KivDlgFrame>, StyleRule::NodeWithGrid},
    {16, MakeChild<KivDlgIconBox>, StyleRule::Node},
    {19, MakeChild<KivDlgBlackBox>, StyleRule::Zero},
    {21, MakeChild<KivDlgToolBar>, StyleRule::Node},
    {22, MakeChild<KivDlgStatusBar>, StyleRule::Zero},
    {31, MakeChild<KivDlgBarMenu>, StyleRule::Zero},
    {32, MakeChild<KivDlgSubMenu>, StyleRule::Node},
    {33, MakeChild<KivDlgContextualMenu>, StyleRule::Node},
    {101, MakeChild<KivDlgPushButton>, StyleRule::Node},
    {102, MakeChild<KivDlgRadioButton>, StyleRule::Node},
    {103, MakeChild<KivDlgCheckButton>, StyleRule::Node},
    {104, MakeChild<KivDlgSelectorList>, StyleRule::Node},
    {105, MakeChild<KivDlgMultiList>, StyleRule::Node},
    {106, MakeChild<KivDlgCombo>, StyleRule::Node},
    {107, MakeChild<KivDlgEditor>, StyleRule::Node},
    {108, MakeChild<KivDlgSpinner>, StyleRule::Node},
    {109, MakeChild<KivDlgSlider>, StyleRule::Node},
    {110, MakeChild<KivDlgScrollBar>, StyleRule::Node},
    {121, MakeChild<KivDlgSeparator>, StyleRule::Node},
    {122, MakeChild<KivDlgLabel>, StyleRule::Node},
    {123, MakeChild<KivDlgProgress>, StyleRule::Zero},
    {131, MakeChild<KivDlgPushItem>, StyleRule::Zero},
    {132, MakeChild<KivDlgRadioItem>, StyleRule::Zero},
    {133, MakeChild<KivDlgCheckItem>, StyleRule::Zero},
    {134, MakeChild<KivDlgSeparatorItem>, StyleRule::Zero},
};

WidgetPtr MakeRootWidget(const KivDBDialog& root) {
    for (const RootKind& entry : kRootKinds) {
        if (entry.kind != root.GetKind()) continue;
        std::uint64_t style = root.GetStyle();
        if (entry.style == StyleRule::NodeWithGrid) style |= 0x1;
        if (entry.style == StyleRule::Zero) style = 0;
        if (entry.style == StyleRule::GridOnly) style = 0x1;
        return WidgetPtr(entry.make(root.GetName(), style));
    }
    return nullptr;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

int RunBuild(const BuildOptions& options) {
    DescriptionSource source = Resolve(options.argument, options.common);
    // The facade drops the reader's error; loading once here reports it and
    // tells the root's kind.
    TreePtr root = LoadOrReport(source, options.common.Mode(0));
    if (!root) return kFailure;
    WidgetPtr widget = MakeRootWidget(*root);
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
    std::string dump = widget->Dump();
    std::fwrite(dump.data(), 1, dump.size(), stdout);
    if (!dump.empty() && dump.back() != '\n') std::fputc('\n', stdout);
    int status = kSuccess;
    for (const std::string& name : options.find) {
        KivDialog* found = builder.GetDialog(KivString(name.c_str()));
        std::printf("GetDialog(\"%s\") = %s\n", name.c_str(), found ? FirstLine(found->Dump()).c_str() : "null");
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
