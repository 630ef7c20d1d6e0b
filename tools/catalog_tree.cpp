#include "tools/catalog_tree.h"

#include <algorithm>

#include "host/catalogs.h"

namespace kivdb_tool {

CatalogTree::CatalogTree(const KivDBDialog& root) {
    struct Item {
        const KivDBDialog* node;
        int parent;
    };
    std::vector<Item> stack{{&root, -1}};
    while (!stack.empty()) {
        Item item = stack.back();
        stack.pop_back();
        const int n = static_cast<int>(nodes_.size());
        nodes_.push_back(item.node);
        parents_.push_back(item.parent);
        const std::size_t at = names_.size();
        names_.append(item.node->GetName().View());
        names_at_.emplace_back(static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(names_.size() - at));
        // Everything read from a node is read now, in one visit: the nodes
        // of a large tree lie all over memory.
        for (CatalogKind c : {kMessages, kResources}) words_[c].emplace_back(*item.node, c == kResources);
        for (int i = item.node->GetChildCount(); i >= 1; --i)
            if (const KivDBDialog* child = item.node->GetChild(i)) stack.push_back({child, n});
    }
    // The names text has stopped growing: the keys' views stay valid. The
    // reader refuses a name given twice, so (parent, name) is unique; should
    // it not be, the first child keeps the name, as in a lookup by name.
    // The inserts go to random places of a table larger than the cache:
    // each asks ahead for the slot of a node a few places on.
    children_.Reset(nodes_.size());
    std::vector<std::uint64_t> hashes(nodes_.size());
    for (int n = 1; n < NodeCount(); ++n) hashes[static_cast<std::size_t>(n)] = ChildHash(Parent(n), Name(n));
    constexpr std::size_t kAhead = 8;
    for (std::size_t n = 1; n < nodes_.size(); ++n) {
        if (n + kAhead < nodes_.size()) children_.Prefetch(hashes[n + kAhead]);
        const int node = static_cast<int>(n);
        if (!children_.Add(hashes[n], static_cast<std::uint32_t>(n), IsChild(Parent(node), Name(node))))
            unique_names_ = false;
    }
    ends_.assign(nodes_.size(), 0);
    for (int n = NodeCount(); n-- > 0;) {
        int& end = ends_[static_cast<std::size_t>(n)];
        end = std::max(end, n + 1);
        if (Parent(n) >= 0) {
            int& parent_end = ends_[static_cast<std::size_t>(Parent(n))];
            parent_end = std::max(parent_end, end);
        }
    }
    for (CatalogKind c : {kMessages, kResources}) {
        offsets_[c].reserve(nodes_.size() + 1);
        offsets_[c].push_back(0);
        for (const NodeKeyWords& words : words_[c]) offsets_[c].push_back(offsets_[c].back() + words.Count());
    }
}

std::uint64_t CatalogTree::ChildHash(int parent, std::string_view name) {
    KivCatalogKeyHash hash;
    hash.Append(name);
    return hash.Value() ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(parent)) << 32);
}

int CatalogTree::Child(int parent, std::string_view name) const {
    return static_cast<int>(children_.Find(ChildHash(parent, name), IsChild(parent, name)));
}

int CatalogTree::ChildNear(int parent, std::string_view name, int near) const {
    if (unique_names_ && near > 0 && near < NodeCount() && Parent(near) == parent && Name(near) == name) return near;
    return Child(parent, name);
}

CatalogTree::Resolved CatalogTree::Resolve(std::string_view key, CatalogKind c, ResolveCursor& cursor) const {
    const std::size_t dot = key.rfind('.');
    const std::string_view prefix = dot == std::string_view::npos ? std::string_view() : key.substr(0, dot + 1);
    const std::string_view word = dot == std::string_view::npos ? key : key.substr(dot + 1);
    // The whole names this key shares with the last one keep their nodes.
    const std::size_t common = std::min(prefix.size(), cursor.prefix.size());
    std::size_t same = 0;
    while (same < common && prefix[same] == cursor.prefix[same]) ++same;
    std::size_t kept = 0;
    while (kept < cursor.ends.size() && cursor.ends[kept] <= same) ++kept;
    int node = kept == 0 ? 0 : cursor.nodes[kept - 1];
    // The next name most likely leads to the sibling after the last key's
    // node at that depth, or to this node's first child.
    int near = kept < cursor.nodes.size() ? ends_[static_cast<std::size_t>(cursor.nodes[kept])] : node + 1;
    cursor.prefix = prefix;
    cursor.ends.resize(kept);
    cursor.nodes.resize(kept);
    Resolved resolved;
    for (std::size_t at = kept == 0 ? 0 : cursor.ends.back(); at < prefix.size();) {
        const std::size_t end = prefix.find('.', at);
        const std::string_view name = prefix.substr(at, end - at);
        const int child = ChildNear(node, name, near);
        if (child < 0) {
            if (end + 1 == prefix.size()) {
                resolved.vanished_parent = node;
                resolved.vanished_name = name;
                resolved.word_text = word;
            }
            return resolved;
        }
        node = child;
        near = child + 1;
        at = end + 1;
        cursor.ends.push_back(at);
        cursor.nodes.push_back(child);
    }
    resolved.node = node;
    resolved.word_text = word;
    resolved.word = Words(node, c).Find(word);
    return resolved;
}

}  // namespace kivdb_tool
