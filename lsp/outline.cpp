#include "lsp/outline.h"

#include <algorithm>

#include "model/kinds.h"

namespace kivdb_lsp {

int KindOfClass(std::string_view class_name) {
    for (int i = 0; i < KindCount(); ++i) {
        const KivKindInfo& kind = AllKinds()[i];
        // The reader takes every class name but the black box's.
        if (class_name == kind.class_name && kind.code != 19) return kind.code;
    }
    return 0;
}

Outline::Outline(std::string_view text) : index_(kivdb_format::IndexBlocks(text)) {
    std::size_t count = index_.blocks.size();
    kinds_.resize(count);
    parents_.assign(count, -1);
    children_.resize(count);
    std::unordered_map<std::string_view, int> kind_of;
    for (int i = 0; i < KindCount(); ++i)
        if (AllKinds()[i].code != 19) kind_of.emplace(AllKinds()[i].class_name, AllKinds()[i].code);
    by_name_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const kivdb_format::Block& block = index_.blocks[i];
        auto kind = kind_of.find(block.class_name);
        kinds_[i] = kind == kind_of.end() ? 0 : kind->second;
        by_name_.emplace(block.name, static_cast<int>(i));
    }
    // Children in file order, the ones kept out of the grid after the others.
    std::vector<int> later;
    for (std::size_t i = 0; i < count; ++i) {
        int father = FatherStatement(static_cast<int>(i));
        if (father < 0) continue;
        int parent = Find(Value(text, static_cast<int>(i), father));
        if (parent < 0 || parent == static_cast<int>(i)) continue;
        parents_[i] = parent;
        if (IsNonLayoutKind(kinds_[i])) later.push_back(static_cast<int>(i));
        else children_[static_cast<std::size_t>(parent)].push_back(static_cast<int>(i));
    }
    for (int child : later) children_[static_cast<std::size_t>(parents_[static_cast<std::size_t>(child)])].push_back(child);
}

int Outline::Find(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? -1 : it->second;
}

int Outline::FatherStatement(int block) const {
    const auto& statements = BlockOf(block).statements;
    for (int i = static_cast<int>(statements.size()) - 1; i >= 0; --i)
        if (statements[static_cast<std::size_t>(i)].keyword == "FATHER") return i;
    return -1;
}

std::string Outline::KeyPrefix(int block) const {
    std::vector<int> chain;
    // Guarded against a FATHER loop, which gives no tree anyway.
    for (int b = block; b >= 0 && chain.size() <= index_.blocks.size(); b = Parent(b)) chain.push_back(b);
    if (chain.size() > index_.blocks.size()) return {};
    std::string prefix;
    for (std::size_t i = chain.size() - 1; i-- > 0;) prefix += BlockOf(chain[i]).name + ".";
    return prefix;
}

Span Outline::NameSpan(int block) const {
    const kivdb_format::Block& b = BlockOf(block);
    return {b.name_at, b.name_at + b.name.size()};
}

Span Outline::ValueSpan(int block, int statement) const {
    const kivdb_format::Statement& s = BlockOf(block).statements[static_cast<std::size_t>(statement)];
    return {s.value_begin, s.value_end};
}

std::string_view Outline::Value(std::string_view text, int block, int statement) const {
    Span span = ValueSpan(block, statement);
    return text.substr(span.begin, span.end - span.begin);
}

Place Outline::At(std::size_t offset) const {
    Place place;
    const auto& blocks = index_.blocks;
    auto after = std::upper_bound(blocks.begin(), blocks.end(), offset,
                                  [](std::size_t at, const kivdb_format::Block& b) { return at < b.begin; });
    if (after == blocks.begin()) return place;
    int i = static_cast<int>(after - blocks.begin()) - 1;
    const kivdb_format::Block& block = blocks[static_cast<std::size_t>(i)];
    // Just after a block's "}" is outside it.
    if (offset >= block.end && block.open != std::string::npos) return place;
    place.block = i;
    if (offset <= block.begin + block.class_name.size()) return place.role = Role::ClassName, place;
    if (block.open == std::string::npos || offset <= block.open) return place.role = Role::NodeName, place;
    place.role = Role::Body;
    for (std::size_t s = 0; s < block.statements.size(); ++s) {
        const kivdb_format::Statement& statement = block.statements[s];
        if (offset < statement.begin) break;
        if (offset <= statement.begin + statement.keyword.size()) {
            place.statement = static_cast<int>(s);
            place.role = Role::Keyword;
            return place;
        }
        if (statement.has_equal && offset >= statement.value_begin && offset <= statement.value_end) {
            place.statement = static_cast<int>(s);
            place.role = Role::Value;
            return place;
        }
        if (offset < statement.end) {
            place.statement = static_cast<int>(s);
            return place;
        }
    }
    return place;
}

}  // namespace kivdb_lsp
