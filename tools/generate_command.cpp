// kivdb generate KIND NAME|FILE|- [-o OUT]: one of the generator's six texts.
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "generator/resource_generator.h"
#include "host/catalogs.h"
#include "session/file_write.h"
#include "tools/command.h"
#include "tools/description.h"
#include "tools/messages.h"
#include "tools/process_heap.h"
#include "tools/tree_text.h"

namespace fs = std::filesystem;

namespace kivdb_tool {

namespace {

using Output = const char* (KivDBResourceGenerator::*)(KivDBDialog*);

const std::map<std::string, Output>& Outputs() {
    static const std::map<std::string, Output> outputs = {
        {"code", &KivDBResourceGenerator::GenerateCode},
        {"header", &KivDBResourceGenerator::GenerateHeader},
        {"destructor", &KivDBResourceGenerator::GenerateDestructor},
        {"nls", &KivDBResourceGenerator::GenerateNLSResource},
        {"rsc", &KivDBResourceGenerator::GenerateRSCResource},
        {"save", &KivDBResourceGenerator::GenerateSaveFormat},
    };
    return outputs;
}

struct GenerateOptions {
    CommonOptions common;
    std::string kind;
    std::string argument;
    std::string output;
};

int RunGenerate(const GenerateOptions& options) {
    DescriptionSource source = Resolve(options.argument, options.common);
    const bool to_file = !options.output.empty() && options.output != "-";
    // Saving over the description itself is a rewrite like fmt -i: what the
    // writer's form cannot hold is refused rather than dropped. Only that
    // needs the text and its source map, which take several times the
    // text's size: any other output goes without them.
    // Anything else over a file of the set would destroy what it came from.
    const std::string own = to_file ? FileOfTheSet(source, options.output) : std::string();
    const bool over_input = options.kind == "save" && !own.empty() && own == source.file;
    if (!own.empty() && !over_input) {
        PrintMessage(Severity::kError, options.output, "refusing to write the " + options.kind + " output over " + own +
                                                           ", a file of the description it comes from");
        return kFailure;
    }
    // Only the catalog texts need the catalogs: the other outputs hold none,
    // and a tree without its texts (and without the catalogs read) takes
    // about half the memory.
    const bool writes_texts = options.kind == "nls" || options.kind == "rsc";
    const int mode = writes_texts || over_input ? options.common.Mode(1) : 0;
    Loaded loaded = over_input ? LoadMappedOrReport(source, mode) : LoadTree(source, mode);
    if (!loaded.ok()) {
        if (!over_input) PrintLoadError(source, loaded);
        return kFailure;
    }
    // The writers read the tree alone: the parsed catalogs the host keeps
    // for later loads (there are none) would stay beside the output.
    KivForgetParsedCatalogs();
    ReturnFreedHeap();
    // Every output is about as long as the description or shorter (creation
    // code about 1.4 times): room for twice its size is taken at once, so
    // that the text never moves while it grows (the pages it does not reach
    // cost nothing), and one that outgrows it moves its pages rather than
    // copying itself.
    MapLargeBlocksApart();
    const TreePtr& root = loaded.root;
    KivDBResourceGenerator generator;
    std::error_code no_size;
    const std::uintmax_t input = source.file.empty() ? 0 : fs::file_size(source.file, no_size);
    if (!no_size && input > 0) generator.ReserveText(2 * input);
    const char* produced = (generator.*Outputs().at(options.kind))(root.get());
    const std::string_view text = produced ? produced : "";
    if (!to_file) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return kSuccess;
    }
    if (over_input) return WriteRewritten(source, *loaded.map, *root, loaded.text, std::string(text), true);
    std::string error = kivdb_session::WriteFileSafely(options.output, text);
    if (!error.empty()) {
        PrintMessage(Severity::kError, options.output, error);
        return kFailure;
    }
    return kSuccess;
}

}  // namespace

Command AddGenerateCommand(CLI::App& tool) {
    auto options = std::make_shared<GenerateOptions>();
    CLI::App* app = tool.add_subcommand(
        "generate", "Write creation code, member declarations, destruction code, catalog texts or the description");
    std::string kinds;
    for (const auto& [name, output] : Outputs()) kinds += (kinds.empty() ? "" : ", ") + name;
    app->add_option("kind", options->kind, "What to write: " + kinds)
        ->required()
        ->check(CLI::IsMember({"code", "header", "destructor", "nls", "rsc", "save"}))
        ->type_name("KIND");
    app->add_option("description", options->argument, "Description to read")->required()->type_name("NAME|FILE|-");
    app->add_option("-o,--output", options->output, "Write to this file instead of stdout")->type_name("OUT");
    AddCommonOptions(*app, options->common, 1, "for nls and rsc: the other outputs hold no catalog texts");
    AddStandardInputOption(*app, options->common);
    return {app, [options] { return RunGenerate(*options); }};
}

}  // namespace kivdb_tool
