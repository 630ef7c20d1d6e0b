#include "tools/catalog_keys.h"

#include <initializer_list>

#include "model/component_node.h"

namespace kivdb_tool {

namespace {

struct KindKeys {
    std::initializer_list<int> kinds;
    std::initializer_list<const char*> messages;
    std::initializer_list<const char*> resources;
};

// The reader's lookups, kind by kind; kinds not listed read nothing.
const KindKeys kKindKeys[] = {
    {{104, 105, 106, 107, 108, 109, 123}, {"Help", "ShortHelp", "LongHelp"}, {}},
    {{131, 132, 133}, {"Mnemonic", "Accelerator", "Help"}, {"Icon"}},
    {{101, 102, 103}, {"Title", "Help", "ShortHelp", "LongHelp"}, {"Icon", "IconSel", "IconFocus", "IconDisabled"}},
    {{3, 14, 15}, {"Title"}, {}},
    {{1, 122}, {"Title"}, {"Icon"}},
    {{32}, {"Help", "ShortHelp", "Mnemonic", "Title"}, {}},
    {{2}, {"BOK", "BCancel", "BHelp", "BApply", "Title"}, {}},
    {{4},
     {"BOK", "BCancel", "BHelp", "BApply", "Title", "BFilter", "FilterLabel", "DirectoriesLabel", "FilesLabel",
      "SelectionLabel"},
     {}},
};

constexpr int kMultiList = 105;

}  // namespace

NodeKeys KeysOf(const KivDBDialog& node) {
    NodeKeys keys;
    int kind = node.GetKind();
    for (const KindKeys& entry : kKindKeys) {
        bool match = false;
        for (int k : entry.kinds) match = match || k == kind;
        if (!match) continue;
        for (const char* word : entry.messages) {
            keys.messages.emplace_back(word);
            // A title the reader looks up is one the node shows.
            if (std::string(word) == "Title") keys.required.emplace_back(word);
        }
        for (const char* word : entry.resources) keys.resources.emplace_back(word);
    }
    if (kind == kMultiList)
        if (auto* list = dynamic_cast<const KivDBComponent*>(&node))
            for (int i = 1; i <= list->GetColumnCount(); ++i) {
                keys.messages.push_back("ColumnTitle" + std::to_string(i));
                keys.required.push_back("ColumnTitle" + std::to_string(i));
            }
    return keys;
}

}  // namespace kivdb_tool
