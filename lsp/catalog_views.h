// The catalogs as the editor holds them. A client may apply the server's
// workspace edits to catalog buffers without saving them and without ever
// telling the server about those buffers; the texts the edits produced are
// then the catalogs' texts for every later request and diagnostic, until
// the client sends its own view of the file (didOpen/didChange) or the
// file changes on disk. Each text held stands for its file in every
// catalog load of the process, so the checker, the reader and the hover
// all read it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/outline.h"

namespace kivdb_lsp {

struct World;

// The catalog texts a rename's edits produce, held once the description's
// text shows the client applied the edit.
struct PendingRename {
    std::string uri;            // the description
    std::string before;         // its text when the rename was answered
    std::vector<Span> spans;    // what the rename replaced in `before`, in text order
    std::string old_name, new_name;
    std::string after;          // `before` with every replacement made
    std::map<std::string, std::string> catalogs;  // catalog path to its text after the edit
};

class CatalogViews {
public:
    CatalogViews() = default;
    CatalogViews(const CatalogViews&) = delete;
    CatalogViews& operator=(const CatalogViews&) = delete;
    ~CatalogViews();  // every file is given back

    // The text held for the catalog at `path`, or nothing (the file is read).
    std::optional<std::string> Text(const std::string& path) const;
    // The client's own view of the file: it replaces what an edit produced.
    void Synced(const std::string& path, const std::string& text);
    // The client closed the file: the disk is its text again.
    void Closed(const std::string& path);
    // The file changed on disk: what an edit produced is no longer held.
    // True when something was.
    bool ChangedOnDisk(const std::string& path);
    // Gives back every file whose disk text is not the one an edit was
    // made on (saved, or changed by another program). True when any was.
    bool Refresh();

    void Expect(PendingRename rename) { pending_ = std::move(rename); }
    // The description's new text: holds the pending rename's catalog texts
    // when the text shows every replacement made, forgets them when it shows
    // the rename was not applied, and waits while it is partly made. True
    // when texts were taken up.
    bool DescriptionChanged(const std::string& uri, const std::string& text);

private:
    struct Held {
        std::string text;
        std::optional<std::string> disk;  // the file's text when the edit was made; none for a synced view
    };
    std::map<std::string, Held> held_;
    std::optional<PendingRename> pending_;
    void Hold(const std::string& path, Held held);
    void GiveBack(std::map<std::string, Held>::iterator it);
};

// Whether `text` is `before` with some of the replacements of `spans` (each
// `old_name` becoming `new_name`) made, and only those.
bool PartlyRenamed(std::string_view before, const std::vector<Span>& spans, std::string_view old_name,
                   std::string_view new_name, std::string_view text);

// Whether a URI names a catalog file rather than a description.
bool IsCatalogUri(const std::string& uri);

// A catalog changed as the editor holds it: every description's
// diagnostics are due again.
void ScheduleDescriptions(World& world);
// The client sent a document's text: a catalog's becomes its view of the
// file, a description's diagnostics are due (and a rename it shows applied
// is taken up).
class Document;
void DocumentChanged(World& world, const Document& document);
// The client closed a document.
void DocumentClosed(World& world, const std::string& uri);

}  // namespace kivdb_lsp
