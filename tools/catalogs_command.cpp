// kivdb catalogs NAME|FILE [--update [-i]]: holds a description against its
// message and resource catalogs in one catalog directory (one language).
// Reports titles the message catalog lacks and keys the reader never looks
// up; --update merges them in without losing a line a translator wrote.
//
// Everything is linear in the size of the tree and the catalogs: keys are
// found through hash tables and the update emits each line once.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "tools/block_index.h"
#include "tools/catalog_file.h"
#include "tools/catalog_keys.h"
#include "tools/command.h"
#include "tools/description.h"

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
    std::string prefix;
    int last_message_line = -1;  // last line of the node's used message entries
};

// The nodes in walk order (pre-order, children in order), with their prefixes.
std::vector<NodeInfo> WalkNodes(const KivDBDialog& root) {
    std::vector<NodeInfo> nodes;
    struct Item { const KivDBDialog* node; std::string prefix; };
    std::vector<Item> stack{{&root, ""}};
    while (!stack.empty()) {
        Item item = std::move(stack.back());
        stack.pop_back();
        for (int i = item.node->GetChildCount(); i >= 1; --i)
            if (const KivDBDialog* child = item.node->GetChild(i))
                stack.push_back({child, item.prefix + child->GetName().CastToCharPtr() + "."});
        nodes.push_back({item.node, std::move(item.prefix)});
    }
    return nodes;
}

struct Catalog {
    std::string path;
    CatalogFile file;
    std::vector<bool> unused;                     // per entry
    std::vector<std::vector<std::string>> added;  // lines to add after line i (index i + 1; 0 is the top)
};

Catalog ReadCatalog(const std::string& path) {
    Catalog catalog;
    catalog.path = path;
    std::string text;
    if (ReadFile(path, text)) catalog.file = ParseCatalog(text);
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
    auto add_lines = [&](const std::vector<std::string>& lines) {
        for (const std::string& line : lines) out += line + "\n";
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
    BlockIndex blocks = IndexBlocks(description);

    // One language at a time: the first directory of --path, else the
    // description's own.
    std::vector<std::string> directories = SplitPath(options.common.path);
    std::string directory = options.common.path_given && !directories.empty() ? directories.front() : source.directory;
    Catalog messages = ReadCatalog(directory + "/" + source.name + ".KivMsg");
    Catalog resources = ReadCatalog(directory + "/" + source.name + ".KivRsc");

    std::vector<NodeInfo> nodes = WalkNodes(*root);
    // A key is a node's prefix and a word without dots; names have none.
    std::unordered_map<std::string_view, int> node_of_prefix;
    node_of_prefix.reserve(nodes.size());
    for (int n = 0; n < static_cast<int>(nodes.size()); ++n) node_of_prefix.emplace(nodes[n].prefix, n);
    // The node that reads a key from a catalog, or -1.
    auto owner = [&](const std::string& key, bool message) {
        std::size_t dot = key.rfind('.');
        std::string_view prefix = dot == std::string::npos ? std::string_view() : std::string_view(key).substr(0, dot + 1);
        std::string_view word = dot == std::string::npos ? std::string_view(key) : std::string_view(key).substr(dot + 1);
        auto found = node_of_prefix.find(prefix);
        if (found == node_of_prefix.end()) return -1;
        const KivDBDialog& node = *nodes[found->second].node;
        return (message ? ReadsMessage(node, word) : ReadsResource(node, word)) ? found->second : -1;
    };

    std::string report;
    auto warn = [&report](const std::string& where, int line, const std::string& what) {
        report += where + ":" + std::to_string(line) + ": warning: " + what + "\n";
    };
    std::unordered_set<std::string> present;
    // Findings in the catalogs, reported per catalog in line order.
    struct Finding {
        int catalog;
        int line;  // 0-based
        std::string text;
    };
    std::vector<Finding> findings;
    auto check_entries = [&](Catalog& catalog, bool message) {
        int which = message ? 0 : 1;
        // A key given twice takes the later value; the earlier is never read.
        std::unordered_map<std::string, std::size_t> last_of;
        for (std::size_t e = 0; e < catalog.file.entries.size(); ++e) last_of[catalog.file.entries[e].key] = e;
        for (std::size_t e = 0; e < catalog.file.entries.size(); ++e) {
            const CatalogEntry& entry = catalog.file.entries[e];
            int node = owner(entry.key, message);
            if (node < 0) {
                catalog.unused[e] = true;
                findings.push_back({which, entry.first_line, "unused key \"" + entry.key + "\""});
                continue;
            }
            std::size_t final_entry = last_of[entry.key];
            if (final_entry != e) {
                catalog.unused[e] = true;
                findings.push_back({which, entry.first_line,
                                    "duplicate key \"" + entry.key + "\": line " +
                                        std::to_string(catalog.file.entries[final_entry].first_line + 1) +
                                        " is the one read"});
                continue;
            }
            if (!message) continue;
            present.insert(entry.key);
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

    // Missing keys, in walk order; each goes after its node's own lines, or
    // after whatever the nodes before it in walk order placed.
    int anchor = messages.file.header_end;
    for (const NodeInfo& info : nodes) {
        if (info.last_message_line >= 0) anchor = info.last_message_line;
        ForEachRequiredWord(*info.node, [&](const std::string& word) {
            std::string key = info.prefix + word;
            if (present.count(key)) return;
            auto line = blocks.line_of.find(info.node->GetName().CastToCharPtr());
            warn(source.Shown(), line == blocks.line_of.end() ? 1 : line->second,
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
    return {app, [options] { return RunCatalogs(*options); }};
}

}  // namespace kivdb_tool
