// The catalog keys the reader looks up for a node (the reader publishes its
// list per kind), and the ones a complete catalog must hold.
#pragma once

#include <string>
#include <string_view>

#include "model/dialog_node.h"

namespace kivdb_tool {

// The key words the reader looks up for a node in one catalog, numbered
// from 0: the reader's list for the node's kind, in its order, then in the
// message catalog of a multi-column list "ColumnTitle1" to its column count.
class NodeKeyWords {
public:
    NodeKeyWords() = default;
    NodeKeyWords(const KivDBDialog& node, bool resource);

    int Count() const { return listed_ + columns_; }
    std::string Word(int id) const;
    // The number of a word, or -1 when the reader never looks it up.
    int Find(std::string_view word) const;
    // Titles and column titles: every catalog of a dialog holds them.
    bool Required(int id) const;

private:
    // The word of the i-th key of the kind's list that is in this catalog.
    const char* Listed(int i) const;

    int kind_ = 0;
    bool resource_ = false;
    int listed_ = 0;
    int columns_ = 0;
};

}  // namespace kivdb_tool
