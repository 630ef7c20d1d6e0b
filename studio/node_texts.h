// The page's flat tree of one language (tree_json.h) kept between edits as
// JSON text, node by node: an edit makes again only the texts of the nodes
// it touched, so that answering the page costs in proportion to the edit,
// and the page can be sent only the nodes that changed since the version
// it shows.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class KivDBDialog;

namespace kivdb_studio {

class NodeTexts {
public:
    // Forgets everything: the next use makes every text anew.
    void Clear() { built_ = false; }
    bool Built() const { return built_; }
    // Every node's text made from the tree below `root`, as of `version`.
    void Build(const KivDBDialog& root, long version);
    // After an edit of that version: the texts of the `touched` nodes made
    // again. `structure` when nodes were added, removed or moved among
    // their siblings: the order is walked again, new nodes get their texts
    // and the nodes gone are dropped. A touched node no longer in the tree
    // is never looked at, so it may be one that no longer exists.
    void Refresh(const KivDBDialog& root, const std::vector<const KivDBDialog*>& touched, bool structure, long version);
    // The whole list, as TreeJson gives it: [{node}, ...].
    std::string All() const;
    // The nodes whose text changed after version `since`, as
    // [[index, {node}], ...]; none when the list's order changed since
    // then (the page needs the whole list).
    std::optional<std::string> ChangedSince(long since) const;

private:
    struct Row {
        const KivDBDialog* node = nullptr;
        std::string text;   // the node's JSON object, less its parent's index
        int parent = -1;
        long changed = 0;   // the version that last changed the text
    };
    void Walk(const KivDBDialog& root, long version);
    void Append(std::string& out, const Row& row) const;

    bool built_ = false;
    long order_changed_ = 0;
    std::vector<Row> rows_;  // in pre-order, as the page numbers the nodes
    std::unordered_map<const KivDBDialog*, std::size_t> index_;  // a node's row
};

}  // namespace kivdb_studio
