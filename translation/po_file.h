// Translators' files in gettext's PO format, read and written by gettext's
// own library: one message per unit, the catalog key as its context
// (msgctxt), the node as an extracted comment ("#."), the description's
// line as a reference ("#:"), review state as the fuzzy flag with the
// previous source ("#|").
#pragma once

#include <string>
#include <vector>

#include "translation/translation_unit.h"

namespace kivdb_translation {

// The PO text of a file; false with the reason when it cannot be formed.
bool WritePo(const TranslationFile& file, std::string& text, std::string& error);

// Reads the PO file at `path`: false with its problems, at their lines,
// when it is broken or holds what no catalog can (plural forms, a message
// without a context, a charset other than UTF-8).
bool ReadPo(const std::string& path, TranslationFile& file, std::vector<TranslationProblem>& problems);

}  // namespace kivdb_translation
