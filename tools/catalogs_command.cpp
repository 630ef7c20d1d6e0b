// kivdb catalogs NAME|FILE [--update [-i]] [--init] [--stats]: holds a
// description against its message and resource catalogs in one catalog
// directory (one language). Every key the reader looks up for a node is
// checked in both catalogs: the titles, which every catalog holds, and every
// key the source language (the description's own directory) gives a text.
// Missing and empty texts and keys the reader never looks up are reported;
// --update merges the missing keys in without losing a line a translator
// wrote: a commented-out entry whose key returns is revived, a renamed
// node's translation is offered for review, an unused entry is commented
// out, and each file keeps its line endings.
//
// Everything is linear in the size of the description and the catalogs:
// keys are resolved name by name, prefixes formed as the walk goes, and the
// update emits each line once.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/catalog_names.h"
#include "session/file_write.h"
#include "tools/catalog_file.h"
#include "tools/catalog_tree.h"
#include "tools/catalogs_translation.h"
#include "tools/command.h"
#include "tools/description.h"
#include "tools/fit_report.h"
#include "tools/key_index.h"
#include "tools/messages.h"
#include "tools/process_heap.h"

namespace fs = std::filesystem;

namespace kivdb_tool {

namespace {

struct TranslationOptions {
    std::string format;  // --export
    std::string file;    // --import
    std::string output;
};

struct CatalogsOptions {
    CommonOptions common;
    std::string argument;
    bool update = false;
    bool init = false;
    bool in_place = false;
    bool stats = false;
};

// The first line of a new language's resource catalog.
constexpr std::string_view kIconsSeeded =
    "// Icons: each starts as the source language's; change those this language shows differently.";
// The most text one run adds to a catalog. A key holds its node's whole
// path, so the catalogs of a deep tree grow with the square of its depth;
// past this bound the run refuses before the cost runs away.
constexpr std::size_t kMostAddedText = std::size_t{1} << 30;
constexpr const char* kMostAddedTextShown = "1 GiB";
// How much of its output (warnings, a merged catalog) the command holds
// before writing it.
constexpr std::size_t kWriteBuffer = std::size_t{1} << 16;

// Makes the folder of a catalog about to be written when it is not there
// (a new language): that one level only, as the user's umask allows. Gives
// the error, empty on success; `made` tells whether it was made.
std::string MakeCatalogFolder(const std::string& path, bool& made) {
    const fs::path folder = fs::path(path).parent_path();
    std::error_code error;
    if (folder.empty() || fs::exists(folder, error)) return {};
    if (::mkdir(folder.c_str(), 0777) == 0) {
        made = true;
        return {};
    }
    if (errno == EEXIST) return {};
    return std::string("cannot make the folder ") + folder.string() + ": " + std::strerror(errno);
}

// One catalog file, its entries placed in the tree.
struct Catalog {
    std::string path;
    std::unique_ptr<std::string> text = std::make_unique<std::string>();  // what `file` views
    CatalogFile file;
    std::vector<int> slot_entry;   // per (node, word) slot: the entry read for it, -1 for none
    // Per entry, where its key led; the texts of a Resolved are read from
    // the key again (WordOf, VanishedNameOf), which keeps this small.
    struct Placed {
        int node = -1, word = -1, vanished_parent = -1;
    };
    std::vector<Placed> placed;
    std::vector<bool> unused;      // per entry
    std::vector<int> last_line;    // per node: the last line of its used entries, -1
    // The merge: lines to add, each after line `after` (-1: at the top), in
    // order of that line and then of their adding; and the comment lines to
    // uncomment.
    struct Added {
        int after;
        std::string line;
    };
    std::vector<Added> added;
    std::vector<bool> revived;
    const char* eol() const { return file.crlf ? "\r\n" : "\n"; }
    // The last word of an entry's key, and the name before it.
    std::string_view WordOf(int e) const {
        const std::string_view key = file.entries[static_cast<std::size_t>(e)].key;
        const std::size_t dot = key.rfind('.');
        return dot == std::string_view::npos ? key : key.substr(dot + 1);
    }
    std::string_view VanishedNameOf(int e) const {
        const std::string_view key = file.entries[static_cast<std::size_t>(e)].key;
        const std::string_view names = key.substr(0, key.rfind('.'));
        const std::size_t dot = names.rfind('.');
        return dot == std::string_view::npos ? names : names.substr(dot + 1);
    }
    std::string_view Value(int slot) const {
        const int e = slot_entry[static_cast<std::size_t>(slot)];
        return e < 0 ? std::string_view() : file.entries[static_cast<std::size_t>(e)].value;
    }
};

bool ReadCatalog(Catalog& catalog, const std::string& path, std::string& reason) {
    catalog.path = path;
    bool exists = false;
    if (!ReadCatalogText(path, *catalog.text, exists, reason)) return false;
    if (exists) catalog.file = ParseCatalog(*catalog.text);
    return true;
}

// What a check finds at a place of a catalog. Its words are formed only
// when it is printed: an update prints none, and a check may find one per
// entry.
enum class FindingKind { kUnused, kDuplicate, kStray, kEmpty, kReview };
struct Finding {
    int catalog;
    int line;    // 0-based
    int column;  // 1-based, 0 for none
    FindingKind kind;
    int entry = -1;      // the entry whose key it names
    int read_line = -1;  // a duplicate: the 0-based line of the entry that is read
};

// The words of each kind of finding, around the entry's key.
struct FindingWords {
    FindingKind kind;
    const char* before;
    const char* after;
};
constexpr FindingWords kFindingWords[] = {
    {FindingKind::kUnused, "unused key \"", "\""},
    {FindingKind::kDuplicate, "duplicate key \"", "\": line "},  // the line read and " is the one read" follow
    {FindingKind::kStray, "not a key = \"value\"; entry: the catalog skips this line", ""},
    {FindingKind::kEmpty, "empty \"", "\""},
    {FindingKind::kReview, "\"",
     "\" is marked for review: review it, then remove the \"// fuzzy\" line above it"},
};

std::string FindingText(const Finding& f, const CatalogFile& file) {
    std::string text;
    for (const FindingWords& words : kFindingWords) {
        if (words.kind != f.kind) continue;
        text = words.before;
        if (f.entry >= 0) text.append(ShownKey(file.entries[static_cast<std::size_t>(f.entry)].key)).append(words.after);
        if (f.read_line >= 0) text.append(std::to_string(f.read_line + 1)).append(" is the one read");
    }
    return text;
}

// Places every entry: the slot it fills, or unused (and why).
void PlaceEntries(const CatalogTree& tree, CatalogKind c, Catalog& catalog, std::vector<Finding>* findings) {
    const auto& entries = catalog.file.entries;
    catalog.slot_entry.assign(static_cast<std::size_t>(tree.SlotCount(c)), -1);
    catalog.unused.assign(entries.size(), false);
    catalog.placed.resize(entries.size());
    catalog.last_line.assign(static_cast<std::size_t>(tree.NodeCount()), -1);
    catalog.revived.assign(catalog.file.lines.size(), false);
    CatalogTree::ResolveCursor cursor;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const CatalogTree::Resolved r = tree.Resolve(entries[e].key, c, cursor);
        catalog.placed[e] = {r.node, r.word, r.vanished_parent};
        if (r.node < 0 || r.word < 0) {
            catalog.unused[e] = true;
            if (findings)
                findings->push_back(
                    {c, entries[e].first_line, entries[e].column + 1, FindingKind::kUnused, static_cast<int>(e)});
            continue;
        }
        int& read = catalog.slot_entry[static_cast<std::size_t>(tree.Slot(r.node, c, r.word))];
        // A key given twice takes the later value; the earlier is never read.
        if (read >= 0) catalog.unused[static_cast<std::size_t>(read)] = true;
        read = static_cast<int>(e);
    }
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const Catalog::Placed& r = catalog.placed[e];
        if (r.node < 0 || r.word < 0) continue;
        const int read = catalog.slot_entry[static_cast<std::size_t>(tree.Slot(r.node, c, r.word))];
        if (read != static_cast<int>(e)) {
            if (findings)
                findings->push_back({c, entries[e].first_line, entries[e].column + 1, FindingKind::kDuplicate,
                                     static_cast<int>(e), entries[static_cast<std::size_t>(read)].first_line});
            continue;
        }
        int& last = catalog.last_line[static_cast<std::size_t>(r.node)];
        last = std::max(last, entries[e].last_line);
    }
}

// Every line kept where it is, unused entries turned into comments, revived
// ones uncommented, the added lines after their anchors. Given a stream,
// the text goes there a buffer at a time and nothing of it is kept: a
// catalog that is only printed need not be held whole.
std::string MergedText(const Catalog& catalog, std::FILE* stream = nullptr) {
    const CatalogFile& file = catalog.file;
    std::vector<bool> commented(file.lines.size(), false);
    for (std::size_t e = 0; e < file.entries.size(); ++e)
        if (catalog.unused[e])
            for (int l = file.entries[e].first_line; l <= file.entries[e].last_line; ++l) commented[l] = true;
    const std::string eol = catalog.eol();
    std::string out;
    out.reserve(stream ? 2 * kWriteBuffer : catalog.text->size() + catalog.text->size() / 8);
    auto write = [&out, stream] {
        std::fwrite(out.data(), 1, out.size(), stream);
        out.clear();
    };
    // The added lines, in order of their anchors (see Catalog::added).
    const std::vector<Catalog::Added>& added = catalog.added;
    auto next_added = added.cbegin();
    auto adds_after = [&](int after) { return next_added != added.cend() && next_added->after == after; };
    auto add_lines = [&](int after) {
        for (; adds_after(after); ++next_added) out.append(next_added->line).append(eol);
    };
    add_lines(-1);
    for (std::size_t l = 0; l < file.lines.size(); ++l) {
        if (commented[l]) out += "// ";
        out += catalog.revived[l] ? Uncommented(file.lines[l]) : file.lines[l];
        bool last = l + 1 == file.lines.size();
        if (!last || file.final_line_feed) out += "\n";
        else if (adds_after(static_cast<int>(l))) out += eol;
        add_lines(static_cast<int>(l));
        if (stream && out.size() >= kWriteBuffer) write();
    }
    if (stream) write();
    return out;
}

// The entries left by a node that is gone, under its parent, by name: a
// renamed node's translations, which its new name may be offered.
struct Vanished {
    std::map<std::pair<int, std::string_view>, std::vector<int>> entries;  // (parent, name) -> entries
    std::map<std::pair<int, std::string>, int> missing;                   // (parent, word) -> nodes that miss it
};

struct Counts {
    int translated = 0, review = 0, empty = 0, missing = 0, unused = 0;
};

// One run of the command: the state its steps share, and one member per
// step, taken in order by Run.
class CatalogsRun {
public:
    CatalogsRun(const CatalogsOptions& options, DescriptionSource source, Loaded loaded)
        : options_(options),
          mode_(options.common.Mode(0)),
          updating_(options.update || options.init),
          source_(std::move(source)),
          tree_(*loaded.root) {
        // The tree has been read whole: the catalogs are held against the
        // catalog tree alone, and the nodes' memory goes back for theirs.
        loaded.root.reset();
        ReturnFreedHeap();
    }

    int Run() {
        if (!ReadCatalogs()) return kFailure;
        PlaceAllEntries();
        CountAndFind();
        IndexKeys();
        if (!PlanMissingKeys()) return kFailure;
        ApplyAdditions();
        Report();
        if (!updating_) return warned_ ? kFailure : kSuccess;
        return WriteAllOrNone();
    }

private:
    // A missing key to add after line `anchor` of its catalog.
    struct Added {
        CatalogKind c;
        int node, word, anchor;
        std::string key;
    };

    // Reads the language's catalogs and the source language's; false, printed, when one cannot be read.
    bool ReadCatalogs();
    // Places every catalog's entries in the tree, finding the unused and stray ones.
    void PlaceAllEntries();
    // Counts each catalog's texts, finds the empty and to-review ones, gathers the entries of gone nodes.
    void CountAndFind();
    // Indexes the commented-out entries and the source language's entries by key.
    void IndexKeys();
    // Warns of each missing key; for an update revives it or plans its addition (false: too much to add).
    bool PlanMissingKeys();
    // Turns each planned key into its lines: an offered translation, an icon, or an empty text.
    void ApplyAdditions();
    // Prints the findings in order of catalog and line, and with --stats each catalog's counts.
    void Report();
    // Prints the merged catalogs or, with -i, writes them all or none.
    int WriteAllOrNone();

    // Whether the key word of node n is one the catalog must hold and lacks.
    bool Missing(CatalogKind c, int n, int word) const;
    // Whether the keys an update would add stay within kMostAddedText; else
    // says so (false).
    bool WithinTheMostAdded() const;
    int LineOf(int n);
    void Warn(const std::string& where, int line, int column, std::string_view what);
    void WriteWarnings();
    bool Expected(CatalogKind c, int n, int word) const;
    int Offer(CatalogKind c, int n, int w, std::string_view new_source) const;

    const CatalogsOptions& options_;
    const int mode_;
    // An update reports only its errors: what it found, it mends.
    const bool updating_;
    DescriptionSource source_;
    CatalogTree tree_;
    // The line of a node comes from a source map, which costs as much as the
    // load itself: it is made only once a warning names a node, by a second
    // load of the file (the same tree, node for node in walk order, unless
    // the file changed meanwhile, when a line may be off but nothing worse).
    std::vector<int> block_lines_;  // per node in walk order
    bool lines_read_ = false;
    std::string directory_;
    bool has_source_ = false;
    Catalog target_[2], reference_[2];
    bool seeding_ = false;
    std::vector<Finding> findings_;
    Counts counts_[2];
    Vanished vanished_[2];
    KeyIndex commented_[2];  // a commented-out entry per key, the last one of the file
    KeyIndex reference_keys_[2];
    std::vector<Added> to_add_;
    // Printed as found, a buffer at a time (one write, not one per line of
    // a report that may run to a line per node): a deep tree's keys may be
    // long, and only what is printed need be as large as they are.
    bool warned_ = false;
    std::string unwritten_;
};

bool CatalogsRun::ReadCatalogs() {
    // One language at a time; the description's own catalogs are the
    // source language's.
    directory_ = LanguageDirectory(source_, options_.common);
    std::error_code not_same;
    has_source_ = !fs::equivalent(directory_, source_.directory, not_same);
    for (CatalogKind c : {kMessages, kResources}) {
        const std::string name = kiv_catalog_names::CatalogFileName(source_.name, kiv_catalog_names::kCatalogs[c]);
        for (auto [catalog, from] :
             {std::pair{&target_[c], directory_}, std::pair{&reference_[c], source_.directory}}) {
            if (catalog == &reference_[c] && !has_source_) continue;
            std::string reason;
            if (!ReadCatalog(*catalog, from + "/" + name, reason)) {
                PrintMessage(Severity::kError, catalog->path, "cannot read the catalog: " + reason);
                return false;
            }
        }
    }
    seeding_ = options_.init || (options_.update && !target_[0].file.exists && !target_[1].file.exists);
    return true;
}

void CatalogsRun::PlaceAllEntries() {
    for (CatalogKind c : {kMessages, kResources}) {
        PlaceEntries(tree_, c, target_[c], &findings_);
        if (has_source_) PlaceEntries(tree_, c, reference_[c], nullptr);
        for (int line : target_[c].file.stray_lines)
            findings_.push_back({c, line, 0, FindingKind::kStray});
    }
}

void CatalogsRun::CountAndFind() {
    for (CatalogKind c : {kMessages, kResources}) {
        const Catalog& catalog = target_[c];
        for (std::size_t e = 0; e < catalog.file.entries.size(); ++e) {
            if (!catalog.unused[e]) continue;
            ++counts_[c].unused;
            const int parent = catalog.placed[e].vanished_parent;
            if (parent >= 0 && !catalog.file.entries[e].value.empty())
                vanished_[c].entries[{parent, catalog.VanishedNameOf(static_cast<int>(e))}].push_back(
                    static_cast<int>(e));
        }
        for (int n = 0; n < tree_.NodeCount(); ++n) {
            const NodeKeyWords& words = tree_.Words(n, c);
            for (int w = 0; w < words.Count(); ++w) {
                if (!Expected(c, n, w)) {
                    if (!catalog.Value(tree_.Slot(n, c, w)).empty()) ++counts_[c].translated;
                    continue;
                }
                const int e = catalog.slot_entry[static_cast<std::size_t>(tree_.Slot(n, c, w))];
                if (e < 0) {
                    ++counts_[c].missing;
                    continue;
                }
                const CatalogEntry& entry = catalog.file.entries[static_cast<std::size_t>(e)];
                const bool source_empty = has_source_ && reference_[c].Value(tree_.Slot(n, c, w)).empty() &&
                                          !tree_.Words(n, c).Required(w);
                if (entry.value.empty() && !source_empty) {
                    ++counts_[c].empty;
                    findings_.push_back({c, entry.first_line, entry.column + 1, FindingKind::kEmpty, e});
                } else if (entry.fuzzy) {
                    ++counts_[c].review;
                    findings_.push_back({c, entry.first_line, entry.column + 1, FindingKind::kReview, e});
                } else {
                    ++counts_[c].translated;
                }
            }
        }
    }
}

void CatalogsRun::IndexKeys() {
    for (CatalogKind c : {kMessages, kResources})
        for (std::size_t i = 0; i < target_[c].file.commented.size(); ++i)
            commented_[c].Set(target_[c].file.commented[i].key, static_cast<int>(i));
    for (CatalogKind c : {kMessages, kResources})
        for (std::size_t i = 0; i < reference_[c].file.entries.size(); ++i)
            reference_keys_[c].Set(reference_[c].file.entries[i].key, static_cast<int>(i));
}

bool CatalogsRun::PlanMissingKeys() {
    // Missing keys, in walk order; each is revived, offered or added after
    // its node's own lines, or after whatever the nodes before it placed.
    if (updating_ && !WithinTheMostAdded()) return false;
    int anchor[2] = {target_[0].file.header_end, target_[1].file.header_end};
    tree_.ForEachWithPrefix([&](int n, std::string_view prefix) {
        for (CatalogKind c : {kMessages, kResources}) {
            Catalog& catalog = target_[c];
            if (catalog.last_line[static_cast<std::size_t>(n)] >= 0) anchor[c] = catalog.last_line[static_cast<std::size_t>(n)];
            const NodeKeyWords& words = tree_.Words(n, c);
            for (int w = 0; w < words.Count(); ++w) {
                if (!Missing(c, n, w)) continue;
                // The line is looked up only for a warning that is printed,
                // and the key is formed whole only to be written.
                if (!updating_) {
                    Warn(source_.Shown(), LineOf(n), 0,
                         "no \"" + ShownKey(prefix, words.Word(w)) + "\" in " + catalog.path);
                    continue;
                }
                warned_ = true;
                std::string key = std::string(prefix).append(words.Word(w));
                if (const int* dead = commented_[c].Find(key)) {
                    const KivCatalogEntry& entry = catalog.file.commented[static_cast<std::size_t>(*dead)];
                    if (!catalog.revived[static_cast<std::size_t>(entry.first_line)]) {
                        for (int l = entry.first_line; l <= entry.last_line; ++l)
                            catalog.revived[static_cast<std::size_t>(l)] = true;
                        continue;
                    }
                }
                // Only where a node is gone can one be offered its translation.
                auto gone = vanished_[c].entries.lower_bound({tree_.Parent(n), std::string_view()});
                if (gone != vanished_[c].entries.end() && gone->first.first == tree_.Parent(n))
                    ++vanished_[c].missing[{tree_.Parent(n), words.Word(w)}];
                to_add_.push_back({c, n, w, anchor[c], std::move(key)});
            }
        }
    });
    WriteWarnings();
    return true;
}

bool CatalogsRun::Missing(CatalogKind c, int n, int word) const {
    return Expected(c, n, word) && target_[c].slot_entry[static_cast<std::size_t>(tree_.Slot(n, c, word))] < 0;
}

bool CatalogsRun::WithinTheMostAdded() const {
    // Told by the sizes alone, before any key is formed: a deep tree's keys
    // would take as much memory as they would take room in the files.
    std::size_t adding[2] = {0, 0};
    int too_large = -1;
    tree_.ForEachPrefixSize([&](int n, std::size_t prefix_size) {
        for (CatalogKind c : {kMessages, kResources}) {
            const NodeKeyWords& words = tree_.Words(n, c);
            for (int w = 0; w < words.Count() && too_large < 0; ++w) {
                if (!Missing(c, n, w)) continue;
                // Each added key goes out with its value and, at most, a
                // source comment or a review marker.
                const std::string_view source_text = has_source_ ? reference_[c].Value(tree_.Slot(n, c, w)) : "";
                adding[c] += 2 * (prefix_size + words.Word(w).size()) + 2 * source_text.size() + 32;
                if (adding[c] > kMostAddedText) too_large = c;
            }
        }
    });
    if (too_large < 0) return true;
    PrintMessage(Severity::kError, target_[too_large].path,
                 std::string("the keys to add come to more than ") + kMostAddedTextShown + "; nothing written");
    return false;
}

void CatalogsRun::ApplyAdditions() {
    for (const Added& a : to_add_) {
        Catalog& catalog = target_[a.c];
        auto add = [&catalog, after = a.anchor](std::string line) { catalog.added.push_back({after, std::move(line)}); };
        const int slot = tree_.Slot(a.node, a.c, a.word);
        const std::string_view source_text = has_source_ ? reference_[a.c].Value(slot) : "";
        const int offered = Offer(a.c, a.node, a.word, source_text);
        if (offered >= 0) {
            const CatalogEntry& old = catalog.file.entries[static_cast<std::size_t>(offered)];
            add(std::string(kFuzzyMarker).append("from ").append(old.key));
            add(a.key + " = \"" + std::string(old.value) + "\";");
            continue;
        }
        // An icon starts as the source language's: the language's resource
        // catalog is read instead of the source's, and an empty name would
        // show no icon at all.
        if (a.c == kResources) {
            add(a.key + " = \"" + std::string(source_text) + "\";");
            continue;
        }
        if (!source_text.empty()) add(kiv_catalog_text::SourceNoteLine(source_text));
        add(a.key + " = \"\";");
    }
    if (Catalog& icons = target_[kResources]; !icons.file.exists && !icons.added.empty())
        icons.added.insert(icons.added.begin(), {-1, std::string(kIconsSeeded)});
    for (Catalog& catalog : target_)
        std::stable_sort(catalog.added.begin(), catalog.added.end(),
                         [](const Catalog::Added& a, const Catalog::Added& b) { return a.after < b.after; });
}

void CatalogsRun::Report() {
    std::stable_sort(findings_.begin(), findings_.end(), [](const Finding& a, const Finding& b) {
        return a.catalog != b.catalog ? a.catalog < b.catalog : a.line < b.line;
    });
    if (!updating_)
        for (const Finding& f : findings_)
            Warn(target_[f.catalog].path, f.line + 1, f.column, FindingText(f, target_[f.catalog].file));
    warned_ = warned_ || !findings_.empty();
    WriteWarnings();

    if (options_.stats)
        for (CatalogKind c : {kMessages, kResources})
            std::printf("%s: %d translated, %d to review, %d empty, %d missing, %d unused\n", target_[c].path.c_str(),
                        counts_[c].translated, counts_[c].review, counts_[c].empty, counts_[c].missing,
                        counts_[c].unused);
}

int CatalogsRun::WriteAllOrNone() {
    // Both catalogs are written together: each is complete beside its file
    // before either replaces its file.
    auto writes = std::make_unique<kivdb_session::FileWrites>();
    bool made_folder = false;
    auto fail = [&](const std::string& where, const std::string& error) {
        PrintMessage(Severity::kError, where, error);
        writes.reset();  // its temporary files first, then the folder made for them
        if (made_folder) ::rmdir(fs::path(target_[0].path).parent_path().c_str());
        return kFailure;
    };
    for (CatalogKind c : {kMessages, kResources}) {
        Catalog& catalog = target_[c];
        // A new file takes the source language's line endings.
        if (!catalog.file.exists && has_source_) catalog.file.crlf = reference_[c].file.crlf;
        // A catalog not there before has only the added lines.
        if (!catalog.file.exists && catalog.added.empty()) continue;
        if (!options_.in_place) {
            std::printf("==> %s <==\n", catalog.path.c_str());
            MergedText(catalog, stdout);
            continue;
        }
        std::string merged = MergedText(catalog);
        if (catalog.file.exists && *catalog.text == merged) continue;
        std::string error = MakeCatalogFolder(catalog.path, made_folder);
        if (error.empty()) error = writes->Add(catalog.path, merged);
        if (!error.empty()) return fail(catalog.path, error);
    }
    std::string error = writes->Commit();
    if (!error.empty()) return fail(directory_, error);
    return kSuccess;
}

// The line of node n in the description, 1 when it is not known.
int CatalogsRun::LineOf(int n) {
    if (!lines_read_) {
        lines_read_ = true;
        // The text was let go after the first load (it is as large as the
        // description): it is read again, and of that load only each
        // node's line is kept.
        std::string text, problem;
        if (!ReadDescription(source_, text, problem)) return 1;
        Loaded mapped = LoadText(source_, mode_, std::move(text), true);
        if (!mapped.ok() || !mapped.map) return 1;
        const CatalogTree nodes(*mapped.root);
        block_lines_.resize(static_cast<std::size_t>(nodes.NodeCount()), 1);
        for (int m = 0; m < nodes.NodeCount(); ++m)
            if (const KivDBBlockSpan* block = mapped.map->BlockOf(&nodes.Node(m)))
                block_lines_[static_cast<std::size_t>(m)] = block->block.begin.line;
    }
    return static_cast<std::size_t>(n) < block_lines_.size() ? block_lines_[static_cast<std::size_t>(n)] : 1;
}

void CatalogsRun::Warn(const std::string& where, int line, int column, std::string_view what) {
    warned_ = true;
    if (updating_) return;
    std::string place = where + ":" + std::to_string(line);
    if (column > 0) place += ":" + std::to_string(column);
    unwritten_ += MessageLine(Severity::kWarning, place, std::string(what));
    if (unwritten_.size() >= kWriteBuffer) WriteWarnings();
}

void CatalogsRun::WriteWarnings() {
    std::fwrite(unwritten_.data(), 1, unwritten_.size(), stderr);
    unwritten_.clear();
}

// The keys a catalog must hold: titles, and what the source language
// gives a text (every key the reader looks up when seeding).
bool CatalogsRun::Expected(CatalogKind c, int n, int word) const {
    if (seeding_ || tree_.Words(n, c).Required(word)) return true;
    return has_source_ && !reference_[c].Value(tree_.Slot(n, c, word)).empty();
}

// The translation a renamed node is offered: the one entry of the one
// node gone from under the same parent that used the same word, when no
// other node there misses it, the gone node looked up only words this
// node's kind does, and the source text is the same.
int CatalogsRun::Offer(CatalogKind c, int n, int w, std::string_view new_source) const {
    const int parent = tree_.Parent(n);
    if (parent < 0) return -1;
    const std::string word = tree_.Words(n, c).Word(w);
    auto missing = vanished_[c].missing.find({parent, word});
    if (missing == vanished_[c].missing.end() || missing->second != 1) return -1;
    int found = -1, candidates = 0;
    const Catalog& catalog = target_[c];
    for (auto it = vanished_[c].entries.lower_bound({parent, std::string_view()});
         it != vanished_[c].entries.end() && it->first.first == parent; ++it) {
        int with_word = -1;
        bool same_kind = true;
        for (int e : it->second) {
            const std::string_view word_text = catalog.WordOf(e);
            if (tree_.Words(n, c).Find(word_text) < 0) same_kind = false;
            if (word_text == word) with_word = e;
        }
        if (with_word < 0 || !same_kind) continue;
        ++candidates;
        found = with_word;
    }
    if (candidates != 1) return -1;
    if (has_source_) {
        const int* old_source =
            reference_keys_[c].Find(catalog.file.entries[static_cast<std::size_t>(found)].key);
        if (old_source && reference_[c].file.entries[static_cast<std::size_t>(*old_source)].value != new_source)
            return -1;
    }
    return found;
}

int RunCatalogs(const CatalogsOptions& options) {
    DescriptionSource source = Resolve(options.argument, options.common);
    // The tree alone: the text is not held while the catalogs are.
    Loaded loaded = LoadTree(source, options.common.Mode(0));
    if (!loaded.ok()) {
        PrintLoadError(source, loaded);
        return kFailure;
    }
    return CatalogsRun(options, std::move(source), std::move(loaded)).Run();
}

}  // namespace

Command AddCatalogsCommand(CLI::App& tool) {
    auto options = std::make_shared<CatalogsOptions>();
    CLI::App* app = tool.add_subcommand(
        "catalogs", "Report missing, empty and unused texts of the catalogs in one catalog directory (language)");
    app->add_option("description", options->argument, "Description to hold the catalogs against")
        ->required()
        ->type_name("NAME|FILE");
    app->add_flag("--update", options->update,
                                 "Write the catalogs merged: missing keys added (commented-out ones revived, a renamed "
                                 "node's translations offered for review), unused keys commented out");
    app->add_flag("--init", options->init,
                               "Like --update, adding every key the reader looks up (values empty, the source "
                               "texts as comments); what --update does in a directory without catalogs");
    app->add_flag("-i,--in-place", options->in_place,
                  "With --update, --init or --import: rewrite the catalog files in place");
    // The translators' files (docs/TRANSLATORS.md).
    auto translation = std::make_shared<TranslationOptions>();
    app->add_option("--export", translation->format,
                    "Write the language's texts for translators, as a gettext PO or an XLIFF 1.2 file")
        ->type_name("po|xliff");
    app->add_option("--import", translation->file,
                    "Take a translator's PO or XLIFF file into the language's message catalog: printed, or "
                    "written with -i; nothing is taken from a file with a problem")
        ->type_name("FILE.po|FILE.xlf");
    app->add_option("-o,--output", translation->output, "With --export: the file to write (default: standard output)")
        ->type_name("OUT");
    app->callback([options, translation] {
        const bool exporting = !translation->format.empty(), importing = !translation->file.empty();
        if (exporting && translation->format != "po" && translation->format != "xliff")
            throw CLI::ValidationError("--export: po or xliff, not \"" + translation->format + "\"");
        if ((exporting || importing) && (options->update || options->init || options->stats || exporting == importing))
            throw CLI::ValidationError("--export and --import go alone: not together, nor with --update, --init or --stats");
        if (!translation->output.empty() && !exporting) throw CLI::ValidationError("--output requires --export");
        if (options->in_place && !options->update && !options->init && !importing)
            throw CLI::ValidationError("--in-place requires --update, --init or --import");
    });
    app->add_flag("--stats", options->stats,
                  "Print per catalog how many texts are translated, to review, empty, missing and unused");
    AddCommonOptions(*app, options->common, 0, "the catalog files are read directly");
    app->get_option("--path")->description(
        "Search path (default: $KivMsgCatalogPath for a NAME); its first directory is the catalog directory "
        "checked, the description's own directory holds the source language (default: the description's "
        "directory)");
    // --fit: the texts that do not fit their widgets, as `kivdb preview` reports them.
    auto fit = std::make_shared<bool>(false);
    app->add_flag("--fit", *fit, "Report the texts wider than their widgets at the dialog's size (not with --update, --init or --stats)");
    return {app, [options, fit, translation] {
                if (*fit && (!translation->format.empty() || !translation->file.empty())) return FitUsageError();
                if (!translation->format.empty())
                    return RunCatalogsExport(options->argument, options->common, translation->format, translation->output);
                if (!translation->file.empty())
                    return RunCatalogsImport(options->argument, options->common, translation->file, options->in_place);
                if (!*fit) return RunCatalogs(*options);
                return options->update || options->init || options->stats ? FitUsageError() : RunFitCheck(options->argument, options->common);
            }};
}

}  // namespace kivdb_tool
