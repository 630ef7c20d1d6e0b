#include "lsp/outline.h"

#include <algorithm>
#include <unordered_map>

#include "model/kinds.h"
#include "session/catalog_names.h"

namespace kivdb_lsp {

void Outline::Build() {
    const auto& blocks = Blocks();
    std::size_t count = blocks.size();
    kinds_.assign(count, 0);
    parents_.assign(count, -1);
    children_.assign(count, {});
    std::unordered_map<std::string_view, int> kind_of;
    for (int i = 0; i < KindCount(); ++i) kind_of.emplace(AllKinds()[i].class_name, AllKinds()[i].code);
    std::vector<int> later;
    for (std::size_t i = 0; i < count; ++i) {
        const KivDBBlockSpan& block = blocks[i];
        auto kind = kind_of.find(block.class_name);
        // Blocks' nodes are not kept: the kind comes from the class name.
        kinds_[i] = kind == kind_of.end() ? 0 : kind->second;
        if (block.father.empty()) continue;
        int parent = Find(block.father);
        if (parent < 0 || parent == static_cast<int>(i)) continue;
        parents_[i] = parent;
        // Children in file order, the ones kept out of the grid after the others.
        if (IsNonLayoutKind(kinds_[i])) later.push_back(static_cast<int>(i));
        else children_[static_cast<std::size_t>(parent)].push_back(static_cast<int>(i));
    }
    for (int child : later) children_[static_cast<std::size_t>(parents_[static_cast<std::size_t>(child)])].push_back(child);
}

int Outline::IndexOf(const KivDBBlockSpan* block) const {
    return block ? static_cast<int>(block - Blocks().data()) : -1;
}

int Outline::Find(std::string_view name) const { return IndexOf(map_.BlockNamed(name)); }

std::string Outline::KeyPrefix(int block) const {
    std::vector<int> chain;
    // A FATHER loop gives no tree, and no prefix.
    for (int b = block; b >= 0; b = Parent(b)) {
        if (chain.size() > Blocks().size()) return {};
        chain.push_back(b);
    }
    std::vector<std::string_view> names;  // below the root, from the top down
    for (std::size_t i = chain.size() - 1; i-- > 0;) names.push_back(BlockOf(chain[i]).name);
    return kivdb_session::KeyPrefix(names);
}

Place Outline::At(std::size_t offset) const {
    Place place;
    const auto& blocks = Blocks();
    auto after = std::upper_bound(blocks.begin(), blocks.end(), offset,
                                  [](std::size_t at, const KivDBBlockSpan& b) { return at < b.block.begin.offset; });
    if (after == blocks.begin()) return place;
    int i = static_cast<int>(after - blocks.begin()) - 1;
    const KivDBBlockSpan& block = blocks[static_cast<std::size_t>(i)];
    // A cursor just after a word still stands on it; just after "}" it is out.
    if (offset >= block.block.end.offset && (block.complete || offset > block.block.end.offset)) return place;
    place.block = i;
    if (offset <= block.class_span.end.offset) return place.role = Role::ClassName, place;
    if (offset <= block.name_span.end.offset) return place.role = Role::NodeName, place;
    place.role = Role::Body;
    for (std::size_t s = 0; s < block.statements.size(); ++s) {
        const KivDBStatementSpan& statement = block.statements[s];
        if (offset < statement.whole.begin.offset) break;
        if (offset <= statement.keyword_span.end.offset) {
            place.statement = static_cast<int>(s);
            place.role = Role::Keyword;
            return place;
        }
        if (offset >= statement.value.begin.offset && offset <= statement.value.end.offset) {
            place.statement = static_cast<int>(s);
            place.role = Role::Value;
            return place;
        }
        if (offset < statement.whole.end.offset) {
            place.statement = static_cast<int>(s);
            return place;
        }
    }
    return place;
}

}  // namespace kivdb_lsp
