// The benchmark dialogs as Qt Designer would save them: a .ui file of the
// same widgets, grids (cells, spans, alignments, stretching columns), texts
// and help texts, the values the description sets (lengths, widths, ranges,
// steps, decimals), labels with their buddies where the field they name
// stands beside them.
#pragma once

#include <string>

namespace kivdb_bench {

struct SizedDialog;

// The .ui text of the dialog (loaded with its catalogs); empty when the
// description does not load.
std::string MakeUiFile(const SizedDialog& dialog);

}  // namespace kivdb_bench
