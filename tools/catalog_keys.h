// The catalog keys the reader looks up for a node (the reader publishes its
// list per kind), and the ones a complete catalog must hold.
#pragma once

#include <string>
#include <string_view>

#include "model/dialog_node.h"

namespace kivdb_tool {

// Whether the reader looks the key word up for this node, in the message
// catalog or in the resource catalog. The column titles of a multi-column
// list are "ColumnTitle" followed by 1 to its column count.
bool ReadsMessage(const KivDBDialog& node, std::string_view word);
bool ReadsResource(const KivDBDialog& node, std::string_view word);

// The message key words a complete catalog holds for the node, in order:
// the title of every kind that shows one (those whose title the reader
// looks up), then the column titles of a multi-column list.
template <typename Visit>
void ForEachRequiredWord(const KivDBDialog& node, Visit visit);

// Implementation details of the template.
bool ReadsTitle(const KivDBDialog& node);
int ColumnTitleCount(const KivDBDialog& node);

template <typename Visit>
void ForEachRequiredWord(const KivDBDialog& node, Visit visit) {
    if (ReadsTitle(node)) visit(std::string("Title"));
    int columns = ColumnTitleCount(node);
    for (int i = 1; i <= columns; ++i) visit("ColumnTitle" + std::to_string(i));
}

}  // namespace kivdb_tool
