#include "format/block_index.h"

namespace kivdb_format {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsWordChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// One cursor over the text; only Skip counts lines.
struct Cursor {
    std::string_view text;
    std::size_t at = 0;
    int line = 1;
    int comment_line = 0;

    bool AtEnd() const { return at >= text.size() || text[at] == '\0'; }
    char Peek() const { return AtEnd() ? '\0' : text[at]; }
    // White space, comments and lone slashes; false at the end of the text.
    bool Skip() {
        while (!AtEnd()) {
            char c = text[at];
            if (IsSpace(c)) {
                if (c == '\n') ++line;
                ++at;
            } else if (c == '/') {
                ++at;
                if (Peek() == '/') {
                    if (comment_line == 0) comment_line = line;
                    while (!AtEnd() && text[at] != '\n') ++at;
                }
            } else {
                return true;
            }
        }
        return false;
    }
    std::string Word() {
        std::size_t start = at;
        while (!AtEnd() && IsWordChar(text[at])) ++at;
        return std::string(text.substr(start, at - start));
    }
    // Raw characters up to and including the closing character; lines counted.
    void SkipPast(char close, bool nests) {
        int depth = 1;
        while (!AtEnd()) {
            char c = text[at++];
            if (c == '\n') ++line;
            if (nests && c == '{') ++depth;
            if (c == close && --depth == 0) return;
        }
    }
};

}  // namespace

BlockIndex IndexBlocks(std::string_view text) {
    BlockIndex index;
    Cursor cursor{text};
    while (cursor.Skip()) {
        Block block;
        block.line = cursor.line;
        block.class_name = cursor.Word();
        if (!cursor.Skip()) break;
        block.name = cursor.Word();
        if (!cursor.Skip() || cursor.Peek() != '{') {
            index.complete = false;
            break;
        }
        ++cursor.at;
        bool closed = false;
        bool statement_start = true;
        while (cursor.Skip()) {
            char c = cursor.Peek();
            if (c == '}') {
                ++cursor.at;
                closed = true;
                break;
            }
            if (statement_start && IsWordChar(c)) {
                if (cursor.Word() == "FATHER") block.has_father = true;
                statement_start = false;
                continue;
            }
            ++cursor.at;
            if (c == '"') cursor.SkipPast('"', false);
            else if (c == '{') cursor.SkipPast('}', true);
            else if (c == ';') statement_start = true;
        }
        index.line_of.emplace(block.name, block.line);
        index.blocks.push_back(std::move(block));
        if (!closed) {
            index.complete = false;
            break;
        }
    }
    index.comment_line = cursor.comment_line;
    index.end_line = cursor.line;
    return index;
}

}  // namespace kivdb_format
