// A description tree as the catalogs see it: its nodes in walk order, the
// key words each looks up, and the node that a catalog key belongs to.
// Nothing here holds a node's whole key prefix: keys are resolved one name
// at a time through an index of (parent, name), and prefixes are formed
// only as a walk reaches each node, so a tree of 100,000 nested frames
// costs memory and time in proportion to its description.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/dialog_node.h"
#include "reader/first_index.h"
#include "tools/catalog_keys.h"

namespace kivdb_tool {

// Which catalog: the message catalog (.KivMsg) or the resource catalog (.KivRsc).
enum CatalogKind { kMessages = 0, kResources = 1 };

class CatalogTree {
public:
    explicit CatalogTree(const KivDBDialog& root);

    int NodeCount() const { return static_cast<int>(parents_.size()); }
    // Only while the tree it was made from is there; nothing else here
    // needs that tree once it is made.
    const KivDBDialog& Node(int n) const { return *nodes_[static_cast<std::size_t>(n)]; }
    int Parent(int n) const { return parents_[static_cast<std::size_t>(n)]; }
    const NodeKeyWords& Words(int n, CatalogKind c) const { return words_[c][static_cast<std::size_t>(n)]; }
    // Every (node, word) of a catalog has a slot, numbered from 0.
    int SlotCount(CatalogKind c) const { return offsets_[c].back(); }
    int Slot(int n, CatalogKind c, int word) const { return offsets_[c][static_cast<std::size_t>(n)] + word; }

    // Where a key leads: the node and the number of its word, or node -1.
    // When every name but the last is found, the last names a node that is
    // no longer there: `vanished_parent` is the parent it would have had.
    struct Resolved {
        int node = -1;
        int word = -1;  // -1 when the node never looks the word up
        int vanished_parent = -1;
        std::string_view vanished_name;
        std::string_view word_text;
    };
    // What the last key resolved went through, for the next: a catalog
    // lists a node's keys together and its nodes in walk order, so a key
    // mostly shares its names with the key before, and a name it does not
    // share mostly leads to the node after.
    struct ResolveCursor {
        std::string_view prefix;       // the last key's names, each with its '.'
        std::vector<std::size_t> ends;  // where each name found ends in it, after its '.'
        std::vector<int> nodes;         // the node of each name found
    };
    Resolved Resolve(std::string_view key, CatalogKind c, ResolveCursor& cursor) const;

    // The child of `parent` of that name, or -1.
    int Child(int parent, std::string_view name) const;

    // Walks the nodes in order with their key prefixes: visit(n, prefix).
    template <typename Visit>
    void ForEachWithPrefix(Visit visit) const;
    // The same with the sizes of the prefixes alone: visit(n, size).
    template <typename Visit>
    void ForEachPrefixSize(Visit visit) const;

private:
    std::string_view Name(int n) const {
        const auto& span = names_at_[static_cast<std::size_t>(n)];
        return std::string_view(names_).substr(span.first, span.second);
    }
    // Child(parent, name), trying `near` first.
    int ChildNear(int parent, std::string_view name, int near) const;
    static std::uint64_t ChildHash(int parent, std::string_view name);
    // Whether node n is the child of `parent` of that name.
    auto IsChild(int parent, std::string_view name) const {
        return [this, parent, name](std::uint32_t n) {
            return Parent(static_cast<int>(n)) == parent && Name(static_cast<int>(n)) == name;
        };
    }

    std::vector<const KivDBDialog*> nodes_;  // pre-order, children in order
    std::vector<int> parents_;               // -1 for the root
    std::vector<int> ends_;                  // per node: the node after its subtree (its next sibling)
    bool unique_names_ = true;               // no two children of a node share a name
    std::string names_;                      // every node's name, one after the other
    std::vector<std::pair<std::uint32_t, std::uint32_t>> names_at_;
    KivDBFirstIndex children_;  // (parent, name) -> the first such node
    std::vector<NodeKeyWords> words_[2];
    std::vector<int> offsets_[2];
};

template <typename Visit>
void CatalogTree::ForEachWithPrefix(Visit visit) const {
    // In pre-order a node's parent is the one before it or one of that
    // node's ancestors, whose prefix starts the current one.
    std::string prefix;
    std::vector<std::size_t> length(nodes_.size(), 0);
    for (int n = 0; n < NodeCount(); ++n) {
        const int p = Parent(n);
        if (p >= 0) {
            prefix.resize(p == 0 ? 0 : length[static_cast<std::size_t>(p)]);
            prefix.append(Name(n)).push_back('.');
            length[static_cast<std::size_t>(n)] = prefix.size();
        }
        visit(n, std::string_view(prefix));
    }
}

template <typename Visit>
void CatalogTree::ForEachPrefixSize(Visit visit) const {
    std::vector<std::size_t> size(parents_.size(), 0);
    for (int n = 0; n < NodeCount(); ++n) {
        const int p = Parent(n);
        if (p >= 0) size[static_cast<std::size_t>(n)] = size[static_cast<std::size_t>(p)] + Name(n).size() + 1;
        visit(n, size[static_cast<std::size_t>(n)]);
    }
}

}  // namespace kivdb_tool
