// Synthetic data-entry dialogs of any size, for the benchmarks.
//
// A dialog of N widgets is the dialog window itself, F frames on a 4-column
// grid and N - 1 - F controls, 24 to a frame on a 6 x 4 grid (per row a
// label, an editor, a combo or a spinner, a check or a push button); the last
// frame may hold fewer. F is the smallest count whose frames hold the
// controls. Every name is unique and made of letters and digits only.
//
// The description is in the writer's canonical form (what the generator's
// save format writes for the tree it reads to), so a load followed by a save
// reproduces it byte for byte. The message catalog holds a title for every
// window and control (and a help text for the value controls), the resource
// catalog an icon for every push button.
#pragma once

#include <string>
#include <vector>

struct KivBenchDialog {
    std::string description;         // the .KivDlg text
    std::string messages;            // the .KivMsg text
    std::string resources;           // the .KivRsc text
    std::vector<std::string> names;  // every node name but the root's, in file order
    int widgets = 0;                 // nodes, the root included
    int frames = 0;
};

// The dialog of `widgets` nodes (at least 2: the root and one frame) whose
// root is called `name`.
KivBenchDialog MakeBenchDialog(const std::string& name, int widgets);

// Writes name.KivDlg, name.KivMsg and name.KivRsc into an existing
// directory; false when a file cannot be written.
bool WriteBenchDialog(const KivBenchDialog& dialog, const std::string& directory, const std::string& name);
