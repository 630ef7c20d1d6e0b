// Where the blocks of a description text are: the reader hands out nodes,
// not positions, so the commands that point at a node's block in the file
// find it here. Scans with the reader's lexical rules.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kivdb_format {

struct Block {
    std::string class_name;
    std::string name;
    int line = 0;  // 1-based line of the class name
    bool has_father = false;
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
