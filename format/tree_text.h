// The tree as text, one node a line: what `kivdb show` prints, and what the
// check of a rewritten description compares.
#pragma once

#include <string>
#include <vector>

#include "model/dialog_node.h"

namespace kivdb_format {

// One line per node, children indented by two blanks: class, name, grid
// placement, style names, sizes and every setting that differs from a new
// node's; with texts, the catalog texts and icon names. `as_written` shows
// the grid-layout bit that the writer adds to documents, dialogs and frames.
std::string TreeText(const KivDBDialog& root, bool with_texts, bool as_written = false);

// Pre-order without recursion, so a deep tree cannot exhaust the stack.
template <typename Visit>
void Walk(const KivDBDialog& root, Visit visit) {
    struct Item { const KivDBDialog* node; int depth; };
    std::vector<Item> stack{{&root, 0}};
    while (!stack.empty()) {
        Item item = stack.back();
        stack.pop_back();
        visit(*item.node, item.depth);
        for (int i = item.node->GetChildCount(); i >= 1; --i)
            if (const KivDBDialog* child = item.node->GetChild(i)) stack.push_back({child, item.depth + 1});
    }
}

}  // namespace kivdb_format
