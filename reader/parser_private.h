// Inside the description reader: the parser state and the steps that work on
// it. Every step takes the state explicitly; nothing is kept anywhere else.
#pragma once

#include <clocale>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/catalogs.h"
#include "host/strings.h"
#include "reader/parser_text_private.h"

class KivDBDialog;
class KivDBSourceMap;
struct KivKindInfo;
struct KivDBListener;
struct KivDBKeyRow;
struct KivDBStatementValue;
struct KivDBBlockSpan;
struct KivDBStatementSpan;
struct KivDBBlockLine;

// Messages, in one table (messages.cpp); the line messages get their
// "Line %d : " prefix in one place.
enum class KivDBMessage {
    OpenBrace,
    ClosingBrace,
    SemiColumn,
    Equal,
    Coma,
    NotDialogType,     // %s: the class name
    ObjectNameExpected,
    CorrectKeyword,
    WordTooLong,
    NumberTooLong,
    TextTooLong,
    OutOfRange,
    DefinedTwice,      // %s: the name, %d: the line of its first block
    OwnAncestor,       // %s: the name
    TextNotClosed,
    CodeNotClosed,
    NoMemory,
    UnableToAccess,    // %s: the description name (no line prefix)
    ErrorReading,      // %s: the description name (no line prefix)
};

// Nodes filed under one name: the node of that name (if any) and the nodes
// whose FATHER is that name, in file order. Names are views into the text,
// which outlives the entries (they are dropped at the end of every load).
struct KivDBFatherEntry {
    std::string_view name;
    KivDBDialog* node = nullptr;  // the node bearing the name; null for the root entry
    const KivKindInfo* kind = nullptr;  // that node's kind
    KivDBFatherEntry* father = nullptr;  // the entry of that node's FATHER
    int line = 0;                 // line of that node's block
    int mark = 0;                 // ancestry walk: 0 new, 1 on the current walk, 2 done
    int count = 0;
    std::uint64_t hash = 0;       // of the name
    // The children's own entries, in file order, as a chain through `next`.
    KivDBFatherEntry* first = nullptr;
    KivDBFatherEntry* last = nullptr;
    KivDBFatherEntry* next = nullptr;  // the following sibling under the same father

    void Append(KivDBFatherEntry* child);
};

// Hash of a name, a word at a time (names are short and numbered).
inline std::uint64_t KivDBHashName(std::string_view name) {
    constexpr std::uint64_t k = 0x9e3779b97f4a7c15ull;
    std::uint64_t h = name.size() * k;
    const char* p = name.data();
    std::size_t n = name.size();
    for (; n >= 8; n -= 8, p += 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * k;
        h ^= h >> 29;
    }
    if (n) {
        std::uint64_t w = 0;
        std::memcpy(&w, p, n);
        h = (h ^ w) * k;
    }
    h ^= h >> 32;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 29;
    return h;
}

// A name's first and last eight bytes (the first zero-padded and the last
// zero for a name shorter than 8): with its length they tell names of up
// to 16 bytes apart without a byte compare.
struct KivDBNameWords {
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    explicit KivDBNameWords(std::string_view name) {
        const std::size_t n = name.size();
        head = KivLowBytes(name.data(), n);
        if (n >= 8) std::memcpy(&tail, name.data() + n - 8, 8);
    }
    std::size_t Slot(std::size_t length) const {
        return static_cast<std::size_t>(((head ^ (tail * 0x9e3779b97f4a7c15ull) ^ length) * 0xbf58476d1ce4e5b9ull) >> 32);
    }
};

struct KivDBParserState {
    KivDBParserState();
    ~KivDBParserState();
    KivDBParserState(const KivDBParserState&) = delete;
    KivDBParserState& operator=(const KivDBParserState&) = delete;

    // Load.
    KivString name;
    int mode = 1;
    const char* path = nullptr;
    KivDBParserText text;  // NUL-terminated, reused by later loads
    std::size_t text_length = 0;  // up to the first NUL or not, as read
    // False: the text goes once the blocks are read (SetTextKept).
    bool text_kept = true;

    // Cursor: the one position and the line counter.
    const char* pos = nullptr;
    int line = 0;
    bool fatal = false;  // a message that must end the load as it stands
    // Every block head and statement read by the exact road, the fast path
    // left out (to compare the two).
    bool exact_statements = false;
    char scratch[256] = {};

    // Error.
    char error[256] = {};
    const char* error_at = nullptr;  // the cursor when it was recorded
    int error_line = -1;             // the line its prefix names, -1 without one
    std::size_t error_words = 0;     // where its words begin, past the prefix

    // Current block.
    KivDBDialog* current = nullptr;
    const KivKindInfo* current_kind = nullptr;
    KivDBFatherEntry* current_entry = nullptr;
    KivDBFatherEntry* last_father = nullptr;  // entry the previous block was filed under
    std::string_view current_father;
    int current_line = 0;

    // Nodes made by this load, in file order (one reference each until
    // they are attached).
    std::vector<KivDBDialog*> nodes;
    std::size_t attached = 0;  // nodes given a parent by the assembly
    KivDBDialog* root = nullptr;

    // Father table: entries in chunks that never move, found through an
    // open-addressed table of (hash, entry) slots. Most names are new when
    // they are met, so a bit filter that fits the cache answers those; the
    // entries are put in the slots only when a lookup needs them (`placed`
    // counts those in), so that the slow random stores come in one loop.
    struct Slot {
        std::uint64_t hash;
        KivDBFatherEntry* entry;
    };
    std::vector<Slot> slots;
    std::size_t placed = 0;
    std::vector<std::uint64_t> filter;
    std::vector<std::unique_ptr<KivDBFatherEntry[]>> chunks;
    std::size_t entry_count = 0;
    KivDBFatherEntry* last_block = nullptr;  // entry of the block filed last
    // What the entries' names view once the text is gone, empty otherwise.
    std::unique_ptr<char[]> entry_names;

    // The class names of the kinds, in an open-addressed table made once.
    struct KindName {
        std::string_view name;
        std::uint64_t head = 0, tail = 0;  // KivDBNameWords of the name
        const KivKindInfo* info = nullptr;
    };
    std::vector<KindName> kind_names;

    // Where blocks and statements lie, when the caller asked for it.
    KivDBSourceMap* map = nullptr;
    // Where each block begins, when the caller asked for it.
    std::vector<KivDBBlockLine>* block_lines = nullptr;
    // Told what the reader passes over; only the checker listens.
    KivDBListener* listener = nullptr;

    // Locale object for the real conversions ("C"), made on first use.
    locale_t c_locale = static_cast<locale_t>(0);

    // Catalogs of the current load (mode 1), loaded on first need.
    KivMsgCatalog messages;
    KivRscCatalog resources;
    int messages_state = 0;  // 0 not tried, 1 loaded, -1 not found
    int resources_state = 0;
    // Catalogs the caller gave (SetCatalogs), in place of the search path.
    bool catalogs_given = false;
    std::optional<KivMsgCatalog> given_messages;
    std::optional<KivRscCatalog> given_resources;
    std::string key;  // scratch for catalog key words
    // The lookups of the node the tree walk takes next, worked out while it
    // takes the one before: the hash of each key of the node's kind, 0 for
    // a key whose last word no key of its catalog ends in.
    static constexpr int kMostCatalogKeys = 10;
    struct LookupPlan {
        const KivDBDialog* node = nullptr;
        std::uint32_t hashes[kMostCatalogKeys] = {};
    };
    LookupPlan planned;
    // The plan of the node the walk visits now, kept when the next one's is
    // worked out before that visit.
    LookupPlan visiting;
    // Per row of the reader's table of catalog keys: bit i set when key i
    // may be held (its catalog is loaded and has keys ending in its word),
    // -1 until worked out for the catalogs as they stand.
    int used_keys[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// Exact comparison of a run with a name, without measuring the name first.
inline bool KivDBSame(std::string_view run, const char* name) {
    return std::strncmp(run.data(), name, run.size()) == 0 && name[run.size()] == '\0';
}

// messages.cpp
int KivDBRecord(KivDBParserState& s, KivDBMessage id, int line, ...);
// The text of a message without its line prefix.
std::string KivDBMessageText(KivDBMessage id, ...);

// What the reader meets and passes over without failing, or records, told
// to a listener as it happens (the cursor is where the reader left it).
struct KivDBListener {
    virtual ~KivDBListener() = default;
    virtual void Recorded(KivDBParserState& s, KivDBMessage id) = 0;
    // A non-empty style name that gives the current node's kind no bit.
    virtual void UnknownStyle(KivDBParserState& s, std::string_view name) = 0;
    // A non-empty justification name that adds nothing.
    virtual void UnknownJustification(KivDBParserState& s, std::string_view name) = 0;
    // A key read for the current kind, with its value as read, before it
    // is applied.
    virtual void Value(KivDBParserState& s, const KivDBKeyRow& row, const KivDBStatementValue& value) = 0;
    // A key of another kind that this kind passes over: its value is not
    // read (SkipValue) or the statement ends without a message (Silent).
    virtual void Ignored(KivDBParserState& s, const KivDBKeyRow& known) = 0;
};

// scanner.cpp
enum class KivDBRun { Word, Justification, Digits, Real };
int KivDBSkipWhitesAndComments(KivDBParserState& s);
// Steps over white space and comments; 0 at the end of the text. Most
// tokens follow one another directly, so the common case stays inline.
inline int KivDBCleanWhitesAndComments(KivDBParserState& s) {
    if (s.pos) {
        unsigned char c = static_cast<unsigned char>(*s.pos);
        // Not white space, "/" or the NUL: nothing to skip.
        if (c > ' ' && c != '/') return 1;
    }
    return KivDBSkipWhitesAndComments(s);
}
// Skips, then reads a run of that kind; the run (possibly empty) is viewed
// in `out`. 0 at the end of the text or for a run longer than 255
// characters (fatal).
int KivDBReadRun(KivDBParserState& s, KivDBRun kind, std::string_view& out);
// The run copied, NUL-terminated, into the scratch buffer, for the few
// places that need a C string (real conversion, messages).
const char* KivDBScratch(KivDBParserState& s, std::string_view run);
int KivDBExpectOpenBrace(KivDBParserState& s);
int KivDBExpectClosingBrace(KivDBParserState& s);
int KivDBExpectSemiColumn(KivDBParserState& s);
int KivDBExpectEqual(KivDBParserState& s);
int KivDBExpectComa(KivDBParserState& s);
int KivDBExpectValue(KivDBParserState& s, int* value, bool allow_sign = true);
int KivDBExpectValue(KivDBParserState& s, float* value);
// A non-empty run of a real converted as "%f" does in the C locale (0.0 for
// a run that is no number).
float KivDBRealOfRun(KivDBParserState& s, std::string_view run);
int KivDBExpectFormat(KivDBParserState& s, std::string_view& out);
int KivDBExpectCode(KivDBParserState& s, std::string_view& out);

// fast_path.cpp: text in the writer's shape, read in one pass.
// The statement at the cursor when it has that shape, applied, the cursor
// after its ";" and line end: 1. 0 when it has another shape, with the
// state as it was, for the exact road.
int KivDBTakeCanonicalStatement(KivDBParserState& s);
// The same for a block head, up to its "{" and line end; -1 when the head
// has that shape but its name is taken (the message recorded).
int KivDBTakeCanonicalHead(KivDBParserState& s);

// statements.cpp
int KivDBExpectDialogType(KivDBParserState& s);
// The kind of a class name, null for none.
const KivKindInfo* KivDBKindOfClass(KivDBParserState& s, std::string_view type);
// A new current node of that kind, in the load's list.
void KivDBMakeNode(KivDBParserState& s, const KivKindInfo& kind);
// Files the current node under its name (read at the cursor); 0 with the
// message when a node already bears it.
int KivDBNameNode(KivDBParserState& s, std::string_view name);
// The head of a block, up to its "{": a new current node of its kind, named.
int KivDBExpectBlockHead(KivDBParserState& s);
int KivDBExpectResourceKeyword(KivDBParserState& s);
std::uint64_t KivDBExpectStyle(KivDBParserState& s);
unsigned KivDBExpectJustification(KivDBParserState& s);
int KivDBIsResizable(int kind);

// style_tables.cpp: the bits of a style name for a kind, 0 when unknown.
std::uint64_t KivDBStyleBits(int kind, std::string_view name);

// father_table.cpp
// Drops every entry; the slots are made ready for about that many names.
void KivDBCleanTable(KivDBParserState& s, std::size_t expected_names = 0);
KivDBFatherEntry* KivDBFindEntry(KivDBParserState& s, std::string_view name);
KivDBFatherEntry& KivDBEntryFor(KivDBParserState& s, std::string_view name);
int KivDBCheckAncestry(KivDBParserState& s);
// Moves the names the entries view into storage of their own, so that the
// text can go before the trees are assembled, and gives back the slots'
// storage (a later lookup places the entries again).
void KivDBMoveNamesOutOfText(KivDBParserState& s);
void KivDBCreateDBObjectsTree(KivDBParserState& s, const KivDBFatherEntry* root);

// localisation.cpp
// The node's catalog texts, under the key prefix given with its hash.
void KivDBGetNLSResources(KivDBParserState& s, KivDBDialog* node, std::string_view prefix,
                          const KivCatalogKeyHash& prefix_hash);
// Works out the lookups of the node the walk takes next, under that prefix,
// and asks for what they read.
void KivDBPrefetchNLSResources(KivDBParserState& s, const KivDBDialog* node, const KivCatalogKeyHash& prefix_hash);
void KivDBDropCatalogs(KivDBParserState& s);

// source_map.cpp: recording places while a map is given (every call is
// made only when s.map is set). Places are taken as pointers into the text.
struct KivDBSourceMapWriter {
    static void Begin(KivDBParserState& s);
    static void Block(KivDBParserState& s, std::string_view class_name);
    static void Name(KivDBParserState& s, std::string_view name);
    static void BlockEnd(KivDBParserState& s);
    static void Statement(KivDBParserState& s, std::string_view keyword);
    static void ValueBegin(KivDBParserState& s);
    static void ValueEnd(KivDBParserState& s);
    static void StatementEnd(KivDBParserState& s);
    static void Comment(KivDBParserState& s, const char* begin, const char* end);
    // Turns offsets into lines and columns; `kept` is the root handed out
    // (null after a failure): blocks of nodes outside its tree lose their node.
    static void Finish(KivDBParserState& s, const KivDBDialog* kept);

private:
    static KivDBBlockSpan* Last(KivDBParserState& s);
    static KivDBStatementSpan* LastStatement(KivDBParserState& s);
    static void Reach(KivDBParserState& s, KivDBStatementSpan& st, std::size_t offset);
};

// key_table.cpp: the key statements, one row per key and value form.
enum class KivDBForm { Integer, Real, Word, DefaultButton, State, Style, Grid, RowRes, ColRes, ColVis, ColWth, Form, Code };
// What a key does on a kind outside its row: refuse with a message, end the
// statement silently, or take no value and go on to the ";".
enum class KivDBOtherKind { Refuse, Silent, SkipValue };

struct KivDBStatementValue {
    int number = 0;
    float real = 0.0f;
    std::uint64_t bits = 0;
    unsigned justification = 0;
    int grid[4] = {};
    std::vector<int> flags;
    int max_index = 0;
    std::string_view text;
};

using KivDBApply = void (*)(KivDBParserState& s, const KivDBStatementValue& v);

constexpr int kKivDBAllKinds = -1;
struct KivDBKeyRow {
    std::string_view key;
    KivDBForm form;
    int kinds[8];  // 0-terminated; kKivDBAllKinds first for every kind
    KivDBOtherKind other;
    KivDBApply apply;
    int limit = 0;  // largest integer value taken, 0 for any int
};

// The row of a key for a kind; null when there is none, with `known` telling
// whether the key exists for some other kind (its first row then in `known`).
const KivDBKeyRow* KivDBFindKey(std::string_view key, int kind, const KivDBKeyRow*& known);
// The same for a key of `length` bytes (1 to 16) given as two words, its
// first eight bytes and the rest, each zero-padded, the first byte lowest.
const KivDBKeyRow* KivDBFindKeyWords(std::uint64_t first, std::uint64_t second, std::size_t length, int kind,
                                     const KivDBKeyRow*& known);
// Every row, in table order.
int KivDBKeyRowCount();
const KivDBKeyRow& KivDBKeyRowAt(int index);
bool KivDBKeyAllows(const KivDBKeyRow& row, int kind);

// loading.cpp: the steps of a load that the checker takes too.
// Puts `length` bytes of text in the parser's storage, NUL-terminated.
void KivDBTakeText(KivDBParserState& s, const char* text, std::size_t length);
// The same with the string's own storage, which the state then holds.
void KivDBTakeText(KivDBParserState& s, std::string&& text);
// Readies the state to read its text from the start (after a byte order
// mark): cursor, line counter, error text, father table and nodes.
void KivDBStartText(KivDBParserState& s, const KivString& name, const char* path);
// Reads the text now in the storage into trees: 1 with the first root in
// `root` (the caller's), 0 with the message recorded.
int KivDBParseText(KivDBParserState& s, const KivString& name, const char* path);
// Releases every node made by the load that no tree handed out holds.
void KivDBReleaseNodes(KivDBParserState& s);
