#include "tools/catalog_keys.h"

#include "model/component_node.h"
#include "reader/catalog_keys.h"

namespace kivdb_tool {

namespace {
constexpr std::string_view kColumnTitle = "ColumnTitle";
constexpr std::string_view kTitle = "Title";
}  // namespace

NodeKeyWords::NodeKeyWords(const KivDBDialog& node, bool resource) : kind_(node.GetKind()), resource_(resource) {
    const int count = KivDBCatalogKeyCount(kind_);
    for (int i = 0; i < count; ++i) {
        KivDBCatalogKey key = KivDBCatalogKeyAt(kind_, i);
        if (key.word && key.resource == resource) ++listed_;
    }
    if (!resource && KivDBReadsColumnTitles(kind_))
        if (auto* list = dynamic_cast<const KivDBComponent*>(&node))
            columns_ = list->GetColumnCount() > 0 ? list->GetColumnCount() : 0;
}

const char* NodeKeyWords::Listed(int i) const {
    const int count = KivDBCatalogKeyCount(kind_);
    for (int k = 0; k < count; ++k) {
        KivDBCatalogKey key = KivDBCatalogKeyAt(kind_, k);
        if (key.word && key.resource == resource_ && i-- == 0) return key.word;
    }
    return "";
}

std::string NodeKeyWords::Word(int id) const {
    if (id < listed_) return Listed(id);
    return std::string(kColumnTitle) + std::to_string(id - listed_ + 1);
}

int NodeKeyWords::Find(std::string_view word) const {
    for (int i = 0; i < listed_; ++i)
        if (word == Listed(i)) return i;
    // "ColumnTitle" and a number from 1 to the count, written as the reader
    // forms it.
    if (word.substr(0, kColumnTitle.size()) != kColumnTitle) return -1;
    std::string_view digits = word.substr(kColumnTitle.size());
    if (digits.empty() || digits.size() > 9 || digits[0] == '0') return -1;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= columns_ ? listed_ + value - 1 : -1;
}

bool NodeKeyWords::Required(int id) const { return id >= listed_ || Listed(id) == kTitle; }

}  // namespace kivdb_tool
