// What a translator's file holds, in the terms both of its formats share
// (gettext PO and XLIFF): one unit per catalog key, in the dialog's order.
#pragma once

#include <string>
#include <vector>

namespace kivdb_translation {

struct TranslationUnit {
    std::string key;          // the catalog key: the unit's context (msgctxt, the XLIFF id)
    std::string source;       // the source language's text
    std::string translation;  // the language's text; empty: untranslated
    bool fuzzy = false;       // to review
    std::string previous_source;  // with fuzzy: the source it was translated from, where known and different
    std::string note;         // for the translator: where the text sits ("KivDlgPushButton Save: Title")
    std::string file;         // the description, and the line of the node's block
    int file_line = 0;
    int line = 0;             // in a file read: the 1-based line of the unit
};

struct TranslationFile {
    std::string project;   // the description's name
    std::string language;  // the language's code, its catalog folder's name; empty for a template
    std::vector<TranslationUnit> units;
};

// A problem of a file read or imported, at its 1-based line (0: the file).
struct TranslationProblem {
    int line = 0;
    std::string words;
};

// The source language as the XLIFF file names it; the catalogs name none.
inline constexpr const char* kSourceLanguage = "en";

}  // namespace kivdb_translation
