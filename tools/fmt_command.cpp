// kivdb fmt NAME|FILE [--check] [-i]: the description in the writer's
// canonical form, like a source formatter.
#include <cstdio>
#include <memory>
#include <string>

#include "generator/resource_generator.h"
#include "tools/command.h"
#include "tools/description.h"
#include "tools/tree_text.h"

namespace kivdb_tool {

namespace {

struct FmtOptions {
    CommonOptions common;
    std::string argument;
    bool check = false;
    bool in_place = false;
};

// 1-based line of the first difference between two texts.
int FirstDifferentLine(const std::string& a, const std::string& b) {
    int line = 1;
    for (std::size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i)
        if (a[i] == '\n') ++line;
    return line;
}

int RunFmt(const FmtOptions& options) {
    DescriptionSource source = Resolve(options.argument, options.common);
    Loaded loaded = LoadMappedOrReport(source, options.common.Mode(0));
    if (!loaded.ok()) return kFailure;
    const TreePtr& root = loaded.root;
    const std::string& original = loaded.text;

    KivDBResourceGenerator writer;
    const char* written = writer.GenerateSaveFormat(root.get());
    std::string canonical = written ? written : "";

    if (options.check) {
        if (canonical == original) return kSuccess;
        std::fprintf(stderr, "%s:%d: error: not in canonical form\n", source.Shown().c_str(),
                     FirstDifferentLine(original, canonical));
        return kFailure;
    }
    return WriteRewritten(source, *loaded.map, *root, original, canonical, options.in_place);
}

}  // namespace

Command AddFmtCommand(CLI::App& tool) {
    auto options = std::make_shared<FmtOptions>();
    CLI::App* app = tool.add_subcommand("fmt", "Rewrite a description in the canonical form (to stdout, or in place with -i)");
    app->add_option("description", options->argument, "Description to format")->required()->type_name("NAME|FILE");
    auto* check = app->add_flag("--check", options->check, "Exit 1 when the file is not in canonical form; write nothing");
    auto* in_place = app->add_flag("-i,--in-place", options->in_place, "Rewrite the file in place");
    check->excludes(in_place);
    AddCommonOptions(*app, options->common, 0, "no effect: a description holds no texts");
    return {app, [options] { return RunFmt(*options); }};
}

}  // namespace kivdb_tool
