#include "translation/catalog_rewrite.h"

#include <algorithm>
#include <map>

#include "host/catalog_text.h"
#include "translation/catalog_notes.h"

namespace kivdb_translation {

namespace {

// A text as a value: line feeds as "\n", nothing else escaped. False when
// the catalogs would read it back otherwise: a backslash before an "n".
bool EncodedValue(std::string_view text, std::string& raw) {
    raw.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') return false;
        if (text[i] == '\n') raw += "\\n";
        else raw += text[i];
    }
    return true;
}

struct Splice {
    std::size_t begin, end;
    std::string with;
};

}  // namespace

bool RewriteCatalog(std::string_view text, const std::vector<CatalogChange>& changes, std::string& out,
                    std::vector<TranslationProblem>& problems) {
    struct Read {
        std::string_view value;
        std::size_t line_begin;
        std::size_t floor;  // where the entry before it ends
    };
    std::map<std::string_view, Read> read;  // the last entry of each key, as the catalogs read it
    std::vector<std::size_t> line_begins{0};
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') line_begins.push_back(i + 1);
    std::size_t floor = 0;
    KivScanCatalogText(
        text,
        [&](const KivCatalogEntry& e) {
            read[e.key] = {e.value, line_begins[static_cast<std::size_t>(e.first_line)], floor};
            const std::size_t next = static_cast<std::size_t>(e.last_line) + 1;
            floor = next < line_begins.size() ? line_begins[next] : text.size();
        },
        [](int) {});
    const std::size_t first_feed = text.find('\n');
    const std::string eol = first_feed != std::string_view::npos && first_feed > 0 && text[first_feed - 1] == '\r'
                                ? "\r\n"
                                : "\n";
    const std::string marker = std::string(kiv_catalog_text::kFuzzyMarker).append(kReviewMarked);
    std::vector<Splice> splices;
    std::string appended;
    const std::size_t before = problems.size();
    for (const CatalogChange& change : changes) {
        std::string raw;
        if (!EncodedValue(change.translation, raw)) {
            problems.push_back({change.line, "the text of \"" + change.key +
                                                 "\" cannot be written to a catalog: a backslash before \"n\" "
                                                 "reads as a line break"});
            continue;
        }
        const auto found = read.find(change.key);
        if (found == read.end()) {
            if (change.fuzzy) appended.append(marker).append(eol);
            appended.append(change.key).append(" = \"").append(raw).append("\";").append(eol);
            continue;
        }
        const Read& entry = found->second;
        const std::size_t value_at = static_cast<std::size_t>(entry.value.data() - text.data());
        splices.push_back({value_at, value_at + entry.value.size(), raw});
        const EntryNotes notes = NotesAbove(text, entry.line_begin, entry.floor);
        if (change.fuzzy && !notes.fuzzy()) splices.push_back({entry.line_begin, entry.line_begin, marker + eol});
        if (!change.fuzzy && notes.fuzzy()) {
            // The marker's whole line goes, its line end with it.
            splices.push_back({notes.fuzzy_begin, entry.line_begin, ""});
        }
        if (!change.fuzzy && notes.has_source() && notes.source != NotedText(change.source)) {
            const std::string_view line = text.substr(notes.source_begin, notes.source_end - notes.source_begin);
            const std::size_t indent = line.find_first_not_of(" \t");
            splices.push_back({notes.source_begin + indent, notes.source_end,
                               kiv_catalog_text::SourceNoteLine(change.source)});
        }
    }
    if (problems.size() > before) return false;
    std::stable_sort(splices.begin(), splices.end(), [](const Splice& a, const Splice& b) { return a.begin < b.begin; });
    out.clear();
    out.reserve(text.size() + appended.size() + 64);
    std::size_t at = 0;
    for (const Splice& s : splices) {
        out.append(text.substr(at, s.begin - at)).append(s.with);
        at = s.end;
    }
    out.append(text.substr(at));
    if (!appended.empty() && !out.empty() && out.back() != '\n') out += eol;
    out += appended;
    return true;
}

}  // namespace kivdb_translation
