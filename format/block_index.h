// Where the blocks of a description text are: the reader hands out nodes,
// not positions, so the commands that point at a node's block in the file
// find it here. Scans with the reader's lexical rules.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kivdb_format {

// Places are byte offsets into the text.
struct Statement {
    std::string keyword;
    std::size_t begin = 0;        // the keyword
    std::size_t value_begin = 0;  // after "=" and blanks; the value ends before the blanks ahead of ";"
    std::size_t value_end = 0;
    std::size_t end = 0;          // after the ";" (or where the statement stopped)
    bool has_equal = false;
};

struct Block {
    std::string class_name;
    std::string name;
    int line = 0;  // 1-based line of the class name
    bool has_father = false;
    std::size_t begin = 0;    // the class name
    std::size_t name_at = 0;  // the node name (empty when it is missing)
    std::size_t open = std::string::npos;  // the "{", npos when there is none
    std::size_t end = 0;      // after the "}" (or the end of the text)
    std::vector<Statement> statements;
};

struct BlockIndex {
    std::vector<Block> blocks;
    std::unordered_map<std::string, int> line_of;  // node name to its block's line (first block of that name)
    int comment_line = 0;   // 1-based line of the first comment, 0 when there is none
    bool complete = true;   // false when the text ends inside a block
    int end_line = 1;       // 1-based line of the end of the text
};

BlockIndex IndexBlocks(std::string_view text);

}  // namespace kivdb_format
