#include "format/rewrite_losses.h"

#include <unordered_set>

#include "format/block_index.h"
#include "format/tree_text.h"

namespace kivdb_format {

std::vector<RewriteLoss> RewriteLosses(const KivDBDialog& root, std::string_view original, const std::string& canonical,
                                       const LoadTextFn& load) {
    std::vector<RewriteLoss> losses;
    auto report = [&](int line, std::string message) { losses.push_back({line, std::move(message)}); };
    BlockIndex index = IndexBlocks(original);
    if (index.comment_line > 0) report(index.comment_line, "comment would be lost (the canonical form has none)");
    std::unordered_set<std::string> in_tree;
    Walk(root, [&](const KivDBDialog& node, int) { in_tree.insert(node.GetName().CastToCharPtr()); });
    for (const Block& block : index.blocks)
        if (!in_tree.count(block.name))
            report(block.line, "block " + block.name + " belongs to no tree of " + root.GetName().CastToCharPtr() +
                                   " and would be lost");
    std::string error;
    KivDBDialog* again = load(canonical, error);
    if (!again) {
        report(1, "the canonical form would not load (" + error + ")");
        return losses;
    }
    std::string before = TreeText(root, false, true), after = TreeText(*again, false, true);
    again->Release();
    if (before != after) {
        // Name the first node that differs.
        std::size_t at = 0;
        while (at < before.size() && at < after.size() && before[at] == after[at]) ++at;
        std::size_t start = before.rfind('\n', at);
        start = start == std::string::npos ? 0 : start + 1;
        std::string line = before.substr(start, before.find('\n', start) - start);
        std::size_t first = line.find_first_not_of(' ');
        std::string rest = line.substr(first);
        std::string name = rest.substr(rest.find(' ') + 1);
        name = name.substr(0, name.find(' '));
        auto found = index.line_of.find(name);
        report(found == index.line_of.end() ? 1 : found->second,
               "settings of " + name + " would not read back the same from the canonical form");
    }
    return losses;
}

}  // namespace kivdb_format
