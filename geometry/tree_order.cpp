#include "geometry/tree_order.h"

#include <algorithm>

#include "model/dialog_node.h"
#include "model/kinds.h"

namespace {

// How far ahead of its visits the walk asks for nodes: the later siblings
// waiting down the stack, and the first children of a wide container.
constexpr std::size_t kAhead = 8;
constexpr int kChildrenAhead = 32;

struct Pending {
    const KivDBDialog* node;
    int parent;
};

}  // namespace

KivGeoTreeOrder::KivGeoTreeOrder(const KivDBDialog& root) {
    std::vector<Pending> stack{{&root, -1}};
    while (!stack.empty()) {
        // Only the node's first line is read here: its kind, item layout
        // and children.
        if (stack.size() > kAhead) __builtin_prefetch(stack[stack.size() - 1 - kAhead].node);
        const Pending item = stack.back();
        stack.pop_back();
        const int index = static_cast<int>(nodes_.size());
        KivGeoTreeNode& entry = nodes_.emplace_back();
        entry.node = item.node;
        entry.parent = item.parent;
        entry.kind = item.node->GetKind();
        item.node->GetItemLayout(entry.row, entry.column, entry.column_span, entry.row_span, entry.justification);
        // Siblings are pushed last first, so they come off the stack in
        // child order; the first are visited next, so they are asked for
        // as they are pushed and their waits overlap.
        for (int c = item.node->GetChildCount(); c >= 1; --c)
            if (const KivDBDialog* child = item.node->GetChild(c)) {
                if (c <= kChildrenAhead) __builtin_prefetch(child);
                stack.push_back({child, index});
            }
    }

    // Count, place the ranges, then fill them in pre-order (child order).
    const std::size_t count = nodes_.size();
    std::vector<int> next(count + 1, 0), next_layout(count + 1, 0);
    for (const KivGeoTreeNode& n : nodes_) {
        if (n.parent < 0) continue;
        ++next[static_cast<std::size_t>(n.parent)];
        if (!IsNonLayoutKind(n.kind)) ++next_layout[static_cast<std::size_t>(n.parent)];
    }
    child_start_.assign(count + 1, 0);
    layout_start_.assign(count + 1, 0);
    for (std::size_t i = 0; i < count; ++i) {
        child_start_[i + 1] = child_start_[i] + next[i];
        layout_start_[i + 1] = layout_start_[i] + next_layout[i];
    }
    children_.resize(static_cast<std::size_t>(child_start_[count]));
    layout_children_.resize(static_cast<std::size_t>(layout_start_[count]));
    std::copy(child_start_.begin(), child_start_.end() - 1, next.begin());
    std::copy(layout_start_.begin(), layout_start_.end() - 1, next_layout.begin());
    for (std::size_t i = 1; i < count; ++i) {
        const auto parent = static_cast<std::size_t>(nodes_[i].parent);
        children_[static_cast<std::size_t>(next[parent]++)] = static_cast<int>(i);
        if (!IsNonLayoutKind(nodes_[i].kind)) layout_children_[static_cast<std::size_t>(next_layout[parent]++)] = static_cast<int>(i);
    }
}

std::span<const int> KivGeoTreeOrder::Range(const std::vector<int>& list, const std::vector<int>& start, int i) {
    const auto at = static_cast<std::size_t>(i);
    return std::span<const int>(list).subspan(static_cast<std::size_t>(start[at]),
                                              static_cast<std::size_t>(start[at + 1] - start[at]));
}
