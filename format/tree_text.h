// The tree as text, one node a line: what `kivdb show` prints, and what the
// check of a rewritten description compares.
#pragma once

#include <functional>
#include <string>

#include "model/dialog_node.h"

namespace kivdb_format {

// One line per node, children indented by two blanks: class, name, grid
// placement, style names, sizes and every setting that differs from a new
// node's; with texts, the catalog texts and icon names. `as_written` shows
// the grid-layout bit that the writer adds to documents, dialogs and frames.
// Levels deeper than host/tree_indent.h's bound keep its indent and start
// with their depth, so that the text is linear in the nodes at any depth.
std::string TreeText(const KivDBDialog& root, bool with_texts, bool as_written = false);
// The same lines given one at a time, each with its indent and line feed,
// so that the text of a large tree is never held whole.
void ForEachTreeLine(const KivDBDialog& root, bool with_texts, const std::function<void(const std::string&)>& take,
                     bool as_written = false);

// The first node, in pre-order, whose line (as written, without texts) or
// children differ between the two trees; null when they are the same.
const KivDBDialog* FirstDifference(const KivDBDialog& a, const KivDBDialog& b);

}  // namespace kivdb_format
