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

#include "session/catalog_names.h"
#include "session/file_write.h"
#include "tools/catalog_file.h"
#include "tools/catalog_tree.h"
#include "tools/catalogs_translation.h"
#include "tools/command.h"
#include "tools/description.h"
#include "tools/fit_report.h"
#include "tools/key_index.h"
#include "tools/messages.h"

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
        if (f.entry >= 0) text.append(file.entries[static_cast<std::size_t>(f.entry)].key).append(words.after);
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

int RunCatalogs(const CatalogsOptions& options) {
    DescriptionSource source = Resolve(options.argument, options.common);
    const int mode = options.common.Mode(0);
    Loaded loaded = Load(source, mode);
    if (!loaded.ok()) {
        PrintLoadError(source, loaded);
        return kFailure;
    }
    const TreePtr& root = loaded.root;
    // The line of a node comes from a source map, which costs as much as the
    // load itself: it is made only once a warning names a node, by a second
    // load of the same text (the same tree, node for node in walk order).
    Loaded mapped;
    std::unique_ptr<CatalogTree> mapped_nodes;
    bool mapped_tried = false;
    auto line_of = [&](int n) {
        if (!mapped_tried) {
            mapped_tried = true;
            mapped = LoadText(source, mode, loaded.text, true);
            if (mapped.ok() && mapped.map) mapped_nodes = std::make_unique<CatalogTree>(*mapped.root);
        }
        if (!mapped_nodes || n >= mapped_nodes->NodeCount()) return 1;
        const KivDBBlockSpan* block = mapped.map->BlockOf(&mapped_nodes->Node(n));
        return block ? block->block.begin.line : 1;
    };

    // One language at a time; the description's own catalogs are the
    // source language's.
    const std::string directory = LanguageDirectory(source, options.common);
    std::error_code not_same;
    const bool has_source = !fs::equivalent(directory, source.directory, not_same);

    Catalog target[2], reference[2];
    for (CatalogKind c : {kMessages, kResources}) {
        const std::string name = kivdb_session::CatalogFileName(source.name, kivdb_session::kCatalogs[c]);
        for (auto [catalog, from] : {std::pair{&target[c], directory}, std::pair{&reference[c], source.directory}}) {
            if (catalog == &reference[c] && !has_source) continue;
            std::string reason;
            if (!ReadCatalog(*catalog, from + "/" + name, reason)) {
                PrintMessage(Severity::kError, catalog->path, "cannot read the catalog: " + reason);
                return kFailure;
            }
        }
    }
    const bool seeding = options.init || (options.update && !target[0].file.exists && !target[1].file.exists);

    CatalogTree tree(*root);
    std::vector<Finding> findings;
    for (CatalogKind c : {kMessages, kResources}) {
        PlaceEntries(tree, c, target[c], &findings);
        if (has_source) PlaceEntries(tree, c, reference[c], nullptr);
        for (int line : target[c].file.stray_lines)
            findings.push_back({c, line, 0, FindingKind::kStray});
    }

    // Printed as found, a buffer at a time (one write, not one per line of
    // a report that may run to a line per node): a deep tree's keys may be
    // long, and only what is printed need be as large as they are.
    // An update reports only its errors: what it found, it mends.
    bool warned = false;
    const bool quiet = options.update || options.init;
    std::string unwritten;
    auto write_warnings = [&unwritten] {
        std::fwrite(unwritten.data(), 1, unwritten.size(), stderr);
        unwritten.clear();
    };
    auto warn = [&](const std::string& where, int line, int column, std::string_view what) {
        warned = true;
        if (quiet) return;
        std::string place = where + ":" + std::to_string(line);
        if (column > 0) place += ":" + std::to_string(column);
        unwritten += MessageLine(Severity::kWarning, place, std::string(what));
        if (unwritten.size() >= kWriteBuffer) write_warnings();
    };

    // The keys a catalog must hold: titles, and what the source language
    // gives a text (every key the reader looks up when seeding).
    auto expected = [&](CatalogKind c, int n, int word) {
        if (seeding || tree.Words(n, c).Required(word)) return true;
        return has_source && !reference[c].Value(tree.Slot(n, c, word)).empty();
    };
    Counts counts[2];
    Vanished vanished[2];
    for (CatalogKind c : {kMessages, kResources}) {
        const Catalog& catalog = target[c];
        for (std::size_t e = 0; e < catalog.file.entries.size(); ++e) {
            if (!catalog.unused[e]) continue;
            ++counts[c].unused;
            const int parent = catalog.placed[e].vanished_parent;
            if (parent >= 0 && !catalog.file.entries[e].value.empty())
                vanished[c].entries[{parent, catalog.VanishedNameOf(static_cast<int>(e))}].push_back(
                    static_cast<int>(e));
        }
        for (int n = 0; n < tree.NodeCount(); ++n) {
            const NodeKeyWords& words = tree.Words(n, c);
            for (int w = 0; w < words.Count(); ++w) {
                if (!expected(c, n, w)) {
                    if (!catalog.Value(tree.Slot(n, c, w)).empty()) ++counts[c].translated;
                    continue;
                }
                const int e = catalog.slot_entry[static_cast<std::size_t>(tree.Slot(n, c, w))];
                if (e < 0) {
                    ++counts[c].missing;
                    continue;
                }
                const CatalogEntry& entry = catalog.file.entries[static_cast<std::size_t>(e)];
                const bool source_empty = has_source && reference[c].Value(tree.Slot(n, c, w)).empty() &&
                                          !tree.Words(n, c).Required(w);
                if (entry.value.empty() && !source_empty) {
                    ++counts[c].empty;
                    findings.push_back({c, entry.first_line, entry.column + 1, FindingKind::kEmpty, e});
                } else if (entry.fuzzy) {
                    ++counts[c].review;
                    findings.push_back({c, entry.first_line, entry.column + 1, FindingKind::kReview, e});
                } else {
                    ++counts[c].translated;
                }
            }
        }
    }

    // A commented-out entry per key, the last one of the file.
    KeyIndex commented[2];
    for (CatalogKind c : {kMessages, kResources})
        for (std::size_t i = 0; i < target[c].file.commented.size(); ++i)
            commented[c].Set(target[c].file.commented[i].key, static_cast<int>(i));
    KeyIndex reference_keys[2];
    for (CatalogKind c : {kMessages, kResources})
        for (std::size_t i = 0; i < reference[c].file.entries.size(); ++i)
            reference_keys[c].Set(reference[c].file.entries[i].key, static_cast<int>(i));

    // The translation a renamed node is offered: the one entry of the one
    // node gone from under the same parent that used the same word, when no
    // other node there misses it, the gone node looked up only words this
    // node's kind does, and the source text is the same.
    auto offer = [&](CatalogKind c, int n, int w, std::string_view new_source) -> int {
        const int parent = tree.Parent(n);
        if (parent < 0) return -1;
        const std::string word = tree.Words(n, c).Word(w);
        auto missing = vanished[c].missing.find({parent, word});
        if (missing == vanished[c].missing.end() || missing->second != 1) return -1;
        int found = -1, candidates = 0;
        const Catalog& catalog = target[c];
        for (auto it = vanished[c].entries.lower_bound({parent, std::string_view()});
             it != vanished[c].entries.end() && it->first.first == parent; ++it) {
            int with_word = -1;
            bool same_kind = true;
            for (int e : it->second) {
                const std::string_view word_text = catalog.WordOf(e);
                if (tree.Words(n, c).Find(word_text) < 0) same_kind = false;
                if (word_text == word) with_word = e;
            }
            if (with_word < 0 || !same_kind) continue;
            ++candidates;
            found = with_word;
        }
        if (candidates != 1) return -1;
        if (has_source) {
            const int* old_source = reference_keys[c].Find(catalog.file.entries[static_cast<std::size_t>(found)].key);
            if (old_source && reference[c].file.entries[static_cast<std::size_t>(*old_source)].value != new_source)
                return -1;
        }
        return found;
    };

    // Missing keys, in walk order; each is revived, offered or added after
    // its node's own lines, or after whatever the nodes before it placed.
    struct Added {
        CatalogKind c;
        int node, word, anchor;
        std::string key;
    };
    std::vector<Added> to_add;
    int anchor[2] = {target[0].file.header_end, target[1].file.header_end};
    std::size_t adding[2] = {0, 0};
    int too_large = -1;  // the catalog that would pass kMostAddedText
    tree.ForEachWithPrefix([&](int n, std::string_view prefix) {
        for (CatalogKind c : {kMessages, kResources}) {
            Catalog& catalog = target[c];
            if (catalog.last_line[static_cast<std::size_t>(n)] >= 0) anchor[c] = catalog.last_line[static_cast<std::size_t>(n)];
            const NodeKeyWords& words = tree.Words(n, c);
            for (int w = 0; w < words.Count(); ++w) {
                if (!expected(c, n, w) || catalog.slot_entry[static_cast<std::size_t>(tree.Slot(n, c, w))] >= 0) continue;
                if (options.update || options.init) {
                    // Each added key goes out with its value and, at most, a
                    // source comment or a review marker.
                    const std::string_view source_text = has_source ? reference[c].Value(tree.Slot(n, c, w)) : "";
                    adding[c] += 2 * (prefix.size() + words.Word(w).size()) + 2 * source_text.size() + 32;
                    if (adding[c] > kMostAddedText && too_large < 0) too_large = c;
                    if (too_large >= 0) continue;
                }
                std::string key = std::string(prefix).append(words.Word(w));
                // The line is looked up only for a warning that is printed.
                if (quiet) warned = true;
                else warn(source.Shown(), line_of(n), 0, "no \"" + key + "\" in " + catalog.path);
                if (!options.update && !options.init) continue;
                if (const int* dead = commented[c].Find(key)) {
                    const KivCatalogEntry& entry = catalog.file.commented[static_cast<std::size_t>(*dead)];
                    if (!catalog.revived[static_cast<std::size_t>(entry.first_line)]) {
                        for (int l = entry.first_line; l <= entry.last_line; ++l)
                            catalog.revived[static_cast<std::size_t>(l)] = true;
                        continue;
                    }
                }
                // Only where a node is gone can one be offered its translation.
                auto gone = vanished[c].entries.lower_bound({tree.Parent(n), std::string_view()});
                if (gone != vanished[c].entries.end() && gone->first.first == tree.Parent(n))
                    ++vanished[c].missing[{tree.Parent(n), words.Word(w)}];
                to_add.push_back({c, n, w, anchor[c], std::move(key)});
            }
        }
    });
    write_warnings();
    if (too_large >= 0) {
        PrintMessage(Severity::kError, target[too_large].path,
                     std::string("the keys to add come to more than ") + kMostAddedTextShown + "; nothing written");
        return kFailure;
    }
    for (const Added& a : to_add) {
        Catalog& catalog = target[a.c];
        auto add = [&catalog, after = a.anchor](std::string line) { catalog.added.push_back({after, std::move(line)}); };
        const int slot = tree.Slot(a.node, a.c, a.word);
        const std::string_view source_text = has_source ? reference[a.c].Value(slot) : "";
        const int offered = offer(a.c, a.node, a.word, source_text);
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
    if (Catalog& icons = target[kResources]; !icons.file.exists && !icons.added.empty())
        icons.added.insert(icons.added.begin(), {-1, std::string(kIconsSeeded)});
    for (Catalog& catalog : target)
        std::stable_sort(catalog.added.begin(), catalog.added.end(),
                         [](const Catalog::Added& a, const Catalog::Added& b) { return a.after < b.after; });
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        return a.catalog != b.catalog ? a.catalog < b.catalog : a.line < b.line;
    });
    if (!quiet)
        for (const Finding& f : findings)
            warn(target[f.catalog].path, f.line + 1, f.column, FindingText(f, target[f.catalog].file));
    warned = warned || !findings.empty();
    write_warnings();

    if (options.stats)
        for (CatalogKind c : {kMessages, kResources})
            std::printf("%s: %d translated, %d to review, %d empty, %d missing, %d unused\n", target[c].path.c_str(),
                        counts[c].translated, counts[c].review, counts[c].empty, counts[c].missing, counts[c].unused);

    if (!options.update && !options.init) return warned ? kFailure : kSuccess;
    // Both catalogs are written together: each is complete beside its file
    // before either replaces its file.
    auto writes = std::make_unique<kivdb_session::FileWrites>();
    bool made_folder = false;
    auto fail = [&](const std::string& where, const std::string& error) {
        PrintMessage(Severity::kError, where, error);
        writes.reset();  // its temporary files first, then the folder made for them
        if (made_folder) ::rmdir(fs::path(target[0].path).parent_path().c_str());
        return kFailure;
    };
    for (CatalogKind c : {kMessages, kResources}) {
        Catalog& catalog = target[c];
        // A new file takes the source language's line endings.
        if (!catalog.file.exists && has_source) catalog.file.crlf = reference[c].file.crlf;
        // A catalog not there before has only the added lines.
        if (!catalog.file.exists && catalog.added.empty()) continue;
        if (!options.in_place) {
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
    if (!error.empty()) return fail(directory, error);
    return kSuccess;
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
