#include "tools/catalog_tree.h"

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
        for (int i = item.node->GetChildCount(); i >= 1; --i)
            if (const KivDBDialog* child = item.node->GetChild(i)) stack.push_back({child, n});
    }
    // The names text has stopped growing: the keys' views stay valid. The
    // reader refuses a name given twice, so (parent, name) is unique; should
    // it not be, the first child keeps the name, as in a lookup by name.
    std::size_t room = 16;
    while (room < 2 * nodes_.size()) room *= 2;
    children_.resize(room);
    for (int n = 1; n < NodeCount(); ++n) {
        const std::uint32_t hash = ChildHash(Parent(n), Name(n));
        ChildEntry& slot = children_[ChildSlot(Parent(n), Name(n), hash)];
        if (slot.hash == 0) slot = ChildEntry{hash, n};
    }
    for (CatalogKind c : {kMessages, kResources}) {
        words_[c].reserve(nodes_.size());
        offsets_[c].reserve(nodes_.size() + 1);
        offsets_[c].push_back(0);
        for (const KivDBDialog* node : nodes_) {
            words_[c].emplace_back(*node, c == kResources);
            offsets_[c].push_back(offsets_[c].back() + words_[c].back().Count());
        }
    }
}

std::uint32_t CatalogTree::ChildHash(int parent, std::string_view name) {
    KivCatalogKeyHash hash;
    hash.Append(name);
    std::uint64_t h = (hash.Value() ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(parent)) << 32)) *
                      0x9e3779b97f4a7c15ull;
    return static_cast<std::uint32_t>(h >> 32) | 1u;
}

std::size_t CatalogTree::ChildSlot(int parent, std::string_view name, std::uint32_t hash) const {
    const std::size_t mask = children_.size() - 1;
    std::size_t at = hash & mask;
    while (children_[at].hash != 0 &&
           (children_[at].hash != hash || Parent(children_[at].node) != parent || Name(children_[at].node) != name))
        at = (at + 1) & mask;
    return at;
}

int CatalogTree::Child(int parent, std::string_view name) const {
    return children_[ChildSlot(parent, name, ChildHash(parent, name))].node;
}

CatalogTree::Resolved CatalogTree::Resolve(std::string_view key, CatalogKind c) const {
    Resolved resolved;
    int node = 0;
    std::size_t dot;
    while ((dot = key.find('.')) != std::string_view::npos) {
        std::string_view name = key.substr(0, dot);
        key.remove_prefix(dot + 1);
        const int child = Child(node, name);
        if (child < 0) {
            if (key.find('.') == std::string_view::npos) {
                resolved.vanished_parent = node;
                resolved.vanished_name = name;
                resolved.word_text = key;
            }
            return resolved;
        }
        node = child;
    }
    resolved.node = node;
    resolved.word_text = key;
    resolved.word = Words(node, c).Find(key);
    return resolved;
}

}  // namespace kivdb_tool
