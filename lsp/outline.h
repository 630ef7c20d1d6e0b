// The blocks of a text with their places (the reader's source map), their
// kinds and their family: what the position-based requests work from.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "reader/source_map.h"

namespace kivdb_lsp {

// A byte range of the text.
struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
};

inline Span SpanOf(const KivDBTextSpan& span) { return {span.begin.offset, span.end.offset}; }

// What lies at an offset of the text.
enum class Role { Outside, ClassName, NodeName, Keyword, Value, Body };

struct Place {
    Role role = Role::Outside;
    int block = -1;      // index into Outline::Blocks()
    int statement = -1;  // index into that block's statements
};

// The blocks' nodes are not kept: a block's `node` must not be followed.
class Outline {
public:
    Outline() = default;
    void Build();  // after the map was filled

    KivDBSourceMap& Map() { return map_; }
    const std::vector<KivDBBlockSpan>& Blocks() const { return map_.Blocks(); }
    const std::vector<KivDBTextSpan>& Comments() const { return map_.Comments(); }
    const KivDBBlockSpan& BlockOf(int block) const { return Blocks()[static_cast<std::size_t>(block)]; }
    const KivDBStatementSpan& StatementOf(const Place& place) const {
        return BlockOf(place.block).statements[static_cast<std::size_t>(place.statement)];
    }
    int Kind(int block) const { return kinds_[static_cast<std::size_t>(block)]; }
    // The block of the parent, -1 for a root or a FATHER that names no block.
    int Parent(int block) const { return parents_[static_cast<std::size_t>(block)]; }
    // In the parent's order: file order, tool bars, status bars and menus last.
    const std::vector<int>& Children(int block) const { return children_[static_cast<std::size_t>(block)]; }
    // The first block of that name, -1 for none.
    int Find(std::string_view name) const;
    int IndexOf(const KivDBBlockSpan* block) const;
    // The catalog key prefix of a block: its ancestors below the root, then
    // itself, each followed by "."; empty for a root.
    std::string KeyPrefix(int block) const;

    Place At(std::size_t offset) const;

private:
    KivDBSourceMap map_;
    std::vector<int> kinds_;
    std::vector<int> parents_;
    std::vector<std::vector<int>> children_;
};

}  // namespace kivdb_lsp
