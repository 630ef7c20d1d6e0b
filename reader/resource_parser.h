// The description reader: loads a dialog description file (name + ".KivDlg")
// found along a search path into a tree of description nodes, optionally
// filled with the texts of the dialog's message catalog and the icon names
// of its resource catalog.
//
// Ownership: the tree of a successful load belongs to the caller, who
// releases its root (GetDBDialog) with Release(). Every other node the load
// made (roots after the first, blocks whose father does not exist, the nodes
// of a failed load) is released by the parser before the load returns.
//
// The parser never changes the locale of the process; loads on different
// parser objects may run at the same time. A parser is used by one thread at
// a time.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "host/strings.h"

class KivDBDialog;
class KivMsgCatalog;
class KivRscCatalog;
class KivDBSourceMap;
struct KivDBParserState;

// Where a block begins (SetBlockLines).
struct KivDBBlockLine {
    const KivDBDialog* node = nullptr;
    int line = 0;  // 1-based
};

class KivDBResourceParser {
public:
    enum KivDBParserMode { KivDBParserStructureOnly = 0, KivDBParserWithCatalogs = 1 };

    KivDBResourceParser();
    ~KivDBResourceParser();
    // Forbidden: the parser owns its text and father table, and a copy would
    // have nothing meaningful to share with its source.
    KivDBResourceParser(const KivDBResourceParser&) = delete;
    KivDBResourceParser& operator=(const KivDBResourceParser&) = delete;

    // Catalog texts are loaded only in KivDBParserWithCatalogs (the default).
    void SetMode(KivDBParserMode mode);
    // Loads the description of that name; `path` is a ";"-separated list of
    // directories, or null for the value of KivMsgCatalogPath. 1 on success,
    // 0 on failure (GetError then tells why).
    int LoadDialogResources(const KivString& name, const char* path);
    // Loads the description held in `length` bytes at `text`, as if a file
    // held them (a NUL byte ends the description; a UTF-8 byte order mark at
    // the start is passed over). `name` is the dialog's name for its
    // catalogs, `path` their search path as above. The parser keeps its own
    // copy; the caller's text may go once the call returns.
    int LoadDialogText(const char* text, size_t length, const KivString& name, const char* path);
    // The same with the caller's string, which the parser takes over and
    // reads where it lies instead of copying it.
    int LoadDialogText(std::string&& text, const KivString& name, const char* path);
    // The map that the following loads fill with the places of blocks and
    // statements (reader/source_map.h); null, the default, records nothing.
    // The map stays the caller's and must outlive those loads.
    void SetSourceMap(KivDBSourceMap* map);
    // Where each block of the following loads begins: its node and the
    // 1-based line of its class name, in text order (the line a source map
    // gives the block). Blocks outside the tree handed out are among them,
    // their nodes gone once the load returns: look up the tree's nodes
    // only. A small fraction of a source map, for a tool that names the
    // lines of nodes and nothing more. Null, the default, records nothing;
    // the list stays the caller's and must outlive those loads.
    void SetBlockLines(std::vector<KivDBBlockLine>* lines);
    // False: the following loads let their text (and the storage of the
    // name lookups) go as soon as the blocks are read, before the catalogs
    // are read and the tree is assembled, so that a load with catalogs
    // never holds the text beside them; a parser used again then takes
    // fresh storage for each. Without effect while a map is given, which
    // reads the text to the end. True by default.
    void SetTextKept(bool kept);
    // The catalogs the following loads take their texts from, in place of
    // those found along the path (a caller that reads the files its own
    // way); a null one counts as missing. Copies of the two are kept;
    // ClearCatalogs goes back to the path.
    void SetCatalogs(const KivMsgCatalog* messages, const KivRscCatalog* resources);
    void ClearCatalogs();
    // The first root of the last successful load, or null.
    KivDBDialog* GetDBDialog() const;
    // Copies the last recorded message and answers the line counter (lines
    // counted from 0).
    int GetError(KivString& message) const;
    // The same message as data: copies its words, without the "Line %d : "
    // that GetError's text begins with, and answers the line that prefix
    // names (counted from 0), or -1 for a message without one.
    int GetErrorWords(KivString& words) const;

private:
    std::unique_ptr<KivDBParserState> state_;
};
