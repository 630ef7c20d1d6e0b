// How a tree printed one node a line (kivdb show, kivdb build) indents its
// lines: two blanks a level down to a bounded depth, so that no line grows
// with the depth of the tree and the whole text stays linear in its nodes.
#pragma once

#include <string>

// Levels indented by blanks alone. A deeper line keeps the indent of this
// level and starts with its depth: "(depth 65) ".
inline constexpr int kKivTreeIndentLevels = 64;

inline void KivAppendTreeIndent(std::string& line, int depth) {
    const int indented = depth < kKivTreeIndentLevels ? depth : kKivTreeIndentLevels;
    line.append(static_cast<std::size_t>(indented) * 2, ' ');
    if (depth > kKivTreeIndentLevels) line.append("(depth ").append(std::to_string(depth)).append(") ");
}
