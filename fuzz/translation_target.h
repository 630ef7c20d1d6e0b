// A language's catalog through translators' files and back. Whatever the
// catalog text, its entries (the last of each key, as the catalogs read
// them) as units, the source text a copy of the translation:
// - written as PO and as XLIFF, each file reads back to the same units,
//   review state included, when every text is one such files can hold;
// - imported unchanged, the plan finds no change and no problem, and the
//   rewrite gives the catalog back byte for byte;
// - with every text changed (review state flipped), the rewrite reads back,
//   through the catalogs' own reading, with the new texts and states.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "host/catalog_text.h"
#include "translation/catalog_notes.h"
#include "translation/catalog_rewrite.h"
#include "translation/import_plan.h"
#include "translation/po_file.h"
#include "translation/xliff_file.h"

namespace kivfuzz {

namespace tr = kivdb_translation;

inline tr::TranslationFile UnitsOf(std::string_view catalog, bool& writable) {
    std::map<std::string, tr::TranslationUnit> last;
    std::vector<std::string> order;
    std::vector<std::size_t> line_begins{0};
    for (std::size_t i = 0; i < catalog.size(); ++i)
        if (catalog[i] == '\n') line_begins.push_back(i + 1);
    writable = true;
    std::size_t floor = 0;  // where the entry before ends
    KivScanCatalogText(
        catalog,
        [&](const KivCatalogEntry& e) {
            tr::TranslationUnit unit;
            unit.key = std::string(e.key);
            unit.translation = tr::DecodedValue(e.value);
            unit.source = unit.translation;
            unit.fuzzy = !unit.translation.empty() &&
                         tr::NotesAbove(catalog, line_begins[static_cast<std::size_t>(e.first_line)], floor).fuzzy();
            const std::size_t next = static_cast<std::size_t>(e.last_line) + 1;
            floor = next < line_begins.size() ? line_begins[next] : catalog.size();
            if (tr::UnwritableText(unit.key + unit.translation)) writable = false;
            if (!last.count(unit.key)) order.push_back(unit.key);
            last[unit.key] = unit;
        },
        [](int) {});
    tr::TranslationFile file{"Fuzz", "fr", {}};
    for (const std::string& key : order) file.units.push_back(last[key]);
    return file;
}

inline void CheckSameUnits(const tr::TranslationFile& a, const tr::TranslationFile& b, const char* format) {
    Check(a.units.size() == b.units.size(), "a file read back has another number of units:", format);
    for (std::size_t i = 0; i < a.units.size(); ++i) {
        const tr::TranslationUnit &x = a.units[i], &y = b.units[i];
        Check(x.key == y.key && x.source == y.source, "a unit read back has another key or source:", format);
        Check(x.translation == y.translation, "a unit read back has another translation:", format);
        Check(x.fuzzy == y.fuzzy, "a unit read back has another review state:", format);
    }
}

inline int FuzzTranslation(const std::uint8_t* data, std::size_t size) {
    const std::string catalog(reinterpret_cast<const char*>(data), size);
    bool writable = false;
    const tr::TranslationFile units = UnitsOf(catalog, writable);
    std::vector<tr::CatalogChange> changes;
    std::vector<tr::TranslationProblem> problems;
    if (writable) {
        tr::TranslationFile read_xliff;
        Check(tr::ReadXliff(tr::WriteXliff(units), read_xliff, problems), "an XLIFF file written does not read back");
        CheckSameUnits(units, read_xliff, "XLIFF");
        std::string po, error;
        Check(tr::WritePo(units, po, error), "a PO file cannot be written:", error.c_str());
        const int fd = ::memfd_create("fuzz-po", MFD_CLOEXEC);
        Check(fd >= 0 && ::write(fd, po.data(), po.size()) == static_cast<ssize_t>(po.size()), "no file for the PO text");
        tr::TranslationFile read_po;
        const bool po_read = tr::ReadPo("/proc/self/fd/" + std::to_string(fd), read_po, problems);
        ::close(fd);
        if (!po_read) Fail("a PO file written does not read back:", problems.empty() ? "" : problems[0].words.c_str());
        CheckSameUnits(units, read_po, "PO");
        tr::PlanImport(units, read_po, [](std::string_view) { return false; }, changes, problems);
        Check(changes.empty() && problems.empty(), "an unchanged file plans a change or a problem");
    }
    std::string rewritten;
    Check(tr::RewriteCatalog(catalog, {}, rewritten, problems) && rewritten == catalog,
          "a rewrite without changes changes the catalog");

    // Every text changed: "[" + text + "]" without what a catalog cannot hold.
    for (const tr::TranslationUnit& unit : units.units) {
        std::string text = "[" + unit.translation + "]";
        for (std::size_t at; (at = text.find("\\n")) != std::string::npos;) text.erase(at, 1);
        changes.push_back({unit.key, text, !unit.fuzzy, unit.source, 1});
    }
    Check(tr::RewriteCatalog(catalog, changes, rewritten, problems), "a catalog cannot take texts it can hold");
    bool again = false;
    const tr::TranslationFile read_back = UnitsOf(rewritten, again);
    Check(read_back.units.size() >= units.units.size(), "a rewrite loses an entry");
    std::map<std::string, const tr::TranslationUnit*> by_key;
    for (const tr::TranslationUnit& unit : read_back.units) by_key[unit.key] = &unit;
    for (const tr::CatalogChange& change : changes) {
        const tr::TranslationUnit* unit = by_key[change.key];
        Check(unit && tr::NotedText(unit->translation) == tr::NotedText(change.translation),
              "a rewritten text reads back otherwise:", change.key.c_str());
        Check(unit->fuzzy == change.fuzzy, "a rewritten review state reads back otherwise:", change.key.c_str());
    }
    return 0;
}

}  // namespace kivfuzz
