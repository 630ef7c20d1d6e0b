// A description loaded from a text in memory: the tree (with its catalog
// texts when asked) or the reader's message, and where its blocks lie.
#pragma once

#include <memory>
#include <string>

#include "model/dialog_node.h"

class KivDBSourceMap;

namespace kivdb_lsp {

struct ReleaseNode {
    void operator()(KivDBDialog* node) const {
        if (node) node->Release();
    }
};
using TreePtr = std::unique_ptr<KivDBDialog, ReleaseNode>;

struct LoadedText {
    TreePtr root;
    int line = -1;         // 0-based line of the reader's message, -1 without one
    std::string message;   // without the reader's "Line %d : " prefix
};

// `name` names the catalogs, looked up along `search_path`; `map`, when
// given, receives the places of the blocks and statements.
LoadedText LoadText(const std::string& text, const std::string& name, const std::string& search_path,
                    bool with_catalogs, KivDBSourceMap* map = nullptr);

}  // namespace kivdb_lsp
