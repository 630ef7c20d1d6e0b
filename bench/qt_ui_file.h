// The benchmark dialogs as Qt Designer would save them: a .ui file of the
// same widgets, grids, texts and help texts, labels with their buddies where
// the field they name stands beside them.
#pragma once

#include <string>

namespace kivdb_bench {

struct SizedDialog;

// The .ui text of the dialog (loaded with its catalogs); empty when the
// description does not load.
std::string MakeUiFile(const SizedDialog& dialog);

}  // namespace kivdb_bench
