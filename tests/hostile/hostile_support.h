// Loading descriptions written on the fly, from memory or from a directory
// of the test process.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "model/dialog_node.h"
#include "reader/resource_parser.h"
#include "session/tree_ptr.h"
#include "tests/support/temp_dir.h"

namespace kivhostile {

// The directory of the files that the file tests write, one per process.
inline const TempDir& Scratch() {
    static TempDir directory;
    return directory;
}

using Tree = kivdb_session::TreePtr;

struct LoadResult {
    int loaded = 0;
    std::string message;
    int line = 0;
    Tree root;
};

inline LoadResult Result(KivDBResourceParser& parser, int loaded) {
    LoadResult result;
    result.loaded = loaded;
    KivString message;
    result.line = parser.GetError(message);
    result.message = message.CastToCharPtr();
    result.root.reset(parser.GetDBDialog());
    return result;
}

inline void SetMode(KivDBResourceParser& parser, int mode) {
    parser.SetMode(mode == 1 ? KivDBResourceParser::KivDBParserWithCatalogs
                             : KivDBResourceParser::KivDBParserStructureOnly);
}

// Loads the file of that name from the scratch directory (or `path`).
inline LoadResult LoadNamed(const std::string& name, int mode = 0, const std::string* path = nullptr) {
    KivDBResourceParser parser;
    SetMode(parser, mode);
    const std::string directory = path ? *path : Scratch().Path();
    return Result(parser, parser.LoadDialogResources(KivString(name.c_str()), directory.c_str()));
}

// Loads a text as the description "Hostile".
inline LoadResult LoadText(const std::string& text, int mode = 0) {
    KivDBResourceParser parser;
    SetMode(parser, mode);
    return Result(parser, parser.LoadDialogText(text.data(), text.size(), "Hostile", Scratch().Path().c_str()));
}

// The cases of 100,000 nodes are skipped when KIVDB_SKIP_LARGE is set (the
// Valgrind run sets it: they take minutes there and prove nothing more).
inline bool SkipLarge() {
    const char* value = std::getenv("KIVDB_SKIP_LARGE");
    return value != nullptr && *value != '\0' && *value != '0';
}

inline std::string ReadFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return {};
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    std::fclose(file);
    return text;
}

inline int Depth(const KivDBDialog* node) {
    int depth = 0;
    while (node != nullptr && node->GetChildCount() > 0) {
        node = node->GetChild(1);
        ++depth;
    }
    return depth;
}

}  // namespace kivhostile
