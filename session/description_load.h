// A description loaded from a text or a file: the tree (with its catalog
// texts when asked), where its blocks lie, or its first problem as data.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "reader/source_map.h"
#include "session/tree_ptr.h"

namespace kivdb_session {

// Why a description did not load. The words never carry the reader's
// "Line %d : " prefix: the place is given apart, and each front says it in
// its own form.
struct LoadProblem {
    std::string code;     // from the checker's table; empty when only the reader spoke
    int line = 0;         // 1-based; 0 when the problem has no line
    int column = 0;       // 1-based, in bytes; 0 when unknown
    std::string message;
};

struct LoadRequest {
    std::string name;  // the description's name, which names its catalogs
    // The catalogs' directories, ";"-separated; none: KivMsgCatalogPath.
    std::optional<std::string> search_path;
    bool with_catalogs = false;
    // With catalogs: their texts as the caller read them, in place of the
    // search path; one that is not given counts as missing.
    struct Catalogs {
        std::optional<std::string> messages, resources;
    };
    std::optional<Catalogs> catalogs;
    bool with_map = false;  // keep the places of the blocks and statements
    // Who places a refusal: the checker, which goes past where the reader
    // stops and has its own words for what the reader leaves unsaid (and
    // never a message left over from a list that read fine), or the
    // reader alone.
    bool placed_by_checker = true;
    std::string shown;  // the file named in the checker's problems
};

struct LoadedDescription {
    TreePtr root;
    std::unique_ptr<KivDBSourceMap> map;  // with_map: filled even when the load fails
    LoadProblem problem;                  // when there is no tree
    bool ok() const { return root != nullptr; }
};

LoadedDescription LoadText(std::string_view text, const LoadRequest& request);

// The whole content of a regular file of at most the input limit
// (host/input_file.h); false, errno and `why` telling why, when it is
// refused or cannot be read. A FIFO or a device is refused unopened.
bool ReadFile(const std::string& path, std::string& content, std::string* why = nullptr);
// The same as a value: nothing when the file does not exist or cannot be read.
std::optional<std::string> ReadWhole(const std::string& path);

}  // namespace kivdb_session
