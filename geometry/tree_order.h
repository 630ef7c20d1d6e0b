// The nodes of a description tree in pre-order, read in one walk: what the
// layout's later passes need of each node's first cache line, and each
// node's children as a range of one list. On trees larger than the cache
// every pass that goes back to the nodes waits for memory; this one asks
// for the nodes ahead of its visits.
#pragma once

#include <span>
#include <vector>

class KivDBDialog;

struct KivGeoTreeNode {
    const KivDBDialog* node = nullptr;
    int parent = -1;  // index in KivGeoTreeOrder::nodes, -1 for the root
    int kind = 0;
    // Where it sits in its parent's grid.
    short row = 0, column = 0, column_span = 0, row_span = 0;
    unsigned justification = 0;
};

class KivGeoTreeOrder {
public:
    // The tree below `root`, children in index order; null children are
    // left out.
    explicit KivGeoTreeOrder(const KivDBDialog& root);

    const std::vector<KivGeoTreeNode>& Nodes() const { return nodes_; }
    const KivGeoTreeNode& Node(int i) const { return nodes_[static_cast<std::size_t>(i)]; }
    // Indices of a node's children, and of those among them that take
    // part in its layout (not its menus and bars), in child order.
    std::span<const int> Children(int i) const { return Range(children_, child_start_, i); }
    std::span<const int> LayoutChildren(int i) const { return Range(layout_children_, layout_start_, i); }

private:
    static std::span<const int> Range(const std::vector<int>& list, const std::vector<int>& start, int i);

    std::vector<KivGeoTreeNode> nodes_;
    // Node i's children are children_[child_start_[i] .. child_start_[i + 1]),
    // its layout children the same in layout_children_.
    std::vector<int> children_, child_start_, layout_children_, layout_start_;
};
