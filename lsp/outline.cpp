#include "lsp/outline.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "host/catalog_names.h"
#include "model/kinds.h"

namespace kivdb_lsp {

namespace {

constexpr std::string_view kFather = "FATHER";

std::uint32_t Narrow(std::size_t offset) { return static_cast<std::uint32_t>(offset); }

// The kind of a class name; 0 for none.
int KindOfClass(std::string_view class_name) {
    static const std::unordered_map<std::string_view, int> kinds = [] {
        std::unordered_map<std::string_view, int> map;
        for (int i = 0; i < KindCount(); ++i) map.emplace(AllKinds()[i].class_name, AllKinds()[i].code);
        return map;
    }();
    auto kind = kinds.find(class_name);
    return kind == kinds.end() ? 0 : kind->second;
}

// Emptied, and given back to the system when it held much.
template <typename T>
void Empty(std::vector<T>& list) {
    if (list.capacity() > 4096) std::vector<T>().swap(list);
    else list.clear();
}
template <typename T>
void Empty(std::deque<T>& list) {
    std::deque<T>().swap(list);
}

}  // namespace

void Outline::Start(std::string_view text) {
    text_ = text;
    // The outline of the text before goes before this one is made: the two
    // are never held at once.
    Empty(blocks_);
    Empty(statements_);
    Empty(comments_);
    Empty(by_name_);
    Empty(first_child_);
    Empty(children_);
}

void Outline::Block(const KivDBBlockSpan& block) {
    if (text_.size() > std::numeric_limits<std::uint32_t>::max()) return;
    Stored b;
    b.begin = Narrow(block.block.begin.offset);
    b.end = Narrow(block.block.end.offset);
    b.class_end = Narrow(block.class_span.end.offset);
    b.name_begin = Narrow(block.name_span.begin.offset);
    b.name_end = Narrow(block.name_span.end.offset);
    b.first_statement = Narrow(statements_.size());
    b.statement_count = Narrow(block.statements.size());
    b.kind = static_cast<std::int16_t>(KindOfClass(block.class_name));
    b.complete = block.complete;
    for (const KivDBStatementSpan& st : block.statements) {
        // The block's father is its last FATHER statement's value.
        if (st.keyword == kFather) b.father = static_cast<std::int32_t>(statements_.size() - b.first_statement);
        statements_.push_back({Narrow(st.keyword_span.begin.offset), Narrow(st.keyword_span.end.offset),
                               Narrow(st.value.begin.offset), Narrow(st.value.end.offset), Narrow(st.whole.end.offset)});
    }
    blocks_.push_back(b);
}

void Outline::Comment(const KivDBTextSpan& comment) {
    if (text_.size() > std::numeric_limits<std::uint32_t>::max()) return;
    comments_.push_back({Narrow(comment.begin.offset), Narrow(comment.end.offset)});
}

std::string_view Outline::NameOf(std::uint32_t block) const {
    const Stored& b = blocks_[block];
    return View(b.name_begin, b.name_end);
}

void Outline::Build() {
    const std::size_t count = blocks_.size();
    by_name_.resize(count);
    for (std::size_t i = 0; i < count; ++i) by_name_[i] = Narrow(i);
    std::stable_sort(by_name_.begin(), by_name_.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return NameOf(a) < NameOf(b); });
    // Children in file order, the ones kept out of the grid after the
    // others, in one list.
    first_child_.assign(count + 1, 0);
    for (std::size_t i = 0; i < count; ++i) {
        Stored& b = blocks_[i];
        const std::string_view father = BlockOf(static_cast<int>(i)).father;
        if (father.empty()) continue;
        const int parent = Find(father);
        if (parent < 0 || parent == static_cast<int>(i)) continue;
        b.parent = parent;
        ++first_child_[static_cast<std::size_t>(parent) + 1];
    }
    for (std::size_t i = 1; i <= count; ++i) first_child_[i] += first_child_[i - 1];
    children_.resize(first_child_.back());
    std::vector<std::uint32_t> filled(first_child_.begin(), first_child_.end() - 1);
    for (bool later : {false, true})
        for (std::size_t i = 0; i < count; ++i) {
            const Stored& b = blocks_[i];
            if (b.parent >= 0 && IsNonLayoutKind(b.kind) == later)
                children_[filled[static_cast<std::size_t>(b.parent)]++] = Narrow(i);
        }
}

Block Outline::BlockOf(int block) const {
    const Stored& b = blocks_[static_cast<std::size_t>(block)];
    kivdb_lsp::Block out;
    out.class_name = View(b.begin, b.class_end);
    out.name = View(b.name_begin, b.name_end);
    if (b.father >= 0) {
        const StoredStatement& st = statements_[b.first_statement + static_cast<std::uint32_t>(b.father)];
        out.father = View(st.value_begin, st.value_end);
    }
    out.block = {b.begin, b.end};
    out.class_span = {b.begin, b.class_end};
    out.name_span = {b.name_begin, b.name_end};
    out.complete = b.complete;
    out.statements = static_cast<int>(b.statement_count);
    return out;
}

Statement Outline::StatementOf(int block, int statement) const {
    const Stored& b = blocks_[static_cast<std::size_t>(block)];
    const StoredStatement& st = statements_[b.first_statement + static_cast<std::uint32_t>(statement)];
    return {View(st.keyword_begin, st.keyword_end), {st.keyword_begin, st.keyword_end}, {st.value_begin, st.value_end},
            {st.keyword_begin, st.end}};
}

std::optional<Statement> Outline::StatementNamed(int block, std::string_view keyword) const {
    for (int i = static_cast<int>(blocks_[static_cast<std::size_t>(block)].statement_count); i-- > 0;) {
        Statement st = StatementOf(block, i);
        if (st.keyword == keyword) return st;
    }
    return std::nullopt;
}

bool Outline::InComment(std::size_t offset) const {
    // Comments are in text order and do not overlap.
    auto after = std::upper_bound(comments_.begin(), comments_.end(), offset,
                                  [](std::size_t at, const StoredSpan& c) { return at < c.begin; });
    return after != comments_.begin() && offset <= (after - 1)->end;
}

std::span<const std::uint32_t> Outline::Children(int block) const {
    const std::size_t b = static_cast<std::size_t>(block);
    return {children_.data() + first_child_[b], first_child_[b + 1] - first_child_[b]};
}

int Outline::Find(std::string_view name) const {
    // The first in text order among those of that name: the sort was stable.
    auto first = std::lower_bound(by_name_.begin(), by_name_.end(), name,
                                  [&](std::uint32_t b, std::string_view n) { return NameOf(b) < n; });
    return first != by_name_.end() && NameOf(*first) == name ? static_cast<int>(*first) : -1;
}

std::string Outline::KeyPrefix(int block) const {
    std::vector<int> chain;
    // A FATHER loop gives no tree, and no prefix.
    for (int b = block; b >= 0; b = Parent(b)) {
        if (chain.size() > blocks_.size()) return {};
        chain.push_back(b);
    }
    std::vector<std::string_view> names;  // below the root, from the top down
    for (std::size_t i = chain.size() - 1; i-- > 0;) names.push_back(NameOf(static_cast<std::uint32_t>(chain[i])));
    return kiv_catalog_names::KeyPrefix(names);
}

Place Outline::At(std::size_t offset) const {
    Place place;
    auto after = std::upper_bound(blocks_.begin(), blocks_.end(), offset,
                                  [](std::size_t at, const Stored& b) { return at < b.begin; });
    if (after == blocks_.begin()) return place;
    const int i = static_cast<int>(after - blocks_.begin()) - 1;
    const Stored& block = blocks_[static_cast<std::size_t>(i)];
    // A cursor just after a word still stands on it; just after "}" it is out.
    if (offset >= block.end && (block.complete || offset > block.end)) return place;
    place.block = i;
    if (offset <= block.class_end) return place.role = Role::ClassName, place;
    if (offset <= block.name_end) return place.role = Role::NodeName, place;
    place.role = Role::Body;
    for (std::uint32_t s = 0; s < block.statement_count; ++s) {
        const StoredStatement& st = statements_[block.first_statement + s];
        if (offset < st.keyword_begin) break;
        place.statement = static_cast<int>(s);
        if (offset <= st.keyword_end) return place.role = Role::Keyword, place;
        if (offset >= st.value_begin && offset <= st.value_end) return place.role = Role::Value, place;
        if (offset < st.end) return place;
        place.statement = -1;
    }
    return place;
}

}  // namespace kivdb_lsp
