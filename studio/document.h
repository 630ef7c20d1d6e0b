// One dialog being designed: the description's tree with the texts of each
// catalog language, the history of the edits, and the files it came from.
//
// The document is the one copy of the truth; every page showing it is a
// view that sends operations (operations.h) and is told of each new version.
// Each call takes the document's lock, so edits from several pages are
// applied one at a time, each numbered by the version it produced.
//
// Saving writes the description and the catalogs of every language through
// the library's writer, only the files whose text changed, as one set: every
// file of it or none (a file a symbolic link names is replaced, the link
// kept, with its owner and mode). A file whose rewriting would lose something (a
// comment, a block outside the tree, a setting that would not read back; for
// a catalog, any other form than the writer's) is refused, and a
// file changed on disk since it was loaded is not overwritten unless the
// designer says to keep their version.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "session/description_load.h"
#include "studio/file_stamp.h"
#include "studio/node_texts.h"
#include "studio/operations.h"
#include "studio/orphans.h"
#include "studio/served_paths.h"

class KivDBDialog;

namespace kivdb_studio {

// An answer for the page: an HTTP status and a JSON body.
struct Reply {
    int status = 200;
    nlohmann::json body;
};

class Document {
public:
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Loads the description and its catalogs; null and `error` when it does not load.
    static std::unique_ptr<Document> Open(const DescriptionFile& file, std::vector<Language> languages, std::string& error);
    // A new dialog of a window kind (1 to 4), not yet on disk.
    static std::unique_ptr<Document> Create(const DescriptionFile& file, int kind, std::string& error);

    const DescriptionFile& file() const { return file_; }
    // The language of that code, or -1.
    int LanguageIndex(const std::string& code) const;

    // A user action: {"ops": [...], "lang": CODE}: every operation or none;
    // one step of undo.
    Reply Apply(const nlohmann::json& action);
    Reply Undo();
    Reply Redo();
    // {"keep": true} overwrites files changed on disk with this version.
    Reply Save(const nlohmann::json& request);
    // Drops the edits and the history and reads the files again.
    Reply Reload();
    // The whole state for a page showing one language.
    nlohmann::json State(std::size_t language);
    // The same as JSON text, with `extra`'s members. Given `since`, the
    // version a page shows, and when the order of the nodes has not changed
    // since then, only the nodes changed since: "changed_nodes" [[index,
    // node], ...] and "since" in place of "nodes".
    std::string StateText(std::size_t language, std::optional<long> since, const nlohmann::json& extra);
    // Only its tree (the state's "nodes"), without the checker's problems.
    nlohmann::json Nodes(std::size_t language);
    // The same tree made afresh from the nodes, none of it kept from
    // earlier versions: what the kept one must always equal.
    nlohmann::json FreshNodes(std::size_t language);
    // The dialog in that language as the preview draws it; empty and `error`
    // when it cannot. `with_font` false: without the font's data, for a page
    // that has it already.
    std::string Preview(std::size_t language, std::string& error, bool with_font = true);
    long Version();
    // The files as last loaded or saved: where, what they held then and its stamp.
    struct FileOnDisk {
        std::string path;
        FileStamp stamp;
        std::string text;
    };
    std::vector<FileOnDisk> FilesOnDisk();
    // Wakes the pages waiting for news without an edit (a file changed on
    // disk): a new version of the same state, as clean as it was.
    void Notify();
    // Waits until the version is newer than `seen` or the time is up; gives the version.
    long WaitNewer(long seen, std::chrono::milliseconds patience);

private:
    struct Group {
        nlohmann::json operations;
        std::size_t language = 0;
        std::vector<UndoStep> undo;
        // What its operations changed, of every tree: the nodes whose
        // texts are made again, and whether nodes came or went.
        std::vector<const KivDBDialog*> touched;
        bool structure = false;
        bool whole = false;  // an operation of unknown reach: every text made again
        bool description = false;  // may have changed the description's text (not only catalog texts)
    };
    struct Output {
        std::string path;
        int what;  // 0 description, 1 message catalog, 2 resource catalog
        std::size_t language;
        std::string written;  // the writer's text as last loaded or saved
        FileStamp stamp;      // the file as last loaded or saved
        std::string loss;     // what rewriting the file as `written` would lose, empty for nothing
    };

    Document() = default;
    std::string Load();
    void Release();
    // The catalogs of a language as read beneath the served directory; the error, or empty.
    std::string ReadCatalogs(std::size_t language, kivdb_session::LoadRequest::Catalogs& catalogs);
    TreeSet Trees(std::size_t language);
    std::string Generate(const Output& output);
    // Applies a group's operations; all or nothing.
    std::string Run(Group& group);
    void Changed();
    // The kept texts of every language after that group ran, forwards or backwards.
    void Refresh(const Group& group);
    NodeTexts& TextsOf(std::size_t language);
    nlohmann::json Problems();
    // Takes the orphaned blocks of the description as loaded, or gives none.
    void TakeOrphans(const KivDBSourceMap& map, std::vector<kivdb_session::LoadRequest>& requests);
    // What saving the description would lose: for a file with orphaned
    // blocks, judged on the text as the designer's choices repair it.
    std::string DescriptionLoss();
    // Whether the orphans differ from the file's: one re-parented or deleted,
    // or one the file no longer holds (brought back by an undo after a save).
    bool OrphansChanged() const;

    std::mutex mutex_;
    std::condition_variable changed_;
    DescriptionFile file_;
    std::shared_ptr<const ServedFiles> files_;  // every read and write goes through it
    std::vector<Language> languages_;
    std::vector<KivDBDialog*> roots_;
    std::vector<NodeTexts> texts_;  // one per tree, made on first use
    std::vector<Output> outputs_;
    std::vector<Group> done_, undone_;
    long version_ = 1;
    long saved_version_ = 1;
    // The description as last loaded or saved: while its own form holds what
    // the tree cannot (an orphaned block, a misspelled style), its problems
    // are the ones that matter.
    std::string description_on_disk_;
    // The orphaned blocks: one holder per language beside its tree (the
    // orphans waiting for a decision are its children), those of the file
    // on disk with the node of each in the first language (a reference held,
    // to tell where it went), and the name of the file's root.
    std::vector<KivDBDialog*> orphans_;
    std::vector<OrphanBlock> orphan_blocks_;
    std::vector<KivDBDialog*> orphan_nodes_;
    std::string orphan_root_;
    nlohmann::json problems_;
    long problems_version_ = 0;
    // Whether the description's text may differ from the one last checked.
    bool description_changed_ = true;
    // The texts the problems were found in.
    struct Checked {
        bool done = false;
        std::string text;  // the description as it would be saved
        bool with_file = false;
        std::string file;  // the description on disk, when its problems were included
        explicit operator bool() const { return done; }
    } checked_;
};

}  // namespace kivdb_studio
