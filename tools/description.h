// Finding and loading the description named by a command-line argument.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/dialog_node.h"
#include "reader/resource_parser.h"
#include "reader/source_map.h"
#include "session/description_load.h"
#include "session/tree_ptr.h"
#include "tools/command.h"

namespace kivdb_tool {

using kivdb_session::ReadFile;
using kivdb_session::TreePtr;

// Where a description comes from.
struct DescriptionSource {
    std::string argument;     // as given on the command line
    std::string name;         // description name (file name without ".KivDlg")
    std::string file;         // the file that is read; empty when none was found
    std::string directory;    // the directory of that file
    std::string search_path;  // what the reader is given; empty means $KivMsgCatalogPath
    bool has_search_path = false;
    bool standard_input = false;  // "-": the text comes from standard input
    // The path shown in messages: "<stdin>", the file when found, else the
    // argument.
    const std::string& Shown() const;
};

// A FILE is any argument holding "/" or ending in ".KivDlg": it is read from
// its own directory, and --path (when given) is searched before that
// directory for its catalogs. A NAME is looked up along --path, else along
// $KivMsgCatalogPath. Where the command takes it, "-" is standard input,
// named by --name or else by its root, its catalogs found along --path or
// $KivMsgCatalogPath.
DescriptionSource Resolve(const std::string& argument, const CommonOptions& options);

// The file of the source's set (the description, or a catalog of its name
// along its search path) that `output` names; empty when it names none.
std::string FileOfTheSet(const DescriptionSource& source, const std::string& output);

// The result of a load: the tree, or the failure as a located message.
struct Loaded {
    TreePtr root;
    int line = 0;          // 1-based line of the failure, 0 when it has none
    std::string message;   // the failure without the reader's "Line %d : " prefix
    std::string text;      // the description text as read
    std::unique_ptr<KivDBSourceMap> map;  // where its blocks lie, when asked for
    bool ok() const { return root != nullptr; }
};

// The name the catalogs go by: the source's or, for standard input without
// --name, its root's (empty when the text has no root).
std::string CatalogName(const DescriptionSource& source, const std::string& text);

// Reads the description text; false, with the reason in `problem`, when
// there is no such file, it cannot be read, or it is not the file named
// (hidden by another on the search path).
bool ReadDescription(const DescriptionSource& source, std::string& text, std::string& problem);

// Loads with mode 1 (catalogs) or 0 (structure only), with the source map
// of the text when `with_map`.
Loaded Load(const DescriptionSource& source, int mode, bool with_map = false);
// The same for a text already read (a second load of the same text, say
// with the map a first load went without).
Loaded LoadText(const DescriptionSource& source, int mode, std::string text, bool with_map = false);

// The same without the text and the map: the reader takes the text over
// instead of copying it, so that a large description is held once. A
// failure is told as Load tells it.
// With `lines`, where each block begins (reader/resource_parser.h).
Loaded LoadTree(const DescriptionSource& source, int mode, std::vector<KivDBBlockLine>* lines = nullptr);

// Whether the source (its file, or standard input as read) holds exactly
// `text`, compared a piece at a time.
bool SourceHolds(const DescriptionSource& source, std::string_view text);

// "FILE:LINE: error: MESSAGE" (or "FILE: error: MESSAGE" without a line) on
// stderr.
void PrintLoadError(const DescriptionSource& source, const Loaded& loaded);

// Loads, and on failure prints the error and gives null.
TreePtr LoadOrReport(const DescriptionSource& source, int mode);
// The same with the text and its source map; on failure the error is
// printed and the result is not ok().
Loaded LoadMappedOrReport(const DescriptionSource& source, int mode);

// The catalog directory (one language) a catalogs run works on: the first
// directory of the search path (the option, else for a NAME the variable,
// as the reader takes them), else the description's own, which holds the
// source language's catalogs.
std::string LanguageDirectory(const DescriptionSource& source, const CommonOptions& options);

}  // namespace kivdb_tool
