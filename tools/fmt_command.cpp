// kivdb fmt NAME|FILE|-... [--check | -l | -i]: descriptions in the writer's
// canonical form, like a source formatter.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "generator/resource_generator.h"
#include "reader/resource_parser.h"
#include "reader/source_map.h"
#include "tools/command.h"
#include "tools/description.h"
#include "tools/messages.h"
#include "tools/process_heap.h"
#include "tools/tree_text.h"
#include "session/unified_diff.h"

namespace kivdb_tool {

namespace {

struct FmtOptions {
    CommonOptions common;
    std::vector<std::string> arguments;
    bool check = false;
    bool list = false;
    bool in_place = false;
};

// A description as its file holds it and in the canonical form. A text
// already in canonical form (the usual case) is loaded without a map and
// not kept: what the file holds is compared with the canonical text a piece
// at a time. Any other text is read again with its map (where its blocks
// lie), for the reasons and the losses told by place.
struct Formatted {
    DescriptionSource source;
    Loaded loaded;  // the text and the map only when the form changes it
    KivDBResourceGenerator writer;  // holds the canonical text
    std::string_view canonical;
    bool unchanged = false;  // the text is the canonical form, and nothing of it is lost
    // The text as read; only for a description that is not unchanged.
    const std::string& original() const { return loaded.text; }
};

// The number of nodes of the tree below `root`, itself included.
std::size_t NodeCount(const KivDBDialog& root) {
    std::size_t count = 0;
    std::vector<const KivDBDialog*> stack{&root};
    while (!stack.empty()) {
        const KivDBDialog* node = stack.back();
        stack.pop_back();
        ++count;
        for (int i = 1; i <= node->GetChildCount(); ++i)
            if (const KivDBDialog* child = node->GetChild(i)) stack.push_back(child);
    }
    return count;
}

// Loads and writes one description; false (reported) when it does not load.
bool Format(const std::string& argument, const FmtOptions& options, Formatted& out) {
    out.source = Resolve(argument, options.common);
    const int mode = options.common.Mode(0);
    std::vector<KivDBBlockLine> blocks;
    out.loaded = LoadTree(out.source, mode, &blocks);
    if (!out.loaded.ok()) {
        PrintLoadError(out.source, out.loaded);
        return false;
    }
    const bool every_block_in_tree = blocks.size() == NodeCount(*out.loaded.root);
    std::vector<KivDBBlockLine>().swap(blocks);
    const char* written = out.writer.GenerateSaveFormat(out.loaded.root.get());
    out.canonical = written ? written : "";
    // The same text reads into the same tree, whose form it is: nothing is
    // lost once it holds no comment and every block is in the tree (its
    // grid values are the writer's, all within the model's range).
    out.unchanged = every_block_in_tree && out.canonical.find("//") == std::string_view::npos &&
                    SourceHolds(out.source, out.canonical);
    if (out.unchanged) return true;
    out.loaded = Load(out.source, mode, true);
    if (!out.loaded.ok()) {
        PrintLoadError(out.source, out.loaded);
        return false;
    }
    written = out.writer.GenerateSaveFormat(out.loaded.root.get());
    out.canonical = written ? written : "";
    return true;
}

// 1-based line of the first difference between two texts.
int FirstDifferentLine(std::string_view a, std::string_view b) {
    int line = 1;
    for (std::size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i)
        if (a[i] == '\n') ++line;
    return line;
}

// The lines that carry statements: without carriage returns before the
// line feed, blank lines and lines holding only a comment.
std::vector<std::string_view> StatementLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::size_t first = line.find_first_not_of(" \t\r\v\f");
        if (first == std::string_view::npos || line.compare(first, 2, "//") == 0) continue;
        lines.push_back(line);
    }
    return lines;
}

// The names of the blocks of the tree, in the order the canonical text
// writes them.
std::vector<std::string> CanonicalOrder(std::string_view canonical) {
    KivDBSourceMap map;
    KivDBResourceParser reader;
    reader.SetMode(KivDBResourceParser::KivDBParserStructureOnly);
    reader.SetSourceMap(&map);
    TreePtr root(reader.LoadDialogText(canonical.data(), canonical.size(), KivString(""), nullptr) ? reader.GetDBDialog()
                                                                                                   : nullptr);
    std::vector<std::string> names;
    for (const KivDBBlockSpan& block : map.Blocks()) names.emplace_back(block.name);
    return names;
}

// What the canonical form changes in a text, in the words of the message.
std::string WhatDiffers(const Formatted& f) {
    const std::string& original = f.original();
    const std::string_view canonical = f.canonical;
    std::vector<std::string> reasons;
    if (original.find("\r\n") != std::string::npos) reasons.push_back("CRLF line ends");
    if (!f.loaded.map->Comments().empty()) reasons.push_back("comments");
    std::vector<std::string> file_order;
    bool outside = false;
    for (const KivDBBlockSpan& block : f.loaded.map->Blocks()) {
        if (block.node) file_order.emplace_back(block.name);
        else outside = true;
    }
    if (outside) reasons.push_back("blocks outside the tree");

    // The statement lines as a bag: the same bag in another sequence is a
    // change of order only; blocks outside the tree add lines of their own.
    std::vector<std::string_view> have = StatementLines(original), want = StatementLines(canonical);
    bool reordered = file_order != CanonicalOrder(canonical);
    std::vector<std::string_view> have_sorted = have, want_sorted = want;
    std::sort(have_sorted.begin(), have_sorted.end());
    std::sort(want_sorted.begin(), want_sorted.end());
    bool same_lines = outside ? std::includes(have_sorted.begin(), have_sorted.end(), want_sorted.begin(), want_sorted.end())
                              : have_sorted == want_sorted;
    if (!outside && same_lines && have != want) reordered = true;
    if (reordered) reasons.push_back("order");
    if (!same_lines || reasons.empty()) reasons.push_back("spacing and spelling");

    std::string text;
    for (const std::string& reason : reasons) text += (text.empty() ? "" : ", ") + reason;
    return text;
}

// The diff on stdout, coloured like the messages.
void PrintDiff(const std::string& diff) {
    std::size_t at = 0;
    for (int header = 0; at < diff.size(); ++header) {
        std::size_t end = diff.find('\n', at);
        std::string line = diff.substr(at, end - at);
        at = end + 1;
        char mark = line.empty() ? ' ' : line[0];
        Paint paint = header < 2 ? Paint::kBold
                      : mark == '@' ? Paint::kHunk
                      : mark == '-' ? Paint::kRemoved
                                    : Paint::kAdded;
        bool plain = header >= 2 && (mark == ' ' || mark == '\\');
        std::string shown = plain ? line : Painted(stdout, paint, line);
        std::fwrite(shown.data(), 1, shown.size(), stdout);
        std::fputc('\n', stdout);
    }
}

int Check(const Formatted& f) {
    if (f.unchanged || f.canonical == f.original()) return kSuccess;
    PrintMessage(Severity::kError,
                 f.source.Shown() + ":" + std::to_string(FirstDifferentLine(f.original(), f.canonical)),
                 "not in canonical form: " + WhatDiffers(f));
    if (!Quiet()) PrintDiff(kivdb_session::UnifiedDiff(f.original(), f.canonical, f.source.Shown(), f.source.Shown()));
    return kFailure;
}

int RunFmt(const FmtOptions& options) {
    for (const std::string& argument : options.arguments) {
        if (argument == "-" && options.in_place) {
            std::fprintf(stderr, "kivdb fmt: standard input cannot be rewritten in place (see 'kivdb fmt --help')\n");
            return kUsage;
        }
    }
    // The canonical text grows by pages moved, not copied, and what a load
    // took goes back before the next step.
    MapLargeBlocksApart();
    int status = kSuccess;
    for (const std::string& argument : options.arguments) {
        Formatted f;
        if (!Format(argument, options, f)) {
            status = kFailure;
            continue;
        }
        int result = kSuccess;
        if (options.check) {
            result = Check(f);
        } else if (options.list) {
            if (!f.unchanged && f.canonical != f.original()) {
                std::printf("%s\n", f.source.Shown().c_str());
                result = kFailure;
            }
        } else {
            if (!options.in_place && options.arguments.size() > 1) std::printf("==> %s <==\n", f.source.Shown().c_str());
            if (!f.unchanged) {
                result = WriteRewritten(f.source, *f.loaded.map, *f.loaded.root, f.original(), std::string(f.canonical),
                                        options.in_place);
            } else if (!options.in_place) {
                std::fwrite(f.canonical.data(), 1, f.canonical.size(), stdout);
            }
        }
        if (result != kSuccess) status = result;
    }
    return status;
}

}  // namespace

Command AddFmtCommand(CLI::App& tool) {
    auto options = std::make_shared<FmtOptions>();
    CLI::App* app =
        tool.add_subcommand("fmt", "Rewrite descriptions in the canonical form (to stdout, or in place with -i)");
    app->add_option("descriptions", options->arguments, "Descriptions to format")->required()->type_name("NAME|FILE|-");
    auto* check = app->add_flag("--check",
                                options->check,
                                "Write nothing; for each file not in canonical form, say why and print a unified diff "
                                "to the canonical form; exit 1 when there is one");
    auto* list = app->add_flag("-l,--list", options->list,
                               "Write nothing; list the files not in canonical form; exit 1 when there is one");
    auto* in_place = app->add_flag("-i,--in-place", options->in_place, "Rewrite the files in place");
    check->excludes(in_place);
    check->excludes(list);
    list->excludes(in_place);
    AddCommonOptions(*app, options->common, 0, "no effect: a description holds no texts");
    AddStandardInputOption(*app, options->common);
    return {app, [options] { return RunFmt(*options); }};
}

}  // namespace kivdb_tool
