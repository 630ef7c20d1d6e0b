// What both comparisons of the two roads share: the dialogs in a fixed
// order, and the description tree each is built from.
#pragma once

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/dialog_node.h"
#include "reader/resource_parser.h"
#include "session/tree_ptr.h"
#include "tests/codegen/generated_dialog.h"
#include "tests/support/tree_builder.h"

namespace kivcodegen {

struct ReleaseObject {
    void operator()(KivBaseUnknown* object) const {
        if (object) object->Release();
    }
};
using WidgetPtr = std::unique_ptr<KivDialog, ReleaseObject>;
using TreePtr = kivdb_session::TreePtr;

inline std::vector<GeneratedDialog> Sorted() {
    std::vector<GeneratedDialog> dialogs = Registry();
    std::sort(dialogs.begin(), dialogs.end(), [](const GeneratedDialog& a, const GeneratedDialog& b) {
        return std::string(a.set) + "/" + a.name < std::string(b.set) + "/" + b.name;
    });
    return dialogs;
}

inline TreePtr LoadStructure(const GeneratedDialog& dialog) {
    if (dialog.tree_file[0] != '\0') {
        std::ifstream in(dialog.tree_file, std::ios::binary);
        std::ostringstream lines;
        lines << in.rdbuf();
        std::string error;
        kivtest::TreePtr tree = kivtest::BuildTree(lines.str(), &error);
        return TreePtr(error.empty() ? tree.release() : nullptr);
    }
    KivDBResourceParser reader;
    reader.SetMode(KivDBResourceParser::KivDBParserStructureOnly);
    if (!reader.LoadDialogResources(KivString(dialog.name), dialog.directory)) return nullptr;
    return TreePtr(reader.GetDBDialog());
}

}  // namespace kivcodegen
