// Statement parsing: one block into a new node, one key statement into the
// node's setters.
#include <cstring>

#include "model/conversions.h"
#include "model/component_node.h"
#include "model/container_node.h"
#include "model/kinds.h"
#include "reader/parser_private.h"

// The table is made on first use. Every block asks it, so a name is found
// by its words and length, and only a name longer than 16 bytes has its
// middle compared.
const KivKindInfo* KivDBKindOfClass(KivDBParserState& s, std::string_view type) {
    if (s.kind_names.empty()) {
        std::size_t room = 16;
        while (room < static_cast<std::size_t>(KindCount()) * 4) room <<= 1;
        s.kind_names.resize(room);
        for (int i = 0; i < KindCount(); ++i) {
            std::string_view name = AllKinds()[i].class_name;
            const KivDBNameWords words(name);
            std::size_t at = words.Slot(name.size()) & (room - 1);
            while (s.kind_names[at].info && s.kind_names[at].name != name) at = (at + 1) & (room - 1);
            // A name listed twice keeps its last code.
            s.kind_names[at] = {name, words.head, words.tail, FindKind(AllKinds()[i].code)};
        }
    }
    const KivDBNameWords words(type);
    const std::size_t n = type.size();
    std::size_t mask = s.kind_names.size() - 1;
    for (std::size_t at = words.Slot(n) & mask; s.kind_names[at].info; at = (at + 1) & mask) {
        const KivDBParserState::KindName& k = s.kind_names[at];
        if (k.name.size() == n && k.head == words.head && k.tail == words.tail &&
            (n <= 16 || std::memcmp(k.name.data() + 8, type.data() + 8, n - 16) == 0))
            return k.info;
    }
    return nullptr;
}

namespace {
constexpr int kListRoom = 50;

int CurrentKind(const KivDBParserState& s) { return s.current ? s.current->GetKind() : 0; }

// Column arrays hand the node as many entries as it has columns.
int ColumnRoom(const KivDBParserState& s) {
    int kind = CurrentKind(s);
    int columns = IsDLGComponent(kind) ? static_cast<const KivDBComponent*>(s.current)->GetColumnCount() : 0;
    return columns > kListRoom ? columns : kListRoom;
}

// Steps over "|" when it is the character at the cursor.
bool TakeBar(KivDBParserState& s) {
    if (*s.pos != '|') return false;
    ++s.pos;
    return true;
}

// list: [ "|" ] item { "|" item }
template <typename Bits, typename Item>
int ReadBarList(KivDBParserState& s, Bits& bits, Item item) {
    if (s.pos) TakeBar(s);
    bits = 0;
    for (;;) {
        bits |= item(s);
        if (s.fatal || !KivDBCleanWhitesAndComments(s)) return 0;
        if (!TakeBar(s)) return 1;
    }
}

// word value: word
int ReadWord(KivDBParserState& s, KivDBStatementValue& v) {
    return KivDBReadRun(s, KivDBRun::Word, v.text) && !v.text.empty();
}

// grid: "{" int "," int "," int "," int "," justification-list "}"
int ReadGrid(KivDBParserState& s, KivDBStatementValue& v) {
    if (!KivDBExpectOpenBrace(s)) return 0;
    for (int& n : v.grid)
        if (!KivDBExpectValue(s, &n) || !KivDBExpectComa(s)) return 0;
    if (!ReadBarList(s, v.justification, KivDBExpectJustification)) return 0;
    return KivDBExpectClosingBrace(s);
}

// resizable list: "{" [ digits ] { "," [ digits ] } "}"
int ReadResizable(KivDBParserState& s, KivDBStatementValue& v) {
    if (!KivDBExpectOpenBrace(s)) return 0;
    v.flags.assign(kListRoom, 0);
    v.max_index = 0;
    for (;;) {
        if (KivDBCleanWhitesAndComments(s)) {
            int index = 0;
            if (!KivDBExpectValue(s, &index, false)) return 0;
            if (index < kListRoom) {  // rows and columns beyond the list are ignored
                v.flags[static_cast<std::size_t>(index)] = 1;
                if (index > v.max_index) v.max_index = index;
            }
        }
        if (s.fatal || !KivDBCleanWhitesAndComments(s)) break;
        if (!KivDBExpectComa(s)) break;
    }
    return !s.fatal && KivDBExpectClosingBrace(s);
}

// visibility list: "{" int { "," int } "}"
int ReadVisibility(KivDBParserState& s, KivDBStatementValue& v) {
    if (!KivDBExpectOpenBrace(s)) return 0;
    v.flags.assign(static_cast<std::size_t>(ColumnRoom(s)), 1);
    int index = 0;
    do {
        if (KivDBExpectValue(s, &index) && index >= 0 && index < kListRoom)
            v.flags[static_cast<std::size_t>(index)] = 0;
    } while (!s.fatal && KivDBExpectComa(s));
    return !s.fatal && KivDBExpectClosingBrace(s);
}

// width list: "{" int "," int { "," int "," int } "}"
int ReadWidths(KivDBParserState& s, KivDBStatementValue& v) {
    if (!KivDBExpectOpenBrace(s)) return 0;
    v.flags.assign(static_cast<std::size_t>(ColumnRoom(s)), 0);
    int index = 0, width = 0;
    do {
        if (!KivDBExpectValue(s, &index) || !KivDBExpectComa(s) || !KivDBExpectValue(s, &width)) break;
        if (index >= 0 && index < kListRoom) v.flags[static_cast<std::size_t>(index)] = width;
    } while (KivDBExpectComa(s));
    return !s.fatal && KivDBExpectClosingBrace(s);
}

// Reads the value of a row's form into v; 0 on failure.
int ReadValue(KivDBParserState& s, const KivDBKeyRow& row, KivDBStatementValue& v) {
    switch (row.form) {
    case KivDBForm::Integer:
        if (!KivDBExpectValue(s, &v.number)) return 0;
        if (row.limit && v.number > row.limit) {
            s.fatal = true;
            return KivDBRecord(s, KivDBMessage::OutOfRange, s.line);
        }
        return 1;
    case KivDBForm::Real: return KivDBExpectValue(s, &v.real);
    case KivDBForm::Word:
    case KivDBForm::State: return ReadWord(s, v);
    case KivDBForm::DefaultButton:
        if (!ReadWord(s, v)) return 0;
        v.number = DefaultButtonBit(v.text);
        return 1;
    case KivDBForm::Style: return ReadBarList(s, v.bits, KivDBExpectStyle);
    case KivDBForm::Grid: return ReadGrid(s, v);
    case KivDBForm::RowRes:
    case KivDBForm::ColRes: return ReadResizable(s, v);
    case KivDBForm::ColVis: return ReadVisibility(s, v);
    case KivDBForm::ColWth: return ReadWidths(s, v);
    case KivDBForm::Form: return KivDBExpectFormat(s, v.text) && !v.text.empty();
    case KivDBForm::Code: return KivDBExpectOpenBrace(s) && KivDBExpectCode(s, v.text);
    }
    return 0;
}

// name: word
int ExpectDialogName(KivDBParserState& s) {
    std::string_view name;
    if (!KivDBReadRun(s, KivDBRun::Word, name)) return 0;
    if (name.empty()) return KivDBRecord(s, KivDBMessage::ObjectNameExpected, s.line);
    if (s.map) KivDBSourceMapWriter::Name(s, name);
    return KivDBNameNode(s, name);
}
}  // namespace

int KivDBIsResizable(int kind) { return KindOrNone(kind).sized_by_children ? 1 : 0; }

// block: class-name name "{" { statement } "}"
int KivDBExpectDialogType(KivDBParserState& s) {
    if (!KivDBExpectBlockHead(s)) return 0;
    while (KivDBExpectResourceKeyword(s)) {
    }
    if (s.fatal || !KivDBExpectClosingBrace(s)) return 0;
    if (s.map) KivDBSourceMapWriter::BlockEnd(s);
    return 1;
}

void KivDBMakeNode(KivDBParserState& s, const KivKindInfo& kind) {
    // The load owns the node (and releases it unless a tree takes it); the
    // slot is made first so that no node is ever outside the list.
    s.nodes.push_back(nullptr);
    KivDBDialog* node = IsDLGContainer(kind.code) ? static_cast<KivDBDialog*>(new KivDBContainer)
                                                  : static_cast<KivDBDialog*>(new KivDBComponent);
    s.nodes.back() = node;
    s.current = node;
    s.current_kind = &kind;
    s.current_father = {};
    s.current_entry = nullptr;
    node->SetKind(kind.code);
}

int KivDBNameNode(KivDBParserState& s, std::string_view name) {
    KivDBFatherEntry& entry = KivDBEntryFor(s, name);
    if (entry.node) {
        s.fatal = true;
        return KivDBRecord(s, KivDBMessage::DefinedTwice, s.line, KivDBScratch(s, name), entry.line);
    }
    entry.node = s.current;
    entry.kind = s.current_kind;
    entry.line = s.line;
    s.current_entry = &entry;
    s.current_line = s.line;
    s.current->SetName(KivString(name));
    return 1;
}

// head: class-name name "{"
int KivDBExpectBlockHead(KivDBParserState& s) {
    // Heads in the writer's shape take one pass, as statements do.
    if (!s.map && !s.listener && !s.exact_statements)
        if (const int taken = KivDBTakeCanonicalHead(s)) return taken > 0 ? 1 : 0;
    std::string_view type;
    if (!KivDBReadRun(s, KivDBRun::Word, type)) return 0;
    const KivKindInfo* kind = KivDBKindOfClass(s, type);
    if (!kind) return KivDBRecord(s, KivDBMessage::NotDialogType, s.line, KivDBScratch(s, type));
    KivDBMakeNode(s, *kind);
    if (s.map) KivDBSourceMapWriter::Block(s, type);
    if (!ExpectDialogName(s)) return 0;
    return KivDBExpectOpenBrace(s);
}

// statement: keyword "=" value ";"
int KivDBExpectResourceKeyword(KivDBParserState& s) {
    // Places to record and listeners to tell need the exact road; so does
    // every statement of a shape other than the writer's.
    if (!s.map && !s.listener && !s.exact_statements && KivDBTakeCanonicalStatement(s)) return 1;
    int kind = CurrentKind(s);
    std::string_view keyword;
    if (!KivDBReadRun(s, KivDBRun::Word, keyword) || keyword.empty()) return 0;
    if (s.map) KivDBSourceMapWriter::Statement(s, keyword);
    if (!KivDBExpectEqual(s)) return 0;
    const KivDBKeyRow* known = nullptr;
    const KivDBKeyRow* row = KivDBFindKey(keyword, kind, known);
    if (!row && known && known->other == KivDBOtherKind::Silent) {
        if (s.listener) s.listener->Ignored(s, *known);
        return 0;
    }
    if (!row && !(known && known->other == KivDBOtherKind::SkipValue))
        return KivDBRecord(s, KivDBMessage::CorrectKeyword, s.line);
    if (!row && s.listener) s.listener->Ignored(s, *known);
    if (row) {
        if (s.map && KivDBCleanWhitesAndComments(s)) KivDBSourceMapWriter::ValueBegin(s);
        KivDBStatementValue value;
        int read = ReadValue(s, *row, value);
        if (s.map) KivDBSourceMapWriter::ValueEnd(s);
        if (!read) return 0;
        if (s.listener) s.listener->Value(s, *row, value);
        if (s.current) row->apply(s, value);
    }
    if (!KivDBExpectSemiColumn(s)) return 0;
    if (s.map) KivDBSourceMapWriter::StatementEnd(s);
    return 1;
}

// style: word
std::uint64_t KivDBExpectStyle(KivDBParserState& s) {
    std::string_view name;
    if (!s.current || !KivDBReadRun(s, KivDBRun::Word, name)) return 0;
    std::uint64_t bits = KivDBStyleBits(s.current->GetKind(), name);
    if (!bits && !name.empty() && s.listener) s.listener->UnknownStyle(s, name);
    return bits;
}

// justification: run of letters, digits and "_"
unsigned KivDBExpectJustification(KivDBParserState& s) {
    std::string_view name;
    if (!KivDBReadRun(s, KivDBRun::Justification, name)) return 0;
    unsigned value = JustificationOfName(name);
    if (!value && !name.empty() && s.listener) s.listener->UnknownJustification(s, name);
    return value;
}
