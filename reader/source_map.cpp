// The source map: recorded as offsets while a text is read, turned into
// lines and columns once at the end of the load.
#include "reader/source_map.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "model/dialog_node.h"
#include "reader/parser_private.h"

namespace {

// The line of an offset: the last line starting at or before it (the first
// line for an offset before its start, after a byte order mark).
std::size_t LineIndex(const std::vector<std::size_t>& starts, std::size_t offset) {
    auto after = std::upper_bound(starts.begin(), starts.end(), offset);
    return after == starts.begin() ? 0 : static_cast<std::size_t>(after - starts.begin()) - 1;
}

bool OnLine(const std::vector<std::size_t>& starts, std::size_t index, std::size_t offset) {
    return (index == 0 || starts[index] <= offset) && (index + 1 == starts.size() || offset < starts[index + 1]);
}

KivDBTextPlace PlaceOnLine(const std::vector<std::size_t>& starts, std::size_t index, std::size_t offset) {
    KivDBTextPlace place;
    place.offset = offset;
    const std::size_t start = starts[index];
    place.line = static_cast<int>(index) + 1;
    place.column = offset >= start ? static_cast<int>(offset - start) + 1 : 1;
    return place;
}

constexpr unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};
constexpr std::string_view kFather = "FATHER";

std::size_t OffsetIn(const KivDBParserState& s, const char* p) { return static_cast<std::size_t>(p - s.text.get()); }

std::uint64_t HashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }
std::uint64_t HashOf(const KivDBDialog* node) { return std::hash<const KivDBDialog*>{}(node); }

// Statements per run: a little under 1 MiB each.
constexpr std::size_t kRunStatements = 8192;

// The statements of a block as the map that owns them writes them; blocks
// show them read-only.
std::span<KivDBStatementSpan> Writable(const KivDBBlockSpan& b) {
    return {const_cast<KivDBStatementSpan*>(b.statements.data()), b.statements.size()};
}

// The block read last and its statement read last (null when there is
// none), for the writer's calls: here, where they are inlined.
KivDBBlockSpan* BackOf(std::vector<KivDBBlockSpan>& blocks) { return blocks.empty() ? nullptr : &blocks.back(); }
KivDBStatementSpan* LastStatementOf(KivDBBlockSpan* b) {
    return b && !b->statements.empty() ? &Writable(*b).back() : nullptr;
}
// A statement and its block reach at least to `offset`.
void Extend(KivDBBlockSpan& b, KivDBStatementSpan& st, std::size_t offset) {
    if (offset > st.whole.end.offset) st.whole.end.offset = offset;
    if (offset > b.block.end.offset) b.block.end.offset = offset;
}

// Calls `each` with every name of the blocks and their statements.
template <typename Each>
void ForEachName(std::vector<KivDBBlockSpan>& blocks, Each each) {
    for (KivDBBlockSpan& b : blocks) {
        each(b.class_name);
        each(b.name);
        each(b.father);
        for (KivDBStatementSpan& st : Writable(b)) each(st.keyword);
    }
}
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
      text_length_(other.text_length_),
      names_size_(other.names_size_),
      names_room_(other.names_size_ ? other.names_size_ : 1) {
    // The copied blocks view the other map's statements and names: they
    // are copied over to one run and one piece of this map's own.
    std::size_t statements = 0;
    for (const KivDBBlockSpan& b : blocks_) statements += b.statements.size();
    std::vector<KivDBStatementSpan>& run = statement_runs_.emplace_back();
    run.reserve(statements);
    for (KivDBBlockSpan& b : blocks_) {
        const std::size_t first = run.size();
        run.insert(run.end(), b.statements.begin(), b.statements.end());
        b.statements = {run.data() + first, b.statements.size()};
    }
    names_ = std::make_unique_for_overwrite<char[]>(names_room_);
    if (names_size_) std::memcpy(names_.get(), other.names_.get(), names_size_);
    const char* from = other.names_.get();
    ForEachName(blocks_, [&](std::string_view& name) {
        if (!name.empty()) name = std::string_view(names_.get() + (name.data() - from), name.size());
    });
    Reindex();
}

KivDBSourceMap& KivDBSourceMap::operator=(const KivDBSourceMap& other) {
    if (this != &other) *this = KivDBSourceMap(other);
    return *this;
}

// The name index views the blocks' own names, so it is made anew for each
// copy of them.
void KivDBSourceMap::Reindex() {
    IndexBlocks([](std::size_t, std::size_t) {});
}

// Each step asks for the slots of the block a few places on: on a large map
// each filing would otherwise wait for memory, one after the other.
template <typename Visit>
void KivDBSourceMap::IndexBlocks(Visit visit) {
    constexpr std::size_t kAhead = 8;
    by_node_.Reset(blocks_.size());
    by_name_.Reset(blocks_.size());
    std::uint64_t name_hashes[kAhead];
    auto ask = [&](std::size_t n) {
        if (n >= blocks_.size()) return;
        const KivDBBlockSpan& b = blocks_[n];
        name_hashes[n % kAhead] = HashOf(b.name);
        by_name_.Prefetch(name_hashes[n % kAhead]);
        if (b.node) by_node_.Prefetch(HashOf(b.node));
    };
    for (std::size_t n = 0; n < kAhead; ++n) ask(n);
    for (std::size_t n = 0; n < blocks_.size(); ++n) {
        visit(n, n + kAhead);
        const KivDBBlockSpan& b = blocks_[n];
        const std::uint64_t name_hash = name_hashes[n % kAhead];
        ask(n + kAhead);
        const auto at = static_cast<std::uint32_t>(n);
        if (b.node) by_node_.Add(HashOf(b.node), at, [&](std::uint32_t other) { return blocks_[other].node == b.node; });
        by_name_.Add(name_hash, at, [&](std::uint32_t other) { return blocks_[other].name == b.name; });
    }
}

void KivDBSourceMap::Clear() {
    // Everything keeps its storage: a checker that keeps no map reads every
    // block into the same place, and a map loaded again writes where the
    // last load did.
    blocks_.clear();
    for (std::vector<KivDBStatementSpan>& run : statement_runs_) {
        run.clear();
        spare_runs_.push_back(std::move(run));
    }
    statement_runs_.clear();
    comments_.clear();
    line_starts_.clear();
    text_length_ = 0;
    names_size_ = 0;
    names_bound_ = 0;
    by_node_.Clear();
    by_name_.Clear();
}

const KivDBBlockSpan* KivDBSourceMap::BlockOf(const KivDBDialog* node) const {
    if (!node) return nullptr;
    const long found = by_node_.Find(HashOf(node), [&](std::uint32_t b) { return blocks_[b].node == node; });
    return found < 0 ? nullptr : &blocks_[static_cast<std::size_t>(found)];
}

const KivDBBlockSpan* KivDBSourceMap::BlockNamed(std::string_view name) const {
    const long found = by_name_.Find(HashOf(name), [&](std::uint32_t b) { return blocks_[b].name == name; });
    return found < 0 ? nullptr : &blocks_[static_cast<std::size_t>(found)];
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
    return PlaceOnLine(line_starts_, LineIndex(line_starts_, offset), offset);
}

std::size_t KivDBSourceMap::OffsetOf(int line, int column) const {
    if (line_starts_.empty() || line < 1) return 0;
    std::size_t index = std::min(static_cast<std::size_t>(line - 1), line_starts_.size() - 1);
    std::size_t offset = line_starts_[index] + static_cast<std::size_t>(column > 1 ? column - 1 : 0);
    return std::min(offset, text_length_);
}

KivDBBlockSpan* KivDBSourceMapWriter::Last(KivDBParserState& s) { return BackOf(s.map->blocks_); }

void KivDBSourceMapWriter::Begin(KivDBParserState& s) {
    s.map->Clear();
    // Saved blocks take a hundred characters or more: room for that many
    // spares the list its moves while it grows (room never written is
    // never touched).
    s.map->blocks_.reserve(s.text_length / 128);
}

void KivDBSourceMapWriter::Block(KivDBParserState& s, std::string_view class_name) {
    // Written whole, as a statement is.
    const std::size_t begin = OffsetIn(s, class_name.data()), end = begin + class_name.size();
    const KivDBTextSpan word{{0, 0, begin}, {0, 0, end}};
    s.map->blocks_.push_back({s.current, class_name, {}, {}, word, word, {}, {}, false});
    s.map->names_bound_ += class_name.size();
}

void KivDBSourceMapWriter::Name(KivDBParserState& s, std::string_view name) {
    KivDBBlockSpan* b = BackOf(s.map->blocks_);
    if (!b) return;
    b->name = name;
    s.map->names_bound_ += name.size();
    b->name_span.begin.offset = OffsetIn(s, name.data());
    b->name_span.end.offset = b->name_span.begin.offset + name.size();
    b->block.end.offset = b->name_span.end.offset;
}

void KivDBSourceMapWriter::BlockEnd(KivDBParserState& s) {
    KivDBBlockSpan* b = BackOf(s.map->blocks_);
    if (!b) return;
    b->block.end.offset = OffsetIn(s, s.pos);
    b->complete = true;
}

void KivDBSourceMapWriter::Statement(KivDBParserState& s, std::string_view keyword) {
    KivDBBlockSpan* b = BackOf(s.map->blocks_);
    if (!b) return;
    // The block's statements are the last of the last run; when it is full
    // they go on in a new one.
    std::vector<std::vector<KivDBStatementSpan>>& runs = s.map->statement_runs_;
    if (runs.empty() || runs.back().size() == runs.back().capacity()) {
        const std::size_t room = std::max(kRunStatements, 2 * (b->statements.size() + 1));
        std::vector<std::vector<KivDBStatementSpan>>& spares = s.map->spare_runs_;
        std::vector<KivDBStatementSpan> run;
        if (!spares.empty() && spares.back().capacity() >= room) {
            run = std::move(spares.back());
            spares.pop_back();
        } else {
            run.reserve(room);
        }
        run.insert(run.end(), b->statements.begin(), b->statements.end());
        runs.push_back(std::move(run));
        b->statements = {runs.back().data(), b->statements.size()};
    }
    std::vector<KivDBStatementSpan>& run = runs.back();
    if (b->statements.empty()) b->statements = {run.data() + run.size(), 0};
    // Written whole: a statement is made for every one read, and clearing
    // it first costs as much as the rest.
    const std::size_t begin = OffsetIn(s, keyword.data()), end = begin + keyword.size();
    const KivDBTextSpan word{{0, 0, begin}, {0, 0, end}};
    run.push_back({keyword, word, {{0, 0, end}, {0, 0, end}}, word});
    s.map->names_bound_ += keyword.size();
    b->statements = {b->statements.data(), b->statements.size() + 1};
    b->block.end.offset = end;
}

KivDBStatementSpan* KivDBSourceMapWriter::LastStatement(KivDBParserState& s) {
    return LastStatementOf(BackOf(s.map->blocks_));
}

void KivDBSourceMapWriter::Reach(KivDBParserState& s, KivDBStatementSpan& st, std::size_t offset) {
    Extend(*BackOf(s.map->blocks_), st, offset);
}

void KivDBSourceMapWriter::ValueBegin(KivDBParserState& s) {
    if (KivDBStatementSpan* st = LastStatementOf(BackOf(s.map->blocks_)))
        st->value.begin.offset = st->value.end.offset = OffsetIn(s, s.pos);
}

void KivDBSourceMapWriter::ValueEnd(KivDBParserState& s) {
    KivDBBlockSpan* b = BackOf(s.map->blocks_);
    KivDBStatementSpan* st = LastStatementOf(b);
    if (!st) return;
    std::size_t end = OffsetIn(s, s.pos);
    // A value ends at its last character, not at the blanks read after it.
    const char* text = s.text.get();
    while (end > st->value.begin.offset && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
    st->value.end.offset = std::max(end, st->value.begin.offset);
    Extend(*b, *st, st->value.end.offset);
    // A FATHER value becomes the block's father name at the end.
    if (st->keyword == kFather) s.map->names_bound_ += st->value.end.offset - st->value.begin.offset;
}

void KivDBSourceMapWriter::StatementEnd(KivDBParserState& s) {
    KivDBBlockSpan* b = BackOf(s.map->blocks_);
    if (KivDBStatementSpan* st = LastStatementOf(b)) Extend(*b, *st, OffsetIn(s, s.pos));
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
    m.line_starts_.reserve(static_cast<std::size_t>(std::count(text, text + s.text_length, '\n')) + 1);
    m.line_starts_.push_back(bom ? 3 : 0);
    for (const char* p = text; (p = static_cast<const char*>(std::memchr(p, '\n', s.text_length - (p - text))));)
        m.line_starts_.push_back(static_cast<std::size_t>(++p - text));

    // The spans come in text order but for steps of a few lines back and
    // forth within a block, so each line is first looked for near the last
    // one found: a search of all the lines per span would be most of a check.
    std::size_t line = 0;
    auto place_of = [&](std::size_t offset) {
        const std::vector<std::size_t>& starts = m.line_starts_;
        for (int step = 0; step < 16 && !OnLine(starts, line, offset); ++step) offset < starts[line] ? --line : ++line;
        if (!OnLine(starts, line, offset)) line = LineIndex(starts, offset);
        return PlaceOnLine(starts, line, offset);
    };
    auto place = [&](KivDBTextSpan& span) {
        span.begin = place_of(span.begin.offset);
        span.end = place_of(span.end.offset);
    };
    // Nodes of the tree handed out keep their place; the others are gone.
    // When that tree took every node read (the tree of a sound text), all
    // of them stay. Else a flat index of the tree's nodes tells: a set with
    // an allocation per node would cost a large tree more per node than a
    // small one.
    const bool every_node_kept = kept && s.attached + 1 == s.nodes.size();
    std::vector<const KivDBDialog*> in_tree;
    if (kept && !every_node_kept) {
        std::vector<const KivDBDialog*> pending{kept};
        while (!pending.empty()) {
            const KivDBDialog* node = pending.back();
            pending.pop_back();
            in_tree.push_back(node);
            for (int i = node->GetChildCount(); i >= 1; --i)
                if (const KivDBDialog* child = node->GetChild(i)) pending.push_back(child);
        }
    }
    KivDBFirstIndex tree_index;
    tree_index.Reset(in_tree.size());
    for (std::size_t n = 0; n < in_tree.size(); ++n)
        tree_index.Add(HashOf(in_tree[n]), static_cast<std::uint32_t>(n),
                       [&](std::uint32_t other) { return in_tree[other] == in_tree[n]; });
    auto is_in_tree = [&](const KivDBDialog* node) {
        return every_node_kept || tree_index.Find(HashOf(node), [&](std::uint32_t n) { return in_tree[n] == node; }) >= 0;
    };
    const std::size_t blocks = m.blocks_.size();
    // One pass over the blocks does the rest: on a large text the map is
    // larger than the cache, and every pass over it is a wait for memory.
    // The names viewed the text so far; from here on they view the map's
    // own copy of them, in one piece, which the writer's count of their
    // bytes (FATHER values included, each time one was read) bounds.
    if (m.names_room_ < m.names_bound_ || !m.names_) {
        m.names_room_ = m.names_bound_ ? m.names_bound_ : 1;
        m.names_ = std::make_unique_for_overwrite<char[]>(m.names_room_);
    }
    char* const names = m.names_.get();
    char* out = names;
    auto own = [&](std::string_view& name) {
        if (name.empty()) return;
        std::memcpy(out, name.data(), name.size());
        name = std::string_view(out, name.size());
        out += name.size();
    };
    m.IndexBlocks([&](std::size_t n, std::size_t ahead) {
        if (!every_node_kept && ahead < blocks && m.blocks_[ahead].node) tree_index.Prefetch(HashOf(m.blocks_[ahead].node));
        KivDBBlockSpan& b = m.blocks_[n];
        if (b.node && !is_in_tree(b.node)) b.node = nullptr;
        place(b.block);
        place(b.class_span);
        place(b.name_span);
        for (KivDBStatementSpan& st : Writable(b)) {
            place(st.keyword_span);
            place(st.value);
            place(st.whole);
            if (st.keyword == kFather)
                b.father = std::string_view(text + st.value.begin.offset, st.value.end.offset - st.value.begin.offset);
            own(st.keyword);
        }
        own(b.class_name);
        own(b.name);
        own(b.father);
    });
    for (KivDBTextSpan& c : m.comments_) place(c);
    m.names_size_ = static_cast<std::size_t>(out - names);
}
