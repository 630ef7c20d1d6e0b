// A language's catalog with imported translations written into it: every
// other byte stays, each entry keeps its line, its indentation and its
// comments, and new lines take the file's line ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "translation/import_plan.h"

namespace kivdb_translation {

// The marker a translation to review gets when the file marks it so.
inline constexpr std::string_view kReviewMarked = "marked in a translator's file";

// Writes each change into the entry the catalogs read for its key (the
// last of that key), or adds the entry at the end. A text to review gets a
// fuzzy marker, a reviewed one loses it and has its source note, if any,
// brought up to its source text. False with the problems when a text
// cannot be written as a catalog value.
bool RewriteCatalog(std::string_view text, const std::vector<CatalogChange>& changes, std::string& out,
                    std::vector<TranslationProblem>& problems);

}  // namespace kivdb_translation
