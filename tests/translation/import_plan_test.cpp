#include "translation/import_plan.h"

#include <gtest/gtest.h>

namespace kivdb_translation {
namespace {

TranslationUnit Unit(std::string key, std::string source, std::string translation, bool fuzzy = false, int line = 0) {
    TranslationUnit unit;
    unit.key = std::move(key);
    unit.source = std::move(source);
    unit.translation = std::move(translation);
    unit.fuzzy = fuzzy;
    unit.line = line;
    return unit;
}

const TranslationFile kNow{"Form", "fr", {Unit("Title", "Form", "Formulaire"), Unit("Save.Title", "&Save", "")}};
bool LookedUp(std::string_view key) { return key == "BCancel"; }

struct Row {
    const char* name;
    TranslationFile file;
    std::vector<std::string> changed;   // keys
    std::vector<std::string> problems;  // "LINE: words"
};

const Row kRows[] = {
    {"nothing new", {"", "fr", {Unit("Title", "Form", "Formulaire", false, 3), Unit("Save.Title", "&Save", "", false, 7)}}, {}, {}},
    {"a translation and a review state", {"", "", {Unit("Save.Title", "&Save", "&Enregistrer", false, 2), Unit("Title", "Form", "Formulaire", true, 5)}},
     {"Save.Title", "Title"}, {}},
    {"an empty translation keeps the catalog's", {"", "", {Unit("Title", "Form", "", false, 3)}}, {}, {}},
    {"every problem at its line",
     {"", "fr",
      {Unit("Gone.Title", "Gone", "Parti", false, 2), Unit("BCancel", "Cancel", "Annuler", false, 6),
       Unit("Title", "A form", "Un formulaire", false, 9), Unit("Save.Title", "&Save", "&E", false, 12),
       Unit("Save.Title", "&Save", "&F", false, 15)}},
     {"Save.Title"},
     {"2: unknown key \"Gone.Title\": the dialog has no such text",
      "6: \"BCancel\" translates a text the source no longer has",
      "9: the source text of \"Title\" has changed since the export: \"A form\" in the file, \"Form\" now; export "
      "again and translate the new text",
      "15: \"Save.Title\" comes twice: first at line 12"}},
    {"another language", {"", "de", {Unit("Title", "Form", "Formular", false, 4)}}, {"Title"},
     {"0: the file is for the language \"de\", the catalogs for \"fr\""}},
};

TEST(ImportPlan, ChangesAndProblems) {
    for (const Row& row : kRows) {
        std::vector<CatalogChange> changes;
        std::vector<TranslationProblem> problems;
        PlanImport(kNow, row.file, LookedUp, changes, problems);
        std::vector<std::string> changed, found;
        for (const CatalogChange& c : changes) changed.push_back(c.key);
        for (const TranslationProblem& p : problems) found.push_back(std::to_string(p.line) + ": " + p.words);
        EXPECT_EQ(changed, row.changed) << row.name;
        EXPECT_EQ(found, row.problems) << row.name;
    }
}

}  // namespace
}  // namespace kivdb_translation
