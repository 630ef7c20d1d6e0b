/*
 * Holds one JSON text per node in pre-order, with a map from node pointer to row, and joins the
 * stored texts when asked for output. Each row carries the version that last changed its text, and
 * one more version marks the last walk of the order. The parent's index stays out of the text and
 * is added on output, so a shifted index costs no new text.
 */
#include "studio/node_texts.h"

#include <nlohmann/json.hpp>

#include "model/dialog_node.h"
#include "studio/tree_json.h"

namespace kivdb_studio {

namespace {

// Compact output puts the opening brace first, as Append needs; invalid UTF-8 is replaced instead
// of throwing.
std::string TextOf(const KivDBDialog& node) {
    return NodeJson(node).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void NodeTexts::Build(const KivDBDialog& root, long version) {
    rows_.clear();
    index_.clear();
    built_ = true;
    Walk(root, version);
}

void NodeTexts::Walk(const KivDBDialog& root, long version) {
    // The same walk as TreeJson's, so that the indices agree with a whole list.
    std::vector<Row> rows;
    rows.reserve(rows_.size() + 1);
    struct Item { const KivDBDialog* node; int parent; };
    std::vector<Item> stack{{&root, -1}};
    while (!stack.empty()) {
        Item item = stack.back();
        stack.pop_back();
        const int index = static_cast<int>(rows.size());
        auto old = index_.find(item.node);
        // A known node keeps its text and its version; only its parent's index is set again, as
        // rows may have shifted.
        if (old != index_.end()) rows.push_back(std::move(rows_[old->second]));
        else rows.push_back({item.node, TextOf(*item.node), 0, version});
        rows.back().parent = item.parent;
        // Pushed last to first, so that the first child is popped next and the order is pre-order.
        for (int i = item.node->GetChildCount(); i >= 1; --i)
            if (const KivDBDialog* child = item.node->GetChild(i)) stack.push_back({child, index});
    }
    rows_ = std::move(rows);
    index_.clear();
    index_.reserve(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i) index_.emplace(rows_[i].node, i);
    order_changed_ = version;
}

void NodeTexts::Refresh(const KivDBDialog& root, const std::vector<const KivDBDialog*>& touched, bool structure,
                        long version) {
    if (!built_) return;
    if (structure) Walk(root, version);
    for (const KivDBDialog* node : touched) {
        auto at = index_.find(node);
        if (at == index_.end()) continue;
        Row& row = rows_[at->second];
        std::string text = TextOf(*node);
        // An unchanged text keeps its old version, so ChangedSince does not send it.
        if (text == row.text) continue;
        row.text = std::move(text);
        row.changed = version;
    }
}

void NodeTexts::Append(std::string& out, const Row& row) const {
    // The parent's index first, then the rest of the node's object.
    out += "{\"parent\":";
    out += std::to_string(row.parent);
    // A text of "{}" needs no comma; otherwise parent 0 and {"a":1} give {"parent":0,"a":1}.
    if (row.text.size() > 2) out += ',';
    out.append(row.text, 1, std::string::npos);
}

std::string NodeTexts::All() const {
    std::size_t size = 2;
    for (const Row& row : rows_) size += row.text.size() + 24;
    std::string out = "[";
    out.reserve(size);
    for (const Row& row : rows_) {
        if (out.size() > 1) out += ',';
        Append(out, row);
    }
    out += ']';
    return out;
}

std::optional<std::string> NodeTexts::ChangedSince(long since) const {
    // With the order last walked at version 5, `since` 4 gives none, while 5 gives a list, "[]" if
    // nothing changed later.
    if (!built_ || order_changed_ > since) return std::nullopt;
    std::string out = "[";
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].changed <= since) continue;
        if (out.size() > 1) out += ',';
        out += '[';
        out += std::to_string(i);
        out += ',';
        Append(out, rows_[i]);
        out += ']';
    }
    out += ']';
    return out;
}

}  // namespace kivdb_studio
