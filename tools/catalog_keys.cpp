#include "tools/catalog_keys.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "model/component_node.h"
#include "reader/catalog_keys.h"

namespace kivdb_tool {

namespace {
constexpr std::string_view kColumnTitle = "ColumnTitle";
constexpr std::string_view kTitle = "Title";

KindKeyWords ReadKindKeyWords(int kind, bool resource) {
    KindKeyWords words;
    const int count = KivDBCatalogKeyCount(kind);
    for (int i = 0; i < count; ++i) {
        KivDBCatalogKey key = KivDBCatalogKeyAt(kind, i);
        if (key.word && key.resource == resource) words.words.emplace_back(key.word);
    }
    for (int i = 0; i < words.Count(); ++i)
        if (words.words[static_cast<std::size_t>(i)] == kTitle) words.title = i;
    words.column_titles = !resource && KivDBReadsColumnTitles(kind);
    return words;
}

// The kinds the reader knows are small numbers: a table for them, a map
// for any other.
constexpr int kTabledKinds = 256;

const KindKeyWords& KeyWordsOf(int kind, bool resource) {
    if (kind >= 0 && kind < kTabledKinds) {
        static const auto table = [] {
            auto t = std::make_unique<KindKeyWords[]>(2 * kTabledKinds);
            for (int k = 0; k < kTabledKinds; ++k)
                for (bool r : {false, true}) t[2 * k + r] = ReadKindKeyWords(k, r);
            return t;
        }();
        return table[static_cast<std::size_t>(2 * kind + resource)];
    }
    static std::mutex lock;
    static std::map<std::pair<int, bool>, KindKeyWords> others;
    std::lock_guard<std::mutex> guard(lock);
    auto it = others.find({kind, resource});
    if (it == others.end()) it = others.emplace(std::pair{kind, resource}, ReadKindKeyWords(kind, resource)).first;
    return it->second;
}
}  // namespace

const KindKeyWords NodeKeyWords::kNone;

NodeKeyWords::NodeKeyWords(const KivDBDialog& node, bool resource)
    : listed_(&KeyWordsOf(node.GetKind(), resource)) {
    if (listed_->column_titles)
        if (auto* list = dynamic_cast<const KivDBComponent*>(&node))
            columns_ = list->GetColumnCount() > 0 ? list->GetColumnCount() : 0;
}

std::string NodeKeyWords::Word(int id) const {
    if (id < listed_->Count()) return std::string(listed_->words[static_cast<std::size_t>(id)]);
    return std::string(kColumnTitle) + std::to_string(id - listed_->Count() + 1);
}

int NodeKeyWords::Find(std::string_view word) const {
    for (int i = 0; i < listed_->Count(); ++i)
        if (word == listed_->words[static_cast<std::size_t>(i)]) return i;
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
    return value >= 1 && value <= columns_ ? listed_->Count() + value - 1 : -1;
}

bool NodeKeyWords::Required(int id) const { return id >= listed_->Count() || id == listed_->title; }

std::string ShownKey(std::string_view start, std::string_view end) {
    const std::size_t size = start.size() + end.size();
    if (size <= kShownKeyBytes) return std::string(start).append(end);
    auto at = [&](std::size_t i) { return i < start.size() ? start[i] : end[i - start.size()]; };
    auto part = [&](std::size_t from, std::size_t to) {
        std::string text;
        for (std::size_t i = from; i < to; ++i) text += at(i);
        return text;
    };
    // Each side keeps as much as the marker between leaves, and never a
    // piece of a UTF-8 sequence: a cut inside one moves to its edge.
    constexpr std::size_t kSide = (kShownKeyBytes - 24) / 2;
    auto inside = [&](std::size_t i) { return (static_cast<unsigned char>(at(i)) & 0xC0) == 0x80; };
    std::size_t head = kSide, tail = size - kSide;
    while (head > 0 && inside(head)) --head;
    while (tail < size && inside(tail)) ++tail;
    return part(0, head) + "[... " + std::to_string(tail - head) + " bytes ...]" + part(tail, size);
}

}  // namespace kivdb_tool
