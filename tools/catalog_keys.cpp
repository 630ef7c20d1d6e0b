#include "tools/catalog_keys.h"

#include "model/component_node.h"
#include "reader/catalog_keys.h"

namespace kivdb_tool {

namespace {

constexpr std::string_view kColumnTitle = "ColumnTitle";

// The reader's own list of the kind's key words.
bool ReaderLooksUp(int kind, bool resource, std::string_view word) {
    int count = KivDBCatalogKeyCount(kind);
    for (int i = 0; i < count; ++i) {
        KivDBCatalogKey key = KivDBCatalogKeyAt(kind, i);
        if (key.word && key.resource == resource && word == key.word) return true;
    }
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
    if (!KivDBReadsColumnTitles(node.GetKind())) return 0;
    auto* list = dynamic_cast<const KivDBComponent*>(&node);
    return list ? list->GetColumnCount() : 0;
}

bool ReadsTitle(const KivDBDialog& node) { return ReaderLooksUp(node.GetKind(), false, "Title"); }

bool ReadsMessage(const KivDBDialog& node, std::string_view word) {
    return ReaderLooksUp(node.GetKind(), false, word) || IsColumnTitle(word, ColumnTitleCount(node));
}

bool ReadsResource(const KivDBDialog& node, std::string_view word) {
    return ReaderLooksUp(node.GetKind(), true, word);
}

}  // namespace kivdb_tool
