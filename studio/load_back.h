// The tree as the studio shows it held against the tree a load of its saved
// description gives: a save may report the document clean only when the
// two are the same.
//
// The one difference a save may settle is a grid larger than a load keeps:
// a load sizes a grid from its children's places, so the empty rows and
// columns past them (inserted, or left by a child removed) are not kept.
// They hold nothing and, without a stretch flag, give the dialog nothing,
// so the save drops them from the document too (`trims`). A stretch flag
// there would be lost, and anything else that differs means the file
// cannot keep an edit: both are refusals, in words.
#pragma once

#include <string>
#include <vector>

class KivDBDialog;

namespace kivdb_studio {

// A container's grid as a load gives it: its size and its stretch flags.
struct GridTrim {
    std::string container;
    int columns = 0, rows = 0;
    std::vector<int> column_flags, row_flags;
};

// Empty when `shown` would load back as `loaded` (catalog texts aside,
// which a load without catalogs lacks) once `trims` are made.
std::string DifferenceFromLoaded(const KivDBDialog& shown, const KivDBDialog& loaded, std::vector<GridTrim>& trims);

// Makes the trims on a tree of the same structure.
void MakeTrims(KivDBDialog& root, const std::vector<GridTrim>& trims);

}  // namespace kivdb_studio
