// The blocks of a text with their places, their kinds and their family:
// what the position-based requests work from. Made from the block index of
// the canonical form, so it also describes a text that does not load.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "format/block_index.h"
#include "lsp/analysis.h"

namespace kivdb_lsp {

// What lies at an offset of the text.
enum class Role { Outside, ClassName, NodeName, Keyword, Value, Body };

struct Place {
    Role role = Role::Outside;
    int block = -1;      // index into Outline::Blocks()
    int statement = -1;  // index into that block's statements
};

class Outline {
public:
    Outline() = default;
    explicit Outline(std::string_view text);

    const std::vector<kivdb_format::Block>& Blocks() const { return index_.blocks; }
    const kivdb_format::Block& BlockOf(int block) const { return index_.blocks[static_cast<std::size_t>(block)]; }
    int Kind(int block) const { return kinds_[static_cast<std::size_t>(block)]; }
    // The block of the parent, -1 for a root or a FATHER that names no block.
    int Parent(int block) const { return parents_[static_cast<std::size_t>(block)]; }
    const std::vector<int>& Children(int block) const { return children_[static_cast<std::size_t>(block)]; }
    // The first block of that name, -1 for none.
    int Find(std::string_view name) const;
    // The last FATHER statement of a block, -1 for none.
    int FatherStatement(int block) const;
    // The catalog key prefix of a block: its ancestors below the root, then
    // itself, each followed by "."; empty for a root.
    std::string KeyPrefix(int block) const;

    Place At(std::size_t offset) const;

    Span NameSpan(int block) const;
    Span ValueSpan(int block, int statement) const;
    std::string_view Value(std::string_view text, int block, int statement) const;

private:
    kivdb_format::BlockIndex index_;
    std::vector<int> kinds_;
    std::vector<int> parents_;
    std::vector<std::vector<int>> children_;
    std::unordered_map<std::string_view, int> by_name_;
};

// The kind code of a type keyword the reader takes, 0 for none.
int KindOfClass(std::string_view class_name);

}  // namespace kivdb_lsp
