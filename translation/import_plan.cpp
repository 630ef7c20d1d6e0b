#include "translation/import_plan.h"

#include <map>

namespace kivdb_translation {

namespace {

// A text in a message, on one line.
std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) quoted += c == '\n' ? std::string("\\n") : std::string(1, c);
    return quoted + "\"";
}

}  // namespace

void PlanImport(const TranslationFile& current, const TranslationFile& imported,
                const std::function<bool(std::string_view)>& looked_up, std::vector<CatalogChange>& changes,
                std::vector<TranslationProblem>& problems) {
    if (!imported.language.empty() && !current.language.empty() && imported.language != current.language)
        problems.push_back({0, "the file is for the language \"" + imported.language +
                                                                "\", the catalogs for \"" + current.language + "\""});
    std::map<std::string_view, const TranslationUnit*> now;
    for (const TranslationUnit& unit : current.units) now.emplace(unit.key, &unit);
    std::map<std::string_view, int> seen;
    for (const TranslationUnit& unit : imported.units) {
        const auto [first, fresh] = seen.emplace(unit.key, unit.line);
        if (!fresh) {
            problems.push_back({unit.line, "\"" + unit.key + "\" comes twice: first at line " +
                                               std::to_string(first->second)});
            continue;
        }
        const auto found = now.find(unit.key);
        if (found == now.end()) {
            problems.push_back({unit.line, looked_up(unit.key)
                                               ? "\"" + unit.key + "\" translates a text the source no longer has"
                                               : "unknown key \"" + unit.key + "\": the dialog has no such text"});
            continue;
        }
        const TranslationUnit& was = *found->second;
        if (unit.source != was.source) {
            problems.push_back({unit.line, "the source text of \"" + unit.key + "\" has changed since the export: " +
                                               Quoted(unit.source) + " in the file, " + Quoted(was.source) +
                                               " now; export again and translate the new text"});
            continue;
        }
        if (unit.translation.empty() || (unit.translation == was.translation && unit.fuzzy == was.fuzzy)) continue;
        changes.push_back({unit.key, unit.translation, unit.fuzzy, unit.source, unit.line});
    }
}

}  // namespace kivdb_translation
