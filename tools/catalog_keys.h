// The catalog keys the reader looks up for a node (the reader publishes its
// list per kind), and the ones a complete catalog must hold.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/dialog_node.h"

namespace kivdb_tool {

// The reader's key words of one kind in one catalog, in its order.
struct KindKeyWords {
    std::vector<std::string_view> words;
    int Count() const { return static_cast<int>(words.size()); }
    int title = -1;              // the number of "Title", -1 for none
    bool column_titles = false;  // a message catalog that also holds the column titles
};

// The key words the reader looks up for a node in one catalog, numbered
// from 0: the reader's list for the node's kind, in its order, then in the
// message catalog of a multi-column list "ColumnTitle1" to its column count.
class NodeKeyWords {
public:
    NodeKeyWords() = default;
    NodeKeyWords(const KivDBDialog& node, bool resource);

    int Count() const { return listed_->Count() + columns_; }
    std::string Word(int id) const;
    // The number of a word, or -1 when the reader never looks it up.
    int Find(std::string_view word) const;
    // Titles and column titles: every catalog of a dialog holds them.
    bool Required(int id) const;

private:
    static const KindKeyWords kNone;
    // Read from the reader's list once per kind and catalog, not per node.
    const KindKeyWords* listed_ = &kNone;
    int columns_ = 0;
};

// The most of a key that one finding shows. A key holds its node's whole
// path, so a deep node's runs long: past this it is shown by its start and
// its end around "[... N bytes ...]", and no finding grows with the depth
// of the tree.
inline constexpr std::size_t kShownKeyBytes = 200;

// The key `start` followed by `end` (a node's key prefix and a key word,
// or a whole key and nothing) as a finding shows it.
std::string ShownKey(std::string_view start, std::string_view end = {});

}  // namespace kivdb_tool
