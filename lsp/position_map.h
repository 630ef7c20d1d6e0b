// Protocol positions of one document: a line and a character counted in the
// code units the client and the server agreed on (UTF-16 unless told
// otherwise). Lines end at "\n", "\r\n" or a lone "\r". Bytes that are not
// UTF-8 count as one unit each, as the replacement character they show as.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace kivdb_lsp {

enum class PositionEncoding { Utf8, Utf16, Utf32 };

struct Position {
    int line = 0;
    int character = 0;
    bool operator==(const Position&) const = default;
};

class PositionMap {
public:
    PositionMap() : starts_{0} {}
    explicit PositionMap(std::string_view text) { Reset(text); }
    void Reset(std::string_view text);

    // The byte offset of a position. A line past the end gives the end of the
    // text, a character past the end of its line the end of that line, a
    // character inside a character's units the start of that character.
    std::size_t Offset(Position position, PositionEncoding encoding) const;
    // The position of a byte offset (clamped to the text).
    Position At(std::size_t offset, PositionEncoding encoding) const;

    int LineCount() const { return static_cast<int>(starts_.size()); }
    std::size_t LineStart(int line) const { return starts_[static_cast<std::size_t>(line)]; }
    // The end of a line's content, before its line break.
    std::size_t LineEnd(int line) const;

private:
    std::string_view text_;
    std::vector<std::size_t> starts_;
};

// The length of the UTF-8 sequence at `at` (1 for a byte that starts none)
// and its code point's size in units of the encoding.
std::size_t SequenceAt(std::string_view text, std::size_t at, PositionEncoding encoding, int& units);

}  // namespace kivdb_lsp
