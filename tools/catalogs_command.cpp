// kivdb catalogs NAME|FILE [--update [-i]]: holds a description against its
// message and resource catalogs in one catalog directory (one language).
// Reports titles the message catalog lacks and keys the reader never looks
// up; --update merges them in without losing a line a translator wrote.
//
// Everything is linear in the size of the tree and the catalogs: keys are
// views into the texts read, found through flat hash indexes, and the
// update emits each line once.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/block_index.h"
#include "tools/catalog_file.h"
#include "tools/catalog_keys.h"
#include "tools/command.h"
#include "tools/description.h"
#include "tools/fit_report.h"
#include "tools/key_index.h"

namespace kivdb_tool {

namespace {

struct CatalogsOptions {
    CommonOptions common;
    std::string argument;
    bool update = false;
    bool in_place = false;
};

struct NodeInfo {
    const KivDBDialog* node;
    std::string_view prefix;
    int last_message_line = -1;  // last line of the node's used message entries
};

struct WalkedNodes {
    // Every node's prefix, one after the other; on the heap so that moves
    // keep it in place for the views.
    std::unique_ptr<std::string> prefixes = std::make_unique<std::string>();
    std::vector<NodeInfo> nodes;
};

// The nodes in walk order (pre-order, children in order), with their prefixes.
WalkedNodes WalkNodes(const KivDBDialog& root) {
    WalkedNodes walked;
    std::string& prefixes = *walked.prefixes;
    struct Span { std::size_t at, size; };
    struct Item { const KivDBDialog* node; Span prefix; };
    std::vector<Item> stack{{&root, {0, 0}}};
    std::vector<Span> spans;
    while (!stack.empty()) {
        Item item = stack.back();
        stack.pop_back();
        for (int i = item.node->GetChildCount(); i >= 1; --i) {
            const KivDBDialog* child = item.node->GetChild(i);
            if (!child) continue;
            const std::size_t at = prefixes.size();
            prefixes.append(prefixes, item.prefix.at, item.prefix.size).append(child->GetName().View()).push_back('.');
            stack.push_back({child, {at, prefixes.size() - at}});
        }
        walked.nodes.push_back({item.node, {}});
        spans.push_back(item.prefix);
    }
    // The text has stopped growing: the views stay valid.
    for (std::size_t n = 0; n < spans.size(); ++n)
        walked.nodes[n].prefix = std::string_view(prefixes).substr(spans[n].at, spans[n].size);
    return walked;
}

struct Catalog {
    std::string path;
    std::unique_ptr<std::string> text;  // what `file` views; on the heap so moves keep it in place
    CatalogFile file;
    KeyIndex last_of;                             // key to the entry that is read (a later one wins)
    std::vector<bool> superseded;                 // per entry: a later entry has its key
    std::vector<bool> unused;                     // per entry
    std::vector<std::vector<std::string>> added;  // lines to add after line i (index i + 1; 0 is the top)
};

Catalog ReadCatalog(const std::string& path) {
    Catalog catalog;
    catalog.path = path;
    catalog.text = std::make_unique<std::string>();
    if (ReadFile(path, *catalog.text)) catalog.file = ParseCatalog(*catalog.text);
    catalog.last_of = KeyIndex(catalog.file.entries.size());
    catalog.superseded.assign(catalog.file.entries.size(), false);
    for (std::size_t e = 0; e < catalog.file.entries.size(); ++e)
        if (auto earlier = catalog.last_of.Set(catalog.file.entries[e].key, static_cast<int>(e)))
            catalog.superseded[static_cast<std::size_t>(*earlier)] = true;
    catalog.unused.assign(catalog.file.entries.size(), false);
    catalog.added.resize(catalog.file.lines.size() + 1);
    return catalog;
}

// Every line kept where it is, unused entries turned into comments, the
// added lines after their anchors.
std::string MergedText(const Catalog& catalog) {
    const CatalogFile& file = catalog.file;
    std::vector<bool> commented(file.lines.size(), false);
    for (std::size_t e = 0; e < file.entries.size(); ++e)
        if (catalog.unused[e])
            for (int l = file.entries[e].first_line; l <= file.entries[e].last_line; ++l) commented[l] = true;
    std::string out;
    out.reserve(catalog.text->size() + catalog.text->size() / 8);
    auto add_lines = [&](const std::vector<std::string>& lines) {
        for (const std::string& line : lines) out.append(line).push_back('\n');
    };
    add_lines(catalog.added[0]);
    for (std::size_t l = 0; l < file.lines.size(); ++l) {
        if (commented[l]) out += "// ";
        out += file.lines[l];
        bool last = l + 1 == file.lines.size();
        if (!last || file.final_line_feed || !catalog.added[l + 1].empty()) out += "\n";
        add_lines(catalog.added[l + 1]);
    }
    return out;
}

int RunCatalogs(const CatalogsOptions& options) {
    DescriptionSource source = Resolve(options.argument, options.common);
    TreePtr root = LoadOrReport(source, options.common.Mode(0));
    if (!root) return kFailure;
    std::string description;
    ReadFile(source.file, description);
    // Only a missing key needs the lines of the blocks.
    std::unique_ptr<BlockIndex> blocks;
    auto line_of = [&](const KivDBDialog& node) {
        if (!blocks) blocks = std::make_unique<BlockIndex>(IndexBlocks(description));
        auto line = blocks->line_of.find(node.GetName().CastToCharPtr());
        return line == blocks->line_of.end() ? 1 : line->second;
    };

    // One language at a time: the first directory of --path, else the
    // description's own.
    std::vector<std::string> directories = SplitPath(options.common.path);
    std::string directory = options.common.path_given && !directories.empty() ? directories.front() : source.directory;
    Catalog messages = ReadCatalog(directory + "/" + source.name + ".KivMsg");
    Catalog resources = ReadCatalog(directory + "/" + source.name + ".KivRsc");

    WalkedNodes walked = WalkNodes(*root);
    std::vector<NodeInfo>& nodes = walked.nodes;
    // A key is a node's prefix and a word without dots; names have none.
    KeyIndex node_of_prefix(nodes.size());
    for (int n = 0; n < static_cast<int>(nodes.size()); ++n) node_of_prefix.Add(nodes[n].prefix, n);
    // The node that reads a key from a catalog, or -1. Catalogs list their
    // keys in walk order as a rule, so the node of the key before and the
    // one after it are tried before the index (prefixes are unique: the
    // reader refuses a name given twice).
    int near = 0;
    auto owner = [&](std::string_view key, bool message) {
        std::size_t dot = key.rfind('.');
        std::string_view prefix = dot == std::string_view::npos ? std::string_view() : key.substr(0, dot + 1);
        std::string_view word = dot == std::string_view::npos ? key : key.substr(dot + 1);
        int found = -1;
        for (int n = near; n <= near + 1 && n < static_cast<int>(nodes.size()); ++n)
            if (nodes[n].prefix == prefix) found = n;
        if (found < 0) {
            const int* indexed = node_of_prefix.Find(prefix);
            if (!indexed) return -1;
            found = *indexed;
        }
        near = found;
        const KivDBDialog& node = *nodes[found].node;
        return (message ? ReadsMessage(node, word) : ReadsResource(node, word)) ? found : -1;
    };

    std::string report;
    auto warn = [&report](const std::string& where, int line, std::string_view what) {
        report.append(where).append(":").append(std::to_string(line)).append(": warning: ").append(what).push_back('\n');
    };
    // Findings in the catalogs, reported per catalog in line order.
    struct Finding {
        int catalog;
        int line;  // 0-based
        std::string text;
    };
    std::vector<Finding> findings;
    auto check_entries = [&](Catalog& catalog, bool message) {
        int which = message ? 0 : 1;
        for (std::size_t e = 0; e < catalog.file.entries.size(); ++e) {
            const CatalogEntry& entry = catalog.file.entries[e];
            int node = owner(entry.key, message);
            if (node < 0) {
                catalog.unused[e] = true;
                findings.push_back({which, entry.first_line, std::string("unused key \"").append(entry.key).append("\"")});
                continue;
            }
            // A key given twice takes the later value; the earlier is never read.
            if (catalog.superseded[e]) {
                const std::size_t final_entry = static_cast<std::size_t>(*catalog.last_of.Find(entry.key));
                catalog.unused[e] = true;
                findings.push_back({which, entry.first_line,
                                    std::string("duplicate key \"").append(entry.key).append("\": line ") +
                                        std::to_string(catalog.file.entries[final_entry].first_line + 1) +
                                        " is the one read"});
                continue;
            }
            if (!message) continue;
            int& last = nodes[node].last_message_line;
            if (entry.last_line > last) last = entry.last_line;
        }
    };
    check_entries(messages, true);
    check_entries(resources, false);
    for (int which : {0, 1})
        for (int line : (which == 0 ? messages : resources).file.stray_lines)
            findings.push_back({which, line, "not a key = \"value\"; entry: the catalog skips this line"});
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        return a.catalog != b.catalog ? a.catalog < b.catalog : a.line < b.line;
    });

    // A message key is present when the entry read for it is used.
    auto present = [&](std::string_view key) {
        const int* entry = messages.last_of.Find(key);
        return entry && !messages.unused[static_cast<std::size_t>(*entry)];
    };
    // Missing keys, in walk order; each goes after its node's own lines, or
    // after whatever the nodes before it in walk order placed.
    int anchor = messages.file.header_end;
    std::string key;
    for (const NodeInfo& info : nodes) {
        if (info.last_message_line >= 0) anchor = info.last_message_line;
        ForEachRequiredWord(*info.node, [&](const std::string& word) {
            key.assign(info.prefix).append(word);
            if (present(key)) return;
            warn(source.Shown(), line_of(*info.node),
                 "no \"" + key + "\" in " + messages.path);
            messages.added[anchor + 1].push_back(key + " = \"\";");
        });
    }
    for (const Finding& f : findings) warn(f.catalog == 0 ? messages.path : resources.path, f.line + 1, f.text);

    if (!options.update) {
        std::fputs(report.c_str(), stderr);
        return report.empty() ? kSuccess : kFailure;
    }
    int status = kSuccess;
    for (const Catalog* catalog : {&messages, &resources}) {
        std::string merged = MergedText(*catalog);
        if (!catalog->file.exists && merged.empty()) continue;
        if (!options.in_place) {
            std::printf("==> %s <==\n", catalog->path.c_str());
            std::fwrite(merged.data(), 1, merged.size(), stdout);
            continue;
        }
        std::string current;
        if (catalog->file.exists && ReadFile(catalog->path, current) && current == merged) continue;
        std::string error = ReplaceFile(catalog->path, merged);
        if (!error.empty()) {
            std::fprintf(stderr, "%s: error: %s\n", catalog->path.c_str(), error.c_str());
            status = kFailure;
        }
    }
    return status;
}

}  // namespace

Command AddCatalogsCommand(CLI::App& tool) {
    auto options = std::make_shared<CatalogsOptions>();
    CLI::App* app = tool.add_subcommand(
        "catalogs", "Report missing titles and unused keys of the catalogs in one catalog directory (language)");
    app->add_option("description", options->argument, "Description to hold the catalogs against")
        ->required()
        ->type_name("NAME|FILE");
    auto* update = app->add_flag("--update", options->update,
                                 "Write the catalogs merged: missing titles added empty, unused keys commented out");
    app->add_flag("-i,--in-place", options->in_place, "With --update: rewrite the catalog files in place")->needs(update);
    AddCommonOptions(*app, options->common, 0, "the catalog files are read directly");
    app->get_option("--path")->description(
        "Search path; its first directory is the catalog directory checked (default: the description's directory)");
    // --fit: the texts that do not fit their widgets, as `kivdb preview` reports them.
    auto fit = std::make_shared<bool>(false);
    app->add_flag("--fit", *fit, "Report the texts wider than their widgets at the dialog's size")->excludes(update);
    return {app, [options, fit] { return *fit ? RunFitCheck(options->argument, options->common) : RunCatalogs(*options); }};
}

}  // namespace kivdb_tool
