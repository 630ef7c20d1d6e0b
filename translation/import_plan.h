// What importing a translator's file changes in a language's catalog, and
// what keeps it from being imported: a file is taken whole or not at all.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "translation/translation_unit.h"

namespace kivdb_translation {

// A catalog entry to write: its text and review state, and the source
// text it was translated for.
struct CatalogChange {
    std::string key;
    std::string translation;
    bool fuzzy = false;
    std::string source;
    int line = 0;  // of its unit in the file
};

// Compares the units a file brings with those an export gives now
// (`current`, in the catalogs' order). A unit whose key the reader never
// looks up, that translates a text the source no longer has (`looked_up`
// tells those keys apart), whose source text has changed since its export,
// or that comes twice, is a problem; so is a file for another language. A
// unit whose translation or review state differs is a change; an empty
// translation leaves the catalog's as it is.
void PlanImport(const TranslationFile& current, const TranslationFile& imported,
                const std::function<bool(std::string_view)>& looked_up, std::vector<CatalogChange>& changes,
                std::vector<TranslationProblem>& problems);

}  // namespace kivdb_translation
