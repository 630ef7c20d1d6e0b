// The source map: recorded as offsets while a text is read, turned into
// lines and columns once at the end of the load.
#include "reader/source_map.h"

#include <algorithm>
#include <unordered_set>

#include "model/dialog_node.h"
#include "reader/parser_private.h"

namespace {
constexpr unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};

std::size_t OffsetIn(const KivDBParserState& s, const char* p) { return static_cast<std::size_t>(p - s.text.get()); }
}  // namespace

const KivDBStatementSpan* KivDBBlockSpan::Statement(std::string_view keyword) const {
    for (auto it = statements.rbegin(); it != statements.rend(); ++it)
        if (it->keyword == keyword) return &*it;
    return nullptr;
}

KivDBSourceMap::KivDBSourceMap(const KivDBSourceMap& other)
    : blocks_(other.blocks_),
      comments_(other.comments_),
      line_starts_(other.line_starts_),
      text_length_(other.text_length_) {
    Reindex();
}

KivDBSourceMap& KivDBSourceMap::operator=(const KivDBSourceMap& other) {
    if (this != &other) *this = KivDBSourceMap(other);
    return *this;
}

// The name index views the blocks' own names, so it is made anew for each
// copy of them.
void KivDBSourceMap::Reindex() {
    by_node_.clear();
    by_name_.clear();
    by_name_.reserve(blocks_.size());
    for (std::size_t n = 0; n < blocks_.size(); ++n) {
        if (blocks_[n].node) by_node_.emplace(blocks_[n].node, n);
        by_name_.emplace(std::string_view(blocks_[n].name), n);
    }
}

void KivDBSourceMap::Clear() {
    blocks_.clear();
    comments_.clear();
    line_starts_.clear();
    text_length_ = 0;
    by_node_.clear();
    by_name_.clear();
}

const KivDBBlockSpan* KivDBSourceMap::BlockOf(const KivDBDialog* node) const {
    auto found = by_node_.find(node);
    return found == by_node_.end() ? nullptr : &blocks_[found->second];
}

const KivDBBlockSpan* KivDBSourceMap::BlockNamed(std::string_view name) const {
    auto found = by_name_.find(name);
    return found == by_name_.end() ? nullptr : &blocks_[found->second];
}

const KivDBBlockSpan* KivDBSourceMap::BlockAt(int line, int column) const {
    std::size_t offset = OffsetOf(line, column);
    // Blocks are in text order and do not overlap.
    auto after = std::upper_bound(blocks_.begin(), blocks_.end(), offset,
                                  [](std::size_t o, const KivDBBlockSpan& b) { return o < b.block.begin.offset; });
    if (after == blocks_.begin()) return nullptr;
    const KivDBBlockSpan& b = *(after - 1);
    return b.block.Contains(offset) ? &b : nullptr;
}

KivDBDialog* KivDBSourceMap::NodeAt(int line, int column) const {
    const KivDBBlockSpan* b = BlockAt(line, column);
    return b ? b->node : nullptr;
}

const KivDBStatementSpan* KivDBSourceMap::StatementAt(int line, int column) const {
    const KivDBBlockSpan* b = BlockAt(line, column);
    if (!b) return nullptr;
    std::size_t offset = OffsetOf(line, column);
    for (const KivDBStatementSpan& st : b->statements)
        if (st.whole.Contains(offset)) return &st;
    return nullptr;
}

KivDBTextPlace KivDBSourceMap::PlaceOf(std::size_t offset) const {
    KivDBTextPlace place;
    place.offset = offset;
    if (line_starts_.empty()) {
        place.line = 1;
        place.column = static_cast<int>(offset) + 1;
        return place;
    }
    auto after = std::upper_bound(line_starts_.begin(), line_starts_.end(), offset);
    std::size_t index = after == line_starts_.begin() ? 0 : static_cast<std::size_t>(after - line_starts_.begin()) - 1;
    std::size_t start = line_starts_[index];
    place.line = static_cast<int>(index) + 1;
    place.column = offset >= start ? static_cast<int>(offset - start) + 1 : 1;
    return place;
}

std::size_t KivDBSourceMap::OffsetOf(int line, int column) const {
    if (line_starts_.empty() || line < 1) return 0;
    std::size_t index = std::min(static_cast<std::size_t>(line - 1), line_starts_.size() - 1);
    std::size_t offset = line_starts_[index] + static_cast<std::size_t>(column > 1 ? column - 1 : 0);
    return std::min(offset, text_length_);
}

KivDBBlockSpan* KivDBSourceMapWriter::Last(KivDBParserState& s) {
    return s.map->blocks_.empty() ? nullptr : &s.map->blocks_.back();
}

void KivDBSourceMapWriter::Begin(KivDBParserState& s) { s.map->Clear(); }

void KivDBSourceMapWriter::Block(KivDBParserState& s, std::string_view class_name) {
    KivDBBlockSpan& b = s.map->blocks_.emplace_back();
    b.node = s.current;
    b.class_name = class_name;
    b.class_span.begin.offset = OffsetIn(s, class_name.data());
    b.class_span.end.offset = b.class_span.begin.offset + class_name.size();
    b.block.begin.offset = b.class_span.begin.offset;
    b.block.end.offset = b.class_span.end.offset;
}

void KivDBSourceMapWriter::Name(KivDBParserState& s, std::string_view name) {
    KivDBBlockSpan* b = Last(s);
    if (!b) return;
    b->name = name;
    b->name_span.begin.offset = OffsetIn(s, name.data());
    b->name_span.end.offset = b->name_span.begin.offset + name.size();
    b->block.end.offset = b->name_span.end.offset;
}

void KivDBSourceMapWriter::BlockEnd(KivDBParserState& s) {
    KivDBBlockSpan* b = Last(s);
    if (!b) return;
    b->block.end.offset = OffsetIn(s, s.pos);
    b->complete = true;
}

void KivDBSourceMapWriter::Statement(KivDBParserState& s, std::string_view keyword) {
    KivDBBlockSpan* b = Last(s);
    if (!b) return;
    KivDBStatementSpan& st = b->statements.emplace_back();
    st.keyword = keyword;
    st.keyword_span.begin.offset = OffsetIn(s, keyword.data());
    st.keyword_span.end.offset = st.keyword_span.begin.offset + keyword.size();
    st.whole = st.keyword_span;
    st.value.begin.offset = st.value.end.offset = st.keyword_span.end.offset;
    b->block.end.offset = st.whole.end.offset;
}

KivDBStatementSpan* KivDBSourceMapWriter::LastStatement(KivDBParserState& s) {
    KivDBBlockSpan* b = Last(s);
    return b && !b->statements.empty() ? &b->statements.back() : nullptr;
}

void KivDBSourceMapWriter::Reach(KivDBParserState& s, KivDBStatementSpan& st, std::size_t offset) {
    if (offset > st.whole.end.offset) st.whole.end.offset = offset;
    KivDBBlockSpan* b = Last(s);
    if (offset > b->block.end.offset) b->block.end.offset = offset;
}

void KivDBSourceMapWriter::ValueBegin(KivDBParserState& s) {
    if (KivDBStatementSpan* st = LastStatement(s)) st->value.begin.offset = st->value.end.offset = OffsetIn(s, s.pos);
}

void KivDBSourceMapWriter::ValueEnd(KivDBParserState& s) {
    KivDBStatementSpan* st = LastStatement(s);
    if (!st) return;
    std::size_t end = OffsetIn(s, s.pos);
    // A value ends at its last character, not at the blanks read after it.
    const char* text = s.text.get();
    while (end > st->value.begin.offset && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
    st->value.end.offset = std::max(end, st->value.begin.offset);
    Reach(s, *st, st->value.end.offset);
}

void KivDBSourceMapWriter::StatementEnd(KivDBParserState& s) {
    if (KivDBStatementSpan* st = LastStatement(s)) Reach(s, *st, OffsetIn(s, s.pos));
}

void KivDBSourceMapWriter::Comment(KivDBParserState& s, const char* begin, const char* end) {
    KivDBTextSpan& c = s.map->comments_.emplace_back();
    c.begin.offset = OffsetIn(s, begin);
    c.end.offset = OffsetIn(s, end);
}

void KivDBSourceMapWriter::Finish(KivDBParserState& s, const KivDBDialog* kept) {
    KivDBSourceMap& m = *s.map;
    const char* text = s.text.get();
    m.text_length_ = s.text_length;
    m.line_starts_.clear();
    bool bom = s.text_length >= 3 && std::equal(kByteOrderMark, kByteOrderMark + 3,
                                                reinterpret_cast<const unsigned char*>(text));
    m.line_starts_.push_back(bom ? 3 : 0);
    for (std::size_t i = 0; i < s.text_length; ++i)
        if (text[i] == '\n') m.line_starts_.push_back(i + 1);

    auto place = [&](KivDBTextSpan& span) {
        span.begin = m.PlaceOf(span.begin.offset);
        span.end = m.PlaceOf(span.end.offset);
    };
    // Nodes of the tree handed out keep their place; the others are gone.
    std::unordered_set<const KivDBDialog*> in_tree;
    if (kept) {
        std::vector<const KivDBDialog*> pending{kept};
        while (!pending.empty()) {
            const KivDBDialog* node = pending.back();
            pending.pop_back();
            in_tree.insert(node);
            for (int i = node->GetChildCount(); i >= 1; --i)
                if (const KivDBDialog* child = node->GetChild(i)) pending.push_back(child);
        }
    }
    for (KivDBBlockSpan& b : m.blocks_) {
        if (b.node && !in_tree.count(b.node)) b.node = nullptr;
        place(b.block);
        place(b.class_span);
        place(b.name_span);
        for (KivDBStatementSpan& st : b.statements) {
            place(st.keyword_span);
            place(st.value);
            place(st.whole);
            if (st.keyword == "FATHER")
                b.father.assign(text + st.value.begin.offset, st.value.end.offset - st.value.begin.offset);
        }
    }
    for (KivDBTextSpan& c : m.comments_) place(c);
    m.Reindex();
}
