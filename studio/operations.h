// The edits the studio applies, one table of operations. Each goes through
// the library: the model's AddChild and RemoveChild under CanHaveSuchAChild,
// the layout grid's insertions, Clean and the container's SetLayoutFromGrid,
// and the property setters. Each is checked first and changes nothing when
// refused; when applied it leaves the steps that take it back.
//
// A document keeps one tree per catalog language, all of the same
// structure: an edit of the structure or of a description setting is made
// on every tree, a catalog text only on the tree of its language.
//
// Operations (JSON objects, "op" naming one):
//   add     parent, kind, name [, row, column, column_span, row_span]
//   remove  node
//   rename  node, name
//   set     node, key, value         (keys: properties.h)
//   insert_columns / insert_rows  container, at, count
//   clean   container
//   place   node, row, column [, column_span, row_span]   (cells must be free)
//   adopt   node, parent [, row, column, column_span, row_span]   (an orphan
//           put under a container; without a place it keeps its own, which
//           must be free)
//
// `remove` deletes an orphan too.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

class KivDBDialog;

namespace kivdb_studio {

struct TreeSet {
    std::vector<KivDBDialog*> roots;  // one per language, the first the description's own
    std::size_t language = 0;         // the trees whose texts an edit changes
    // Orphaned blocks (orphans.h), one holder per language beside its tree,
    // or none: the holder's children are the orphans, each with the blocks
    // beneath it. The holder is no node of a dialog.
    std::vector<KivDBDialog*> orphans;
};

using UndoStep = std::function<void()>;

// Runs the undo steps after `mark`, last first, and drops them.
void RunBackwards(std::vector<UndoStep>& undo, std::size_t mark = 0);

// Applies one operation; on success appends its undo steps (to be run last
// first) and gives the empty text, else gives why it was refused.
std::string ApplyOperation(TreeSet& trees, const nlohmann::json& operation, std::vector<UndoStep>& undo);

// What an operation changes besides the nodes it adds or removes: the node
// its `field` names, that node's parent (its grid, its children) or its
// children (their places).
struct OperationReach {
    const char* field;
    bool parent;
    bool children;
    bool structure;  // adds or removes nodes
};

// The reach of the operation of that name; null for a name that is none.
const OperationReach* ReachOf(std::string_view op);

// Whether `add` can make a node of that kind (black boxes are written but
// not read back, so the studio makes none).
bool CanBeAdded(int kind);

// The node of that name in the tree, or null.
KivDBDialog* FindNode(KivDBDialog* root, const std::string& name);

// A container's grid as the layout grid sees it: at least the container's
// grid size, grown to hold every placed child.
void GridExtent(const KivDBDialog& container, int& columns, int& rows);

}  // namespace kivdb_studio
