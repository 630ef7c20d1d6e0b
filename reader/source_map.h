// Where the blocks and statements of a description text lie, for tools that
// point at the text: checkers, editors, formatters.
//
// A parser fills a map only when it has been given one (SetSourceMap), so a
// plain load records nothing. The map is the caller's and outlives the
// parser; each load empties it first.
//
// Places:
// - lines are 1-based;
// - columns are 1-based and count bytes from the start of the line (a tab
//   is one column, a UTF-8 character as many columns as it has bytes); a
//   UTF-8 byte order mark at the start of the text is not counted;
// - offsets are 0-based byte offsets into the text as the reader got it;
// - a span runs from its first byte to just past its last byte.
//
// Names (class names, node names, FATHER values, keywords) are views into
// the map's own copy of them once the load is over: they stay valid as long
// as the map, whatever becomes of the text. A block's statements are a view
// as well, into storage of the map. (While the text is being read, for a
// listener of the parser, the names still view the text.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "reader/first_index.h"

class KivDBDialog;

struct KivDBTextPlace {
    int line = 0;    // 1-based
    int column = 0;  // 1-based, in bytes
    std::size_t offset = 0;
};

struct KivDBTextSpan {
    KivDBTextPlace begin;
    KivDBTextPlace end;  // just past the last byte
    bool Contains(std::size_t offset) const { return offset >= begin.offset && offset < end.offset; }
};

// One key statement: "KEYWORD = value ;".
struct KivDBStatementSpan {
    std::string_view keyword;
    KivDBTextSpan keyword_span;
    KivDBTextSpan value;  // the value's first token up to where it ended (before the ";")
    KivDBTextSpan whole;  // keyword up to the ";" included, or to where reading stopped
};

// One block: "ClassName NodeName { statements }".
struct KivDBBlockSpan {
    // The node read from this block while it is part of the tree handed out;
    // null for a block outside that tree and after a failed load.
    KivDBDialog* node = nullptr;
    std::string_view class_name;
    std::string_view name;
    std::string_view father;  // value of its FATHER statement, empty for a root
    KivDBTextSpan block;  // class name up to the closing brace included
    KivDBTextSpan class_span;
    KivDBTextSpan name_span;
    std::span<const KivDBStatementSpan> statements;  // in text order
    bool complete = false;  // read up to its closing brace
    // The statement of that keyword that took effect last, or null.
    const KivDBStatementSpan* Statement(std::string_view keyword) const;
};

class KivDBSourceMap {
public:
    KivDBSourceMap() = default;
    KivDBSourceMap(const KivDBSourceMap& other);
    KivDBSourceMap& operator=(const KivDBSourceMap& other);
    KivDBSourceMap(KivDBSourceMap&&) noexcept = default;
    KivDBSourceMap& operator=(KivDBSourceMap&&) noexcept = default;

    // Blocks in text order, the failed block of a failed load last.
    const std::vector<KivDBBlockSpan>& Blocks() const { return blocks_; }
    // Comments ("//" up to the end of the line), in text order.
    const std::vector<KivDBTextSpan>& Comments() const { return comments_; }

    // The block a node was read from, or null.
    const KivDBBlockSpan* BlockOf(const KivDBDialog* node) const;
    // The first block of that node name, or null.
    const KivDBBlockSpan* BlockNamed(std::string_view name) const;
    // The block whose span holds the place, or null.
    const KivDBBlockSpan* BlockAt(int line, int column) const;
    // The node of the block at the place (null outside a block or when the
    // block's node is in no tree).
    KivDBDialog* NodeAt(int line, int column) const;
    // The statement whose span holds the place, or null.
    const KivDBStatementSpan* StatementAt(int line, int column) const;

    // Conversions between offsets and places of the text last mapped.
    KivDBTextPlace PlaceOf(std::size_t offset) const;
    std::size_t OffsetOf(int line, int column) const;
    // Number of lines of the text (a last line without a line feed counts).
    int LineCount() const { return static_cast<int>(line_starts_.size()); }

    // Empties the map. Its storage stays for the next load into it: a map
    // filled again for every version of a large text then writes into pages
    // it has, instead of fresh ones from the system each time.
    void Clear();

private:
    friend struct KivDBSourceMapWriter;
    void Reindex();
    // Files the blocks in the indexes by node and by name, in order, each
    // after `visit(n, ahead)`: `ahead` is the block the step asks ahead for.
    template <typename Visit>
    void IndexBlocks(Visit visit);
    std::vector<KivDBBlockSpan> blocks_;
    // The statements of every block, in text order, in runs that never
    // move once made, so that blocks view them while more are written.
    std::vector<std::vector<KivDBStatementSpan>> statement_runs_;
    std::vector<std::vector<KivDBStatementSpan>> spare_runs_;  // emptied runs, kept for the next load
    std::vector<KivDBTextSpan> comments_;
    std::vector<std::size_t> line_starts_;  // offset of each line's first column
    std::size_t text_length_ = 0;
    std::unique_ptr<char[]> names_;  // what the names view
    std::size_t names_size_ = 0;
    std::size_t names_room_ = 0;  // the bytes names_ holds
    std::size_t names_bound_ = 0;  // at least the bytes of the names read so far
    KivDBFirstIndex by_node_;
    KivDBFirstIndex by_name_;
};
