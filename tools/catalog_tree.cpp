#include "tools/catalog_tree.h"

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
    children_.reserve(nodes_.size());
    for (int n = 1; n < NodeCount(); ++n) children_.emplace(ChildKey{Parent(n), Name(n)}, n);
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

int CatalogTree::Child(int parent, std::string_view name) const {
    auto found = children_.find(ChildKey{parent, name});
    return found == children_.end() ? -1 : found->second;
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
