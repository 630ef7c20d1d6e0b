// Translators' files in XLIFF 1.2, read and written with pugixml: one
// trans-unit per unit, the catalog key as its id, the node as a developer
// note, the description's line as a location context group. A translated
// unit is approved with state "translated"; one to review has state
// "needs-review-translation" and is not approved; an untranslated one has
// no target.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "translation/translation_unit.h"

namespace kivdb_translation {

std::string WriteXliff(const TranslationFile& file);

// Reads an XLIFF 1.2 text: false with its problems, at their lines, when
// it is not well-formed XLIFF 1.2 or holds what no catalog can (inline
// markup in a text, a unit without an id).
bool ReadXliff(std::string_view text, TranslationFile& file, std::vector<TranslationProblem>& problems);

}  // namespace kivdb_translation
