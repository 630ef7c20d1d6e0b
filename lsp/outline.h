// The blocks of a text with their places, kinds and family: what the
// position-based requests work from. Filled block by block while the
// checker reads (it is the checker's listener), so the checker's whole
// source map is never made: offsets alone, names read from the text, a few
// words a statement. It views the text it was made from, which must stay
// as it was while the outline is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "check/checker.h"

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
    int block = -1;      // index of the block
    int statement = -1;  // index into that block's statements
};

// One key statement: "KEYWORD = value ;".
struct Statement {
    std::string_view keyword;
    Span keyword_span;
    Span value;  // the value's first token up to where it ended (before the ";")
    Span whole;  // keyword up to the ";" included, or to where reading stopped
};

// One block: "ClassName NodeName { statements }".
struct Block {
    std::string_view class_name;
    std::string_view name;
    std::string_view father;  // the value of its FATHER statement, empty for a root
    Span block;  // class name up to the closing brace included
    Span class_span;
    Span name_span;
    bool complete = false;  // read up to its closing brace
    int statements = 0;
};

class Outline final : public KivDBCheckListener {
public:
    // Empties it for a reading of `text` (storage kept, pages given back
    // when it was large).
    void Start(std::string_view text);
    void Block(const KivDBBlockSpan& block) override;
    void Comment(const KivDBTextSpan& comment) override;
    void Build();  // after the reading: kinds, family, the name index

    int BlockCount() const { return static_cast<int>(blocks_.size()); }
    kivdb_lsp::Block BlockOf(int block) const;
    Statement StatementOf(int block, int statement) const;
    Statement StatementOf(const Place& place) const { return StatementOf(place.block, place.statement); }
    // The statement of that keyword that took effect last.
    std::optional<Statement> StatementNamed(int block, std::string_view keyword) const;
    // Whether the offset lies in a comment or just past its end.
    bool InComment(std::size_t offset) const;
    int Kind(int block) const { return blocks_[static_cast<std::size_t>(block)].kind; }
    // The block of the parent, -1 for a root or a FATHER that names no block.
    int Parent(int block) const { return blocks_[static_cast<std::size_t>(block)].parent; }
    // In the parent's order: file order, tool bars, status bars and menus last.
    std::span<const std::uint32_t> Children(int block) const;
    // The first block of that name, -1 for none.
    int Find(std::string_view name) const;
    // The catalog key prefix of a block: its ancestors below the root, then
    // itself, each followed by "."; empty for a root.
    std::string KeyPrefix(int block) const;

    Place At(std::size_t offset) const;

private:
    // Offsets fit 32 bits: the text is never past the input limit.
    struct Stored {
        std::uint32_t begin, end;  // the whole block
        std::uint32_t class_end;   // the class name starts the block
        std::uint32_t name_begin, name_end;
        std::uint32_t first_statement, statement_count;
        std::int32_t father = -1;  // its FATHER statement, of the block's
        std::int32_t parent = -1;
        std::int16_t kind = 0;
        bool complete = false;
    };
    struct StoredStatement {
        std::uint32_t keyword_begin, keyword_end, value_begin, value_end, end;
    };
    struct StoredSpan {
        std::uint32_t begin, end;
    };
    std::string_view text_;
    // In pieces, not in one array that doubles its room as it grows: a
    // large text's outline takes what it holds and no more.
    std::deque<Stored> blocks_;
    std::deque<StoredStatement> statements_;
    std::deque<StoredSpan> comments_;
    std::vector<std::uint32_t> by_name_;  // blocks by name, then by place
    std::vector<std::uint32_t> first_child_;  // per block, into children_; one more at the end
    std::vector<std::uint32_t> children_;
    std::string_view View(std::uint32_t begin, std::uint32_t end) const { return text_.substr(begin, end - begin); }
    std::string_view NameOf(std::uint32_t block) const;
};

}  // namespace kivdb_lsp
