#include "tools/catalog_keys.h"

#include <initializer_list>

#include "model/component_node.h"

namespace kivdb_tool {

namespace {

struct KindKeys {
    std::initializer_list<int> kinds;
    std::initializer_list<std::string_view> messages;
    std::initializer_list<std::string_view> resources;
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
constexpr std::string_view kColumnTitle = "ColumnTitle";

const KindKeys* KeysOfKind(int kind) {
    for (const KindKeys& entry : kKindKeys)
        for (int k : entry.kinds)
            if (k == kind) return &entry;
    return nullptr;
}

bool Holds(std::initializer_list<std::string_view> words, std::string_view word) {
    for (std::string_view w : words)
        if (w == word) return true;
    return false;
}

// "ColumnTitle" + a number from 1 to the count, written as the reader forms it.
bool IsColumnTitle(std::string_view word, int count) {
    if (word.substr(0, kColumnTitle.size()) != kColumnTitle) return false;
    std::string_view digits = word.substr(kColumnTitle.size());
    if (digits.empty() || digits.size() > 9 || digits[0] == '0') return false;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= count;
}

}  // namespace

int ColumnTitleCount(const KivDBDialog& node) {
    if (node.GetKind() != kMultiList) return 0;
    auto* list = dynamic_cast<const KivDBComponent*>(&node);
    return list ? list->GetColumnCount() : 0;
}

bool ReadsTitle(const KivDBDialog& node) {
    const KindKeys* keys = KeysOfKind(node.GetKind());
    return keys && Holds(keys->messages, "Title");
}

bool ReadsMessage(const KivDBDialog& node, std::string_view word) {
    const KindKeys* keys = KeysOfKind(node.GetKind());
    if (keys && Holds(keys->messages, word)) return true;
    return IsColumnTitle(word, ColumnTitleCount(node));
}

bool ReadsResource(const KivDBDialog& node, std::string_view word) {
    const KindKeys* keys = KeysOfKind(node.GetKind());
    return keys && Holds(keys->resources, word);
}

}  // namespace kivdb_tool
