// The checker's reading: the reader's own block head, statements and
// messages, block after block, going on at the next block after an error.
#include "check/checker.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "check/check_private.h"
#include "host/huge_pages.h"
#include "model/component_node.h"
#include "model/conversions.h"
#include "model/dialog_node.h"
#include "model/kinds.h"
#include "reader/catalog_keys.h"
#include "reader/parser_private.h"

namespace kivdb_check {

namespace {

bool IsWordChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Which reader message is which problem.
struct MessageCode {
    KivDBMessage id;
    KivDBCode code;
};
constexpr MessageCode kMessageCodes[] = {
    {KivDBMessage::OpenBrace, KivDBCode::OpenBraceExpected},
    {KivDBMessage::ClosingBrace, KivDBCode::ClosingBraceExpected},
    {KivDBMessage::SemiColumn, KivDBCode::SemicolonExpected},
    {KivDBMessage::Equal, KivDBCode::EqualExpected},
    {KivDBMessage::Coma, KivDBCode::CommaExpected},
    {KivDBMessage::NotDialogType, KivDBCode::UnknownType},
    {KivDBMessage::ObjectNameExpected, KivDBCode::NameExpected},
    {KivDBMessage::CorrectKeyword, KivDBCode::UnknownKeyword},
    {KivDBMessage::WordTooLong, KivDBCode::TooLong},
    {KivDBMessage::NumberTooLong, KivDBCode::TooLong},
    {KivDBMessage::TextTooLong, KivDBCode::TooLong},
    {KivDBMessage::OutOfRange, KivDBCode::OutOfRange},
    {KivDBMessage::DefinedTwice, KivDBCode::DuplicateName},
    {KivDBMessage::OwnAncestor, KivDBCode::FatherLoop},
    {KivDBMessage::TextNotClosed, KivDBCode::UnclosedText},
    {KivDBMessage::CodeNotClosed, KivDBCode::UnclosedCode},
    {KivDBMessage::NoMemory, KivDBCode::NoMemory},
};

KivDBCode CodeOf(KivDBMessage id) {
    for (const MessageCode& m : kMessageCodes)
        if (m.id == id) return m.code;
    return KivDBCode::NoMemory;
}

// A message the reader recorded, without its line prefix.
struct Record {
    KivDBMessage id;
    std::size_t at;  // the cursor when it was recorded
    std::string message;
};

const char* const kGridFields[] = {"row", "column", "column span", "row span"};

class Reading final : public KivDBListener {
public:
    Reading(KivDBParserState& s, Problems& problems, bool keep_map, KivDBCheckListener* listener)
        : s_(s), problems_(problems), keep_map_(keep_map), listener_(listener) {
        // Saved blocks take a hundred characters or more.
        KivReserveAdvised(blocks, s_.text_length / 128);
    }

    void Run() {
        while (KivDBCleanWhitesAndComments(s_)) {
            s_.fatal = false;
            records_.clear();
            ignored_silently_ = false;
            // Without a map to hand out, the block read last is all that is
            // looked at: its place is used again.
            Tell();
            if (!keep_map_) {
                s_.map->Clear();
                blocks_told_ = comments_told_ = 0;
            }
            blocks_before_ = s_.map->Blocks().size();
            const char* resume = ReadBlock();
            blocks_read += s_.map->Blocks().size() - blocks_before_;
            Tell();
            if (!resume) break;
            s_.pos = resume;
        }
        Tell();
        // A NUL byte between blocks ends the text as well.
        std::size_t at = Offset(s_.pos);
        if (s_.pos && at < s_.text_length && !nul_reported_)
            problems_.Add(Say::NulBetweenBlocks, {at, at + 1});
    }

    std::vector<BlockInfo> blocks;
    std::size_t blocks_read = 0;  // whether named or not

    // Listener.
    void Recorded(KivDBParserState& s, KivDBMessage id) override {
        records_.push_back({id, Offset(s.error_at), std::string(s.error + s.error_words)});
    }
    void UnknownStyle(KivDBParserState& s, std::string_view name) override {
        int kind = s.current ? s.current->GetKind() : 0;
        // The writer adds the grid-layout name to every kind with a grid of
        // its own; where it sets nothing that is the format's doing, not
        // the author's.
        if (KindOrNone(kind).own_grid && name == "KivDlgGridLayout") return;
        Offsets at = Span(name);
        std::string kind_name = GetDLGString(kind).CastToCharPtr();
        std::vector<std::string_view> names = StyleNamesOf(kind);
        if (problems_.Closest(name, names).empty() && KnownForAnotherKind(name)) {
            problems_.Add(Say::StyleOfOtherKind, at, std::string(name), kind_name);
            return;
        }
        PendingProblem& p = problems_.Add(Say::UnknownStyle, at, std::string(name), kind_name);
        problems_.Suggest(p, name, names);
    }
    void UnknownJustification(KivDBParserState&, std::string_view name) override {
        if (name == "0") return;  // what the writer writes for no justification
        std::vector<std::string> owned;
        for (int value : {2, 4, 8, 16, 30, 32, 64, 96, 126}) owned.push_back(CastJustification(value).CastToCharPtr());
        std::vector<std::string_view> names(owned.begin(), owned.end());
        PendingProblem& p = problems_.Add(Say::UnknownJustification, Span(name), std::string(name));
        problems_.Suggest(p, name, names);
    }
    void Value(KivDBParserState&, const KivDBKeyRow& row, const KivDBStatementValue& value) override {
        if (row.form != KivDBForm::Grid) return;
        const KivDBStatementSpan* st = LastStatement();
        if (!st) return;
        for (int i = 0; i < 4; ++i) {
            int n = value.grid[i];
            if (n >= -32768 && n <= 32767) continue;
            problems_.Add(Say::GridRange, {st->value.begin.offset, st->value.end.offset}, std::string(kGridFields[i]),
                          n, static_cast<int>(static_cast<short>(n)));
        }
    }
    void Ignored(KivDBParserState& s, const KivDBKeyRow& known) override {
        const KivDBStatementSpan* st = LastStatement();
        if (!st) return;
        if (known.other == KivDBOtherKind::Silent) {
            ignored_silently_ = true;
            return;
        }
        std::string kind_name = GetDLGString(s.current ? s.current->GetKind() : 0).CastToCharPtr();
        problems_.Add(Say::IgnoredStatement, {st->keyword_span.begin.offset, st->keyword_span.end.offset},
                      std::string(st->keyword), kind_name);
    }

private:
    // The blocks and comments the listener has not been told of yet.
    void Tell() {
        if (!listener_) return;
        const auto& blocks = s_.map->Blocks();
        const auto& comments = s_.map->Comments();
        for (; blocks_told_ < blocks.size(); ++blocks_told_) listener_->Block(blocks[blocks_told_]);
        for (; comments_told_ < comments.size(); ++comments_told_) listener_->Comment(comments[comments_told_]);
    }

    std::size_t Offset(const char* p) const { return static_cast<std::size_t>(p - s_.text.get()); }
    Offsets Span(std::string_view run) const { return {Offset(run.data()), Offset(run.data()) + run.size()}; }
    // One character, or the word that starts there.
    Offsets WordAt(std::size_t at) const {
        std::size_t end = at;
        while (end < s_.text_length && IsWordChar(s_.text[end])) ++end;
        return {at, std::max(end, std::min(at + 1, s_.text_length))};
    }
    bool AtEnd() const { return *s_.pos == '\0'; }

    const KivDBBlockSpan* CurrentBlock() const {
        const auto& b = s_.map->Blocks();
        return b.size() > blocks_before_ ? &b.back() : nullptr;
    }
    const KivDBStatementSpan* LastStatement() const {
        const KivDBBlockSpan* b = CurrentBlock();
        return b && !b->statements.empty() ? &b->statements.back() : nullptr;
    }

    static std::vector<std::string_view> StyleNamesOf(int kind) {
        std::vector<std::string_view> names;
        int count = 0;
        const KivStyleName* written = WrittenStyleNames(kind, count);
        for (int i = 0; i < count; ++i) names.push_back(written[i].name);
        const KivStyleName* extra = ReadOnlyStyleNames(kind, count);
        for (int i = 0; i < count; ++i) names.push_back(extra[i].name);
        const KivStyleName* common = CommonStyleNames(count);
        for (int i = 0; i < count; ++i) names.push_back(common[i].name);
        return names;
    }
    static bool KnownForAnotherKind(std::string_view name) {
        for (int i = 0; i < KindCount(); ++i)
            if (KivDBStyleBits(AllKinds()[i].code, name)) return true;
        return false;
    }

    // The end of the text inside the current block: a NUL byte, or the real end.
    void EndInsideBlock(const std::string& block_name) {
        std::size_t at = Offset(s_.pos);
        std::string inside = block_name.empty() ? std::string("a block") : "block " + block_name;
        if (at < s_.text_length) {
            nul_reported_ = true;
            problems_.Add(Say::NulInBlock, {at, at + 1}, inside);
            return;
        }
        PendingProblem& p = problems_.Add(Say::EndInBlock, {at, at}, inside);
        if (const KivDBBlockSpan* b = CurrentBlock())
            Problems::Note(p, {b->block.begin.offset, b->class_span.end.offset}, Say::BlockStartsHere, inside);
    }

    // Reads one block; gives where to go on (null: stop).
    const char* ReadBlock() {
        if (!KivDBExpectBlockHead(s_)) {
            HeadFailed();
            return AtEnd() ? nullptr : NextBlock(s_.pos);
        }
        const KivDBBlockSpan* block = CurrentBlock();
        std::string name = block ? std::string(block->name) : std::string();
        for (;;) {
            std::size_t statements = block ? CurrentBlock()->statements.size() : 0;
            std::size_t mark = records_.size();
            if (KivDBExpectResourceKeyword(s_)) continue;
            if (CurrentBlock() && CurrentBlock()->statements.size() > statements) {
                const char* resume = StatementFailed(mark, name);
                Keep();
                if (resume) return resume;
                return AtEnd() ? nullptr : NextBlock(s_.pos);
            }
            break;
        }
        std::size_t mark = records_.size();
        if (!KivDBExpectClosingBrace(s_)) {
            if (records_.size() > mark) {
                const Record& r = records_.back();
                problems_.Add(CodeOf(r.id), WordAt(r.at ? r.at - 1 : 0), r.message);
            } else {
                EndInsideBlock(name);
            }
            Keep();
            return AtEnd() ? nullptr : NextBlock(s_.pos);
        }
        KivDBSourceMapWriter::BlockEnd(s_);
        Keep();
        return s_.pos;
    }

    // Files what the passes over the tree need of the block just read.
    void Keep() {
        const KivDBBlockSpan* b = CurrentBlock();
        if (!b || b->name.empty() || !s_.current) return;
        BlockInfo info;
        info.name = std::string_view(s_.text.get() + b->name_span.begin.offset,
                                     b->name_span.end.offset - b->name_span.begin.offset);
        info.kind = s_.current->GetKind();
        info.node = s_.current;
        info.name_at = {b->name_span.begin.offset, b->name_span.end.offset};
        info.father = s_.current_father;
        if (const KivDBStatementSpan* f = b->Statement("FATHER"))
            info.father_at = {f->value.begin.offset, f->value.end.offset};
        // The catalog pass needs no node, only what it counts.
        if (KivDBReadsColumnTitles(info.kind))
            if (auto* list = dynamic_cast<const KivDBComponent*>(s_.current)) info.columns = list->GetColumnCount();
        // When nothing looks at the nodes after the reading, each goes once
        // its block is filed, and the next block's node takes its place.
        if (!keep_map_ && !s_.nodes.empty() && s_.nodes.back() == s_.current) {
            s_.nodes.pop_back();
            s_.current->Release();
            s_.current = nullptr;
            info.node = nullptr;
        }
        blocks.push_back(std::move(info));
    }

    void HeadFailed() {
        const KivDBBlockSpan* b = CurrentBlock();
        if (records_.empty()) {
            EndInsideBlock(b ? std::string(b->name) : std::string());
            Keep();
            return;
        }
        const Record& r = records_.back();
        switch (r.id) {
        case KivDBMessage::NotDialogType: {
            std::size_t begin = r.at;
            while (begin > 0 && IsWordChar(s_.text[begin - 1])) --begin;
            if (begin == r.at) {
                // No word at all: name the character that stands there.
                Offsets at = WordAt(r.at);
                unsigned char c = static_cast<unsigned char>(s_.text[at.begin]);
                char shown[8];
                if (c >= 0x20 && c < 0x7f)
                    std::snprintf(shown, sizeof shown, "\"%c\"", c);
                else
                    std::snprintf(shown, sizeof shown, "\\x%02X", c);
                problems_.Add(Say::NoCharacterType, at, KivDBMessageText(KivDBMessage::NotDialogType, shown));
            } else {
                problems_.Add(KivDBCode::UnknownType, {begin, r.at}, r.message);
            }
            return;
        }
        case KivDBMessage::DefinedTwice: {
            // The first block of the name stays the one its children find.
            const BlockInfo* first = nullptr;
            for (const BlockInfo& info : blocks)
                if (b && info.name == b->name) first = &info;
            Offsets at = b ? Offsets{b->name_span.begin.offset, b->name_span.end.offset} : WordAt(r.at);
            if (!first) {
                problems_.Add(KivDBCode::DuplicateName, at, r.message);
                return;
            }
            int line = LineOf(first->name_at.begin);
            const std::string name(b->name);
            PendingProblem& p =
                problems_.Add(KivDBCode::DuplicateName, at, KivDBMessageText(KivDBMessage::DefinedTwice, name.c_str(), line));
            Problems::Note(p, first->name_at, Say::FirstOfName, name);
            return;
        }
        case KivDBMessage::OpenBrace: problems_.Add(CodeOf(r.id), WordAt(r.at ? r.at - 1 : 0), r.message); break;
        default: problems_.Add(CodeOf(r.id), WordAt(r.at), r.message); break;
        }
        Keep();
    }

    // A statement that failed: the first message it recorded that is not
    // the list end the reader records for every list, else what the
    // reader left unsaid. Gives where to go on, or null for the next block.
    const char* StatementFailed(std::size_t mark, const std::string& name) {
        const KivDBStatementSpan& st = *LastStatement();
        const Record* real = nullptr;
        for (std::size_t i = mark; i < records_.size() && !real; ++i) {
            const Record& r = records_[i];
            bool list_end = r.id == KivDBMessage::Coma && r.at < s_.text_length && s_.text[r.at] == '}';
            if (!list_end || i + 1 == records_.size()) real = &r;
        }
        Offsets keyword{st.keyword_span.begin.offset, st.keyword_span.end.offset};
        Offsets value{st.value.begin.offset, st.value.end.offset};
        int kind = s_.current ? s_.current->GetKind() : 0;
        std::string kind_name = GetDLGString(kind).CastToCharPtr();
        if (!real) {
            if (ignored_silently_) {
                problems_.Add(Say::NotForKind, keyword, KivDBMessageText(KivDBMessage::CorrectKeyword),
                              std::string(st.keyword), kind_name);
            } else if (AtEnd()) {
                EndInsideBlock(name);
            } else {
                problems_.Add(Say::ValueExpected, WordAt(Offset(s_.pos)), std::string(st.keyword));
            }
            return nullptr;
        }
        switch (real->id) {
        case KivDBMessage::SemiColumn: {
            // After the statement's last token, not where the next one starts.
            std::size_t after = std::max(value.end, keyword.end);
            PendingProblem& p = problems_.Add(KivDBCode::SemicolonExpected, {after, after}, real->message);
            p.has_fixit = true;
            p.fix_at = {after, after};
            p.replacement = ";";
            return nullptr;
        }
        case KivDBMessage::Equal:
            // A block head where a statement was expected: the block before
            // it lacks its "}".
            if (const char* next = BlockStartAt(st.keyword_span.begin.offset)) {
                std::size_t after = PreviousEnd(st.keyword_span.begin.offset);
                PendingProblem& p = problems_.Add(Say::MissingClosingBrace, {after, after},
                                                  KivDBMessageText(KivDBMessage::ClosingBrace));
                p.has_fixit = true;
                p.fix_at = {after, after};
                p.replacement = "\n}";
                return next;
            }
            problems_.Add(KivDBCode::EqualExpected, WordAt(real->at), real->message);
            return nullptr;
        case KivDBMessage::CorrectKeyword: {
            const KivDBKeyRow* known = nullptr;
            KivDBFindKey(st.keyword, kind, known);
            if (known) {
                problems_.Add(Say::NotForKind, keyword, real->message, std::string(st.keyword), kind_name);
                return nullptr;
            }
            std::vector<std::string_view> keys;
            for (int i = 0; i < KivDBKeyRowCount(); ++i)
                if (KivDBKeyAllows(KivDBKeyRowAt(i), kind)) keys.push_back(KivDBKeyRowAt(i).key);
            PendingProblem& p = problems_.Add(Say::NotAStatement, keyword, real->message, std::string(st.keyword));
            problems_.Suggest(p, st.keyword, keys);
            return nullptr;
        }
        case KivDBMessage::ClosingBrace:
        case KivDBMessage::OpenBrace:
            problems_.Add(CodeOf(real->id), WordAt(real->at ? real->at - 1 : 0), real->message);
            break;
        case KivDBMessage::OutOfRange:
        case KivDBMessage::NumberTooLong:
        case KivDBMessage::WordTooLong:
        case KivDBMessage::TextTooLong:
            problems_.Add(CodeOf(real->id), value.end > value.begin ? value : WordAt(real->at), real->message);
            break;
        case KivDBMessage::TextNotClosed:
        case KivDBMessage::CodeNotClosed:
            problems_.Add(CodeOf(real->id), {value.begin, value.begin + 1}, real->message);
            break;
        default: problems_.Add(CodeOf(real->id), WordAt(real->at), real->message); break;
        }
        return nullptr;
    }

    // Where the last token before `offset` ends (comments and blanks back).
    std::size_t PreviousEnd(std::size_t offset) const {
        const KivDBBlockSpan* b = CurrentBlock();
        std::size_t end = b ? b->name_span.end.offset : 0;
        if (b)
            for (const KivDBStatementSpan& st : b->statements)
                if (st.whole.end.offset <= offset && st.whole.end.offset > end) end = st.whole.end.offset;
        // The "{" of the head is the last token when no statement came before.
        for (std::size_t i = end; i < offset; ++i)
            if (s_.text[i] == '{') return i + 1;
        return end;
    }

    // The start of a block head at `offset` ("word word {", or a class
    // name), or null.
    const char* BlockStartAt(std::size_t offset) const {
        const char* p = s_.text.get() + offset;
        const char* start = p;
        for (int word = 0; word < 2; ++word) {
            const char* w = p;
            while (IsWordChar(*p)) ++p;
            if (p == w) return nullptr;
            if (word == 0 && IsClassName(std::string_view(w, static_cast<std::size_t>(p - w)))) return start;
            while (IsBlank(*p)) ++p;
        }
        return *p == '{' ? start : nullptr;
    }
    static bool IsClassName(std::string_view word) {
        for (int i = 0; i < KindCount(); ++i)
            if (word == AllKinds()[i].class_name) return true;
        return false;
    }

    // The next line, after `from`, that starts with a block head; the NUL
    // that ends the text when there is none.
    const char* NextBlock(const char* from) const {
        const char* p = from;
        for (;;) {
            while (*p && *p != '\n') ++p;
            if (!*p) return p;
            ++p;
            while (*p == ' ' || *p == '\t' || *p == '\r') ++p;
            if (const char* start = BlockStartAt(Offset(p))) return start;
        }
    }

    // Made on the first call: most texts have no name twice.
    int LineOf(std::size_t offset) {
        if (!line_feeds_listed_) {
            line_feeds_listed_ = true;
            for (const char* p = s_.text.get(); (p = static_cast<const char*>(
                                                     std::memchr(p, '\n', s_.text_length - (p - s_.text.get()))));
                 ++p)
                line_feeds_.push_back(static_cast<std::size_t>(p - s_.text.get()));
        }
        auto before = std::lower_bound(line_feeds_.begin(), line_feeds_.end(), offset);
        return 1 + static_cast<int>(before - line_feeds_.begin());
    }

    KivDBParserState& s_;
    Problems& problems_;
    std::vector<Record> records_;
    std::vector<std::size_t> line_feeds_;  // offsets of the line feeds
    bool line_feeds_listed_ = false;
    bool keep_map_;
    KivDBCheckListener* listener_;
    std::size_t blocks_told_ = 0, comments_told_ = 0;
    bool ignored_silently_ = false;
    bool nul_reported_ = false;
    std::size_t blocks_before_ = 0;
};

KivDBTextSpan Place(const KivDBSourceMap& map, Offsets at) {
    KivDBTextSpan span;
    span.begin = map.PlaceOf(at.begin);
    span.end = map.PlaceOf(std::max(at.end, at.begin));
    return span;
}

void Check(const char* text, std::size_t length, const KivDBCheckOptions& options, std::string* given,
           KivDBCheckReport& report) {
    report.problems.clear();
    report.errors = report.warnings = 0;
    KivDBParserState s;
    // Whatever happens, the nodes the reading made go with it.
    struct Release {
        KivDBParserState& s;
        ~Release() {
            s.listener = nullptr;
            KivDBReleaseNodes(s);
        }
    } release{s};
    s.mode = 0;
    s.map = &report.map;
    if (given) KivDBTakeText(s, std::move(*given));
    else KivDBTakeText(s, text, length);
    KivDBStartText(s, KivString(options.name.c_str()), nullptr);
    Problems problems;
    // Only the map's nodes need the tree; the structure and the catalog
    // pass need the blocks' names, kinds and column counts.
    Reading reading(s, problems, options.keep_map, options.listener);
    s.listener = &reading;
    reading.Run();
    s.listener = nullptr;
    if (reading.blocks.empty() && reading.blocks_read == 0 && problems.list.empty())
        problems.Add(Say::NoBlock, {0, 0});
    int root = CheckStructure(reading.blocks, options, problems);
    if (root >= 0 && options.catalogs) CheckCatalogTexts(reading.blocks, root, options, problems);

    // Without a map to hand out the lines are only listed to place problems.
    if (!options.keep_map) report.map.Clear();
    if (options.keep_map || !problems.list.empty()) KivDBSourceMapWriter::Finish(s, nullptr);

    std::stable_sort(problems.list.begin(), problems.list.end(),
                     [](const PendingProblem& a, const PendingProblem& b) { return a.at.begin < b.at.begin; });
    for (const PendingProblem& p : problems.list) {
        KivDBProblem& out = report.problems.emplace_back();
        out.file = options.file;
        out.span = Place(report.map, p.at);
        const KivDBProblemCode& row = KivDBCodeRow(p.code);
        out.code = row.code;
        out.severity = row.severity;
        out.message = p.message;
        if (p.has_fixit) out.fixit = KivDBFixIt{Place(report.map, p.fix_at), p.replacement};
        for (const auto& [at, message] : p.related) out.related.push_back({Place(report.map, at), message});
        (out.severity == KivDBSeverity::Error ? report.errors : report.warnings) += 1;
    }
    if (!options.keep_map) report.map.Clear();
}

}  // namespace

}  // namespace kivdb_check

namespace {

void CheckOrSayNoMemory(const char* text, std::size_t length, const KivDBCheckOptions& options, std::string* given,
                        KivDBCheckReport& report) {
    try {
        kivdb_check::Check(text, length, options, given, report);
    } catch (...) {
        // Storage ran out: say so rather than let anything escape (and let
        // go of what the report held).
        report = KivDBCheckReport{};
        KivDBProblem& p = report.problems.emplace_back();
        p.file = options.file;
        p.span.begin = p.span.end = KivDBTextPlace{1, 1, 0};
        p.code = KivDBCodeRow(KivDBCode::NoMemory).code;
        p.message = "not enough memory";
        report.errors = 1;
    }
}

}  // namespace

KivDBCheckReport KivDBCheckText(const char* text, std::size_t length, const KivDBCheckOptions& options) {
    KivDBCheckReport report;
    CheckOrSayNoMemory(text, length, options, nullptr, report);
    return report;
}

KivDBCheckReport KivDBCheckText(std::string&& text, const KivDBCheckOptions& options) {
    std::string taken = std::move(text);
    KivDBCheckReport report;
    CheckOrSayNoMemory(taken.data(), taken.size(), options, &taken, report);
    return report;
}

void KivDBCheckText(const char* text, std::size_t length, const KivDBCheckOptions& options,
                    KivDBCheckReport& report) {
    CheckOrSayNoMemory(text, length, options, nullptr, report);
}

std::optional<KivDBProblem> KivDBFirstError(const char* text, std::size_t length, const std::string& file) {
    KivDBCheckOptions options;
    options.file = file;
    options.keep_map = false;
    KivDBCheckReport report = KivDBCheckText(text, length, options);
    for (KivDBProblem& p : report.problems)
        if (p.severity == KivDBSeverity::Error) return std::move(p);
    return std::nullopt;
}
