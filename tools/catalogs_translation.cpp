/*
 * Moves the texts of a dialog's message catalogs out to PO or XLIFF files for translators and back
 * in again. Both commands open a Language, which loads the description, builds its catalog tree
 * and maps each tree slot to a catalog entry; Units() then walks that tree to pair source texts
 * with their translations. Export writes those units out, while import compares them with the
 * translator's file and rewrites the target catalog's text from the resulting changes. Open() has
 * to succeed before anything else in Language is used. In both commands a problem found on the way
 * ends the run before any output is written.
 */
#include "tools/catalogs_translation.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "host/catalog_names.h"
#include "session/description_load.h"
#include "session/file_write.h"
#include "tools/catalog_file.h"
#include "tools/catalog_tree.h"
#include "tools/description.h"
#include "tools/messages.h"
#include "translation/catalog_notes.h"
#include "translation/catalog_rewrite.h"
#include "translation/import_plan.h"
#include "translation/po_file.h"
#include "translation/xliff_file.h"

namespace fs = std::filesystem;
namespace tr = kivdb_translation;

namespace kivdb_tool {

namespace {

// One catalog file and, per slot of the tree, the entry the catalogs read.
struct Messages {
    std::string path;
    // The parsed lines in file are views into this string, so it must stay unchanged and in place
    // once it has been parsed.
    std::string text;
    CatalogFile file;
    // Indexes into file.entries, with -1 for a slot the catalog has no entry for.
    std::vector<int> slot_entry;
    // Where a line begins in the text; its end past the last line.
    std::size_t LineBegin(int line) const {
        const std::size_t l = static_cast<std::size_t>(line);
        return l < file.lines.size() ? static_cast<std::size_t>(file.lines[l].data() - text.data()) : text.size();
    }
    // Empty both for a missing entry and for an entry with an empty value; a caller that must tell
    // them apart looks at slot_entry.
    std::string_view Value(int slot) const {
        const int e = slot_entry[static_cast<std::size_t>(slot)];
        return e < 0 ? std::string_view() : file.entries[static_cast<std::size_t>(e)].value;
    }
};

// The description and the message catalogs of its source language and of
// the language worked on.
struct Language {
    DescriptionSource source;
    Loaded loaded;
    std::unique_ptr<CatalogTree> tree;
    std::string directory;
    bool has_source = false;  // the language is not the source language
    Messages target, reference;

    // Errors are reported here, so a caller just returns its failure code on false.
    bool Open(const std::string& argument, const CommonOptions& common) {
        source = Resolve(argument, common);
        loaded = LoadMappedOrReport(source, common.Mode(0));
        if (!loaded.ok()) return false;
        tree = std::make_unique<CatalogTree>(*loaded.root);
        directory = LanguageDirectory(source, common);
        std::error_code not_same;
        // With an error code passed, equivalent() returns false instead of throwing, so a language
        // folder that does not exist yet counts as different from the source folder.
        has_source = !fs::equivalent(directory, source.directory, not_same);
        for (auto [messages, from] : {std::pair{&target, directory}, std::pair{&reference, source.directory}}) {
            // For the source language itself, target already holds the source texts and reference
            // stays empty.
            if (messages == &reference && !has_source) continue;
            messages->path = from + "/" + kiv_catalog_names::CatalogFileName(source.name, kiv_catalog_names::Catalog::kMessages);
            bool exists = false;
            std::string reason;
            if (!ReadCatalogText(messages->path, messages->text, exists, reason)) {
                PrintMessage(Severity::kError, messages->path, "cannot read the catalog: " + reason);
                return false;
            }
            // A missing catalog is no error: it has no entries, and its slots all keep the -1 set
            // below.
            if (exists) messages->file = ParseCatalog(messages->text);
            messages->slot_entry.assign(static_cast<std::size_t>(tree->SlotCount(kMessages)), -1);
            CatalogTree::ResolveCursor cursor;
            // A key given twice is read from its last entry.
            for (std::size_t e = 0; e < messages->file.entries.size(); ++e) {
                const CatalogTree::Resolved r = tree->Resolve(messages->file.entries[e].key, kMessages, cursor);
                // An entry whose key names no node or no word of the description fills no slot, so
                // Units() does not see it.
                if (r.node >= 0 && r.word >= 0)
                    messages->slot_entry[static_cast<std::size_t>(tree->Slot(r.node, kMessages, r.word))] =
                        static_cast<int>(e);
            }
        }
        return true;
    }

    // The language's code: its folder's name; empty for the source language.
    std::string Code() const {
        if (!has_source) return {};
        // Trailing slashes go first because the filename of "po/de/" would be empty; "po/de/"
        // gives "de". The size test leaves a lone "/" alone.
        std::string folder = directory;
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        return fs::path(folder).filename().string();
    }

    // A text no translator's file can hold, where a catalog has it.
    struct Unwritable {
        std::string where;
        std::string words;
    };

    // Every text the source language gives, in the dialog's order. Icon
    // names are left to the resource catalogs: they are no translator's.
    tr::TranslationFile Units(std::vector<Unwritable>* unwritable = nullptr) const {
        // Without a list for unwritable texts the checks are skipped and the units are the same,
        // which is how import calls it.
        tr::TranslationFile file;
        file.project = source.name;
        file.language = Code();
        // When the source language is the one worked on, its texts are in target.
        const Messages& sources = has_source ? reference : target;
        tree->ForEachWithPrefix([&](int n, std::string_view prefix) {
            const NodeKeyWords& words = tree->Words(n, kMessages);
            const KivDBBlockSpan* block = loaded.map ? loaded.map->BlockOf(&tree->Node(n)) : nullptr;
            for (int w = 0; w < words.Count(); ++w) {
                const int slot = tree->Slot(n, kMessages, w);
                tr::TranslationUnit unit;
                unit.source = tr::DecodedValue(sources.Value(slot));
                // A slot with no source text yields no unit, even where the target catalog has a
                // translation for it.
                if (unit.source.empty()) continue;
                unit.key = std::string(prefix).append(words.Word(w));
                auto check = [&](const Messages& messages, const std::string& text) {
                    const char* why = unwritable ? tr::UnwritableText(text) : nullptr;
                    if (!why) return;
                    // Never -1 here: the source was found non-empty, and the target is checked
                    // just where its entry exists.
                    const int e = messages.slot_entry[static_cast<std::size_t>(slot)];
                    // Entries count lines from 0, messages from 1.
                    const int line = messages.file.entries[static_cast<std::size_t>(e)].first_line + 1;
                    unwritable->push_back({messages.path + ":" + std::to_string(line),
                                           "the text of \"" + unit.key + "\" holds " + why +
                                               ", which translators' files cannot"});
                };
                // Key and source are joined so that one call covers both; either is reported at
                // the source entry's line.
                check(sources, unit.key + unit.source);
                const int e = target.slot_entry[static_cast<std::size_t>(slot)];
                if (has_source && e >= 0) {
                    const CatalogEntry& entry = target.file.entries[static_cast<std::size_t>(e)];
                    unit.translation = tr::DecodedValue(entry.value);
                    check(target, unit.translation);
                    const tr::EntryNotes notes =
                        tr::NotesAbove(target.text, target.LineBegin(entry.first_line),
                                       e > 0 ? target.LineBegin(target.file.entries[static_cast<std::size_t>(e - 1)].last_line + 1) : 0);
                    // A translation without a noted source counts as unchanged, since there is
                    // nothing to compare. The current source is put through NotedText() so that
                    // both sides have the form used in notes.
                    const bool source_changed = notes.has_source() && notes.source != tr::NotedText(unit.source);
                    // Review state belongs to a translation: an empty entry is untranslated.
                    unit.fuzzy = !unit.translation.empty() && (notes.fuzzy() || source_changed);
                    if (unit.fuzzy && source_changed) unit.previous_source = notes.source;
                }
                // Tells the translator where the text belongs: class "Button", node "ok" and word
                // "text" give "Button ok: text". Without a source block the class is left out.
                unit.note = (block ? std::string(block->class_name) + " " : std::string()) +
                            std::string(tree->Node(n).GetName().View()) + ": " + words.Word(w);
                unit.file = source.Shown();
                unit.file_line = block ? block->block.begin.line : 1;
                file.units.push_back(std::move(unit));
            }
        });
        return file;
    }
};

bool EndsWith(std::string_view text, std::string_view end) {
    // The length test must come first, or the subtraction would wrap around for a text shorter
    // than the ending. Case counts: "de.PO" does not end in ".po".
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

int RunCatalogsExport(const std::string& argument, const CommonOptions& common, const std::string& format,
                      const std::string& output) {
    Language language;
    if (!language.Open(argument, common)) return kFailure;
    std::vector<Language::Unwritable> unwritable;
    const tr::TranslationFile file = language.Units(&unwritable);
    // Each unwritable text is reported before giving up, so they can be corrected in one go.
    for (const Language::Unwritable& u : unwritable) PrintMessage(Severity::kError, u.where, u.words);
    if (!unwritable.empty()) return kFailure;
    std::string text;
    // Any format other than "xliff" is written as PO.
    if (format == "xliff") {
        text = tr::WriteXliff(file);
    } else {
        std::string error;
        if (!tr::WritePo(file, text, error)) {
            PrintMessage(Severity::kError, output.empty() ? "<stdout>" : output, error);
            return kFailure;
        }
    }
    if (output.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return kSuccess;
    }
    const std::string error = kivdb_session::WriteFileSafely(output, text);
    if (!error.empty()) {
        PrintMessage(Severity::kError, output, error);
        return kFailure;
    }
    return kSuccess;
}

int RunCatalogsImport(const std::string& argument, const CommonOptions& common, const std::string& path,
                      bool in_place) {
    tr::TranslationFile imported;
    // Every later step runs only while this list is empty, so the first step that fails decides
    // what is reported.
    std::vector<tr::TranslationProblem> problems;
    const bool po = EndsWith(path, ".po");
    if (!po && !EndsWith(path, ".xlf") && !EndsWith(path, ".xliff")) {
        PrintMessage(Severity::kError, path, "not a translator's file: its name ends neither in .po nor in .xlf");
        return kUsage;
    }
    // Read as every input is (a regular file, within the input limit), so a
    // FIFO or /dev/zero is refused before gettext's reader opens it.
    std::string text, why;
    if (!kivdb_session::ReadFile(path, text, &why)) problems.push_back({0, "cannot read the file: " + why});
    else if (po) tr::ReadPo(path, imported, problems);
    else tr::ReadXliff(text, imported, problems);
    Language language;
    // Open() has printed its own error, so this returns at once instead of adding a problem.
    if (problems.empty() && !language.Open(argument, common)) return kFailure;
    if (problems.empty() && !language.has_source)
        problems.push_back({0, "the catalogs of " + language.directory +
                                   " are the source language's: name the language's folder with --path"});
    std::vector<tr::CatalogChange> changes;
    if (problems.empty()) {
        CatalogTree::ResolveCursor cursor;
        // Tells whether a key names a word of the description at all, which the units alone cannot
        // show because they leave out words without a source text.
        auto looked_up = [&](std::string_view key) {
            const CatalogTree::Resolved r = language.tree->Resolve(key, kMessages, cursor);
            return r.node >= 0 && r.word >= 0;
        };
        tr::PlanImport(language.Units(), imported, looked_up, changes, problems);
    }
    std::string written;
    Messages& target = language.target;
    // Planning may itself have added problems, hence the new test; the rewrite can add more, and
    // they are caught below.
    if (problems.empty()) tr::RewriteCatalog(target.text, changes, written, problems);
    if (!problems.empty()) {
        for (const tr::TranslationProblem& p : problems)
            PrintMessage(Severity::kError, p.line > 0 ? path + ":" + std::to_string(p.line) : path, p.words);
        PrintMessage(Severity::kNote, path, "nothing imported");
        return kFailure;
    }
    // Without in_place the whole rewritten catalog goes to standard output and the file is left as
    // it was.
    if (!in_place) {
        std::printf("==> %s <==\n", target.path.c_str());
        std::fwrite(written.data(), 1, written.size(), stdout);
        return kSuccess;
    }
    // An import that changes nothing leaves the file untouched and prints no summary.
    if (written == target.text) return kSuccess;
    kivdb_session::FileWrites writes;
    std::string error = writes.Add(target.path, written);
    // Commit() is reached only if the file could be added; an empty string means success for both
    // calls.
    if (error.empty()) error = writes.Commit();
    if (!error.empty()) {
        PrintMessage(Severity::kError, target.path, error);
        return kFailure;
    }
    int review = 0;
    // Counts the changes marked fuzzy, so three changes with one fuzzy print "3 texts written, 1
    // to review".
    for (const tr::CatalogChange& change : changes) review += change.fuzzy;
    std::printf("%s: %zu text%s written, %d to review\n", target.path.c_str(), changes.size(),
                changes.size() == 1 ? "" : "s", review);
    return kSuccess;
}

}  // namespace kivdb_tool
