// The key statements of a block: key, value form, kinds, setter.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "model/component_node.h"
#include "model/container_node.h"
#include "reader/parser_private.h"
#include "reader/statement_keys.h"

namespace {
// The kinds of a row guarantee the node class: containers below 100,
// components above.
KivDBContainer* Container(KivDBParserState& s) { return static_cast<KivDBContainer*>(s.current); }
KivDBComponent* Component(KivDBParserState& s) { return static_cast<KivDBComponent*>(s.current); }
KivString Text(const KivDBStatementValue& v) { return KivString(v.text); }

void SetFather(KivDBParserState& s, const KivDBStatementValue& v) {
    s.current->SetParentName(Text(v));
    s.current_father = v.text;
}
void SetStyle(KivDBParserState& s, const KivDBStatementValue& v) { s.current->SetStyle(v.bits); }
void SetGrid(KivDBParserState& s, const KivDBStatementValue& v) {
    s.current->SetItemLayout(static_cast<short>(v.grid[0]), static_cast<short>(v.grid[1]),
                             static_cast<short>(v.grid[2]), static_cast<short>(v.grid[3]), v.justification);
}
// Each list sets its own count and keeps the other one (at least 1): the
// writer always puts ROWRES before COLRES, so a list that reset the other
// count would drop a childless container's stretch rows on the next load.
void SetRowRes(KivDBParserState& s, const KivDBStatementValue& v) {
    int columns = 0, rows = 0;
    Container(s)->GetLayout(columns, rows);
    Container(s)->SetLayout(std::max(columns, 1), v.max_index + 1);
    Container(s)->SetResizeability(nullptr, const_cast<int*>(v.flags.data()));
}
void SetColRes(KivDBParserState& s, const KivDBStatementValue& v) {
    int columns = 0, rows = 0;
    Container(s)->GetLayout(columns, rows);
    Container(s)->SetLayout(v.max_index + 1, std::max(rows, 1));
    Container(s)->SetResizeability(const_cast<int*>(v.flags.data()), nullptr);
}

#define KIVDB_INT(Class, Setter) \
    [](KivDBParserState& s, const KivDBStatementValue& v) { Class(s)->Setter(v.number); }
#define KIVDB_REAL(Setter) \
    [](KivDBParserState& s, const KivDBStatementValue& v) { Component(s)->Setter(v.real); }
#define KIVDB_TEXT(Setter) \
    [](KivDBParserState& s, const KivDBStatementValue& v) { Component(s)->Setter(Text(v)); }
#define KIVDB_ANY(Setter) \
    [](KivDBParserState& s, const KivDBStatementValue& v) { s.current->Setter(v.number); }

constexpr int kAll = kKivDBAllKinds;
using K = KivDBForm;
using O = KivDBOtherKind;

constexpr KivDBKeyRow kKeys[] = {
    {"STYLE", K::Style, {kAll}, O::Refuse, SetStyle},
    {"FATHER", K::Word, {kAll}, O::Refuse, SetFather},
    {"DEFAULTBUTTON", K::DefaultButton, {2}, O::Refuse, KIVDB_INT(Container, SetDefaultButton)},
    {"WIDTH", K::Integer, {kAll}, O::Refuse, KIVDB_ANY(SetWidth)},
    {"HEIGHT", K::Integer, {kAll}, O::Refuse, KIVDB_ANY(SetHeight)},
    {"ROWRES", K::RowRes, {1, 2, 3, 4, 14, 15}, O::Silent, SetRowRes},
    {"COLRES", K::ColRes, {1, 2, 3, 4, 14, 15}, O::Silent, SetColRes},
    {"GRID", K::Grid, {kAll}, O::Refuse, SetGrid},
    {"UNIT", K::Word, {106, 107, 108}, O::Refuse, KIVDB_TEXT(SetValUnit)},
    {"MAGN", K::Word, {106, 107, 108}, O::Refuse, KIVDB_TEXT(SetValMagnitude)},
    {"PREC", K::Integer, {106, 107, 108}, O::Refuse, KIVDB_INT(Component, SetValPrecision)},
    {"MIN", K::Real, {108, 109}, O::Refuse, KIVDB_REAL(SetFloatRangeMin)},
    {"MIN", K::Integer, {110, 123}, O::Refuse, KIVDB_INT(Component, SetIntRangeMin)},
    {"MAX", K::Real, {108, 109}, O::Refuse, KIVDB_REAL(SetFloatRangeMax)},
    {"MAX", K::Integer, {110, 123}, O::Refuse, KIVDB_INT(Component, SetIntRangeMax)},
    {"STEP", K::Real, {108}, O::Refuse, KIVDB_REAL(SetFloatRangeStepCount)},
    {"STEP", K::Integer, {123}, O::Refuse, KIVDB_INT(Component, SetIntRangeStep)},
    // The slider's step count, as the description writer saves it.
    {"STEP", K::Integer, {109}, O::Refuse, KIVDB_INT(Component, SetIntRangeStepCount)},
    {"DECPOINT", K::Integer, {109}, O::SkipValue, KIVDB_INT(Component, SetDecimalPoint)},
    {"BOXSIZE", K::Integer, {110}, O::SkipValue, KIVDB_INT(Component, SetBoxSize)},
    {"FORM", K::Form, {108}, O::Refuse, KIVDB_TEXT(SetValueFormat)},
    {"TH", K::Integer, {104, 106, 107}, O::Refuse, KIVDB_INT(Component, SetTextHeight)},
    {"TW", K::Integer, {104, 105, 106, 107, 108}, O::Refuse, KIVDB_INT(Component, SetTextWidth)},
    // The column count sizes the column arrays: keep it to what a list can show.
    {"CC", K::Integer, {105}, O::Refuse, KIVDB_INT(Component, SetColumnCount), 32767},
    {"VCC", K::Integer, {105}, O::Refuse, KIVDB_INT(Component, SetVisibleColumnCount)},
    {"VLC", K::Integer, {105}, O::Refuse, KIVDB_INT(Component, SetVisibleLineCount)},
    {"MaxCharW", K::Integer, {107}, O::Refuse, KIVDB_INT(Component, SetMaxCharWidth)},
    {"STATE", K::State, {102, 103, 132, 133}, O::Refuse,
     [](KivDBParserState& s, const KivDBStatementValue& v) {
         Component(s)->SetState(v.text == "KivDlgCheck" ? KivDBComponent::kChecked : KivDBComponent::kUnchecked);
     }},
    {"COLVIS", K::ColVis, {105}, O::Refuse,
     [](KivDBParserState& s, const KivDBStatementValue& v) { Component(s)->SetColumnVisibility(v.flags.data()); }},
    {"COLWTH", K::ColWth, {105}, O::Refuse,
     [](KivDBParserState& s, const KivDBStatementValue& v) { Component(s)->SetColumnTextWidths(v.flags.data()); }},
    {"CUSTOMCODE", K::Code, {111, 112}, O::Refuse,
     [](KivDBParserState& s, const KivDBStatementValue& v) {
         Component(s)->SetCustomCode(KivUnicodeString(v.text.data(), v.text.size()));
     }},
};
}  // namespace

int KivDBKeyRowCount() { return static_cast<int>(std::size(kKeys)); }
const KivDBKeyRow& KivDBKeyRowAt(int index) { return kKeys[index]; }

namespace {
// Every statement of a load asks for its key's row, so the lookup is a
// table made when the program is compiled: a key is found by its length
// and its bytes as two zero-padded 8-byte words, hashed into slots, and
// the kinds of a row are a bit set, so that no key is compared byte by
// byte and no list of kinds is walked.
constexpr std::size_t kLongestKey = 16;
constexpr std::size_t kKindBits = 256;  // kind codes below it; others walk the row's list

struct KeyWords {
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    bool operator==(const KeyWords&) const = default;
};
constexpr KeyWords WordsOf(std::string_view key) {
    std::array<char, kLongestKey> bytes{};
    for (std::size_t i = 0; i < key.size(); ++i) bytes[i] = key[i];
    std::array<char, 8> low{}, high{};
    for (std::size_t i = 0; i < 8; ++i) {
        low[i] = bytes[i];
        high[i] = bytes[i + 8];
    }
    return {std::bit_cast<std::uint64_t>(low), std::bit_cast<std::uint64_t>(high)};
}

constexpr std::size_t kSlotBits = 7;
constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
constexpr std::size_t SlotOfWords(const KeyWords& words, std::size_t length) {
    const std::uint64_t h = (words.first ^ (words.second * 0x9e3779b97f4a7c15ull) ^ length) * 0xbf58476d1ce4e5b9ull;
    return static_cast<std::size_t>(h >> (64 - kSlotBits));
}

struct KeySlot {
    KeyWords words;
    unsigned char length = 0;  // 0 for a free slot
    unsigned char row = 0;     // the key's first row
    unsigned char rows = 0;    // and how many it has
};
struct KindSet {
    std::uint64_t bits[kKindBits / 64] = {};
};
struct KeyIndex {
    KeySlot slots[kSlots] = {};
    KindSet kinds[std::size(kKeys)] = {};  // per row
};
constexpr KeyIndex MakeIndex() {
    KeyIndex index;
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
        for (int k : kKeys[i].kinds) {
            if (k == 0) break;
            for (std::size_t code = 0; code < kKindBits; ++code)
                if (k == kKivDBAllKinds || static_cast<std::size_t>(k) == code)
                    index.kinds[i].bits[code / 64] |= std::uint64_t{1} << (code % 64);
        }
        if (i > 0 && kKeys[i].key == kKeys[i - 1].key) continue;
        std::size_t end = i;
        while (end < std::size(kKeys) && kKeys[end].key == kKeys[i].key) ++end;
        const KeyWords words = WordsOf(kKeys[i].key);
        std::size_t at = SlotOfWords(words, kKeys[i].key.size());
        while (index.slots[at].length) at = (at + 1) % kSlots;
        index.slots[at] = {words, static_cast<unsigned char>(kKeys[i].key.size()), static_cast<unsigned char>(i),
                           static_cast<unsigned char>(end - i)};
    }
    return index;
}
constexpr KeyIndex kIndex = MakeIndex();

constexpr bool KeysFit() {
    for (const KivDBKeyRow& row : kKeys)
        if (row.key.empty() || row.key.size() > kLongestKey) return false;
    // Half the slots at most, so that a probe ends soon.
    return std::size(kKeys) < 256 && 2 * std::size(kKeys) <= kSlots;
}
static_assert(KeysFit());

// The rows of one key must follow one another for the index to find them all.
constexpr bool KeysGrouped() {
    for (std::size_t i = 0; i < std::size(kKeys); ++i)
        for (std::size_t j = i + 2; j < std::size(kKeys); ++j)
            if (kKeys[j].key == kKeys[i].key && kKeys[j - 1].key != kKeys[i].key) return false;
    return true;
}
static_assert(KeysGrouped());

bool ListAllows(const KivDBKeyRow& row, int kind) {
    for (int k : row.kinds) {
        if (k == 0) break;
        if (k == kKivDBAllKinds || k == kind) return true;
    }
    return false;
}

inline bool Allows(std::size_t row, int kind) {
    if (kind < 0 || static_cast<std::size_t>(kind) >= kKindBits) return ListAllows(kKeys[row], kind);
    const auto code = static_cast<std::size_t>(kind);
    return (kIndex.kinds[row].bits[code / 64] >> (code % 64) & 1) != 0;
}
}  // namespace

bool KivDBKeyAllows(const KivDBKeyRow& row, int kind) {
    const auto at = static_cast<std::size_t>(&row - kKeys);
    return at < std::size(kKeys) ? Allows(at, kind) : ListAllows(row, kind);
}

const KivDBKeyRow* KivDBFindKey(std::string_view key, int kind, const KivDBKeyRow*& known) {
    known = nullptr;
    const std::size_t n = key.size();
    if (n == 0 || n > kLongestKey) return nullptr;
    const std::uint64_t first = KivLowBytes(key.data(), n < 8 ? n : 8);
    const std::uint64_t second = n > 8 ? KivLowBytes(key.data() + 8, n - 8) : 0;
    return KivDBFindKeyWords(first, second, n, kind, known);
}

const KivDBKeyRow* KivDBFindKeyWords(std::uint64_t first, std::uint64_t second, std::size_t n, int kind,
                                     const KivDBKeyRow*& known) {
    known = nullptr;
    const KeyWords words{first, second};
    for (std::size_t at = SlotOfWords(words, n); kIndex.slots[at].length; at = (at + 1) % kSlots) {
        const KeySlot& slot = kIndex.slots[at];
        if (slot.length != n || !(slot.words == words)) continue;
        known = &kKeys[slot.row];
        for (std::size_t row = slot.row, end = slot.row + slot.rows; row != end; ++row)
            if (Allows(row, kind)) return &kKeys[row];
        return nullptr;
    }
    return nullptr;
}

const char* KivDBStatementKeyAt(int kind, int index) {
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
        if (!KivDBKeyAllows(kKeys[i], kind)) continue;
        // A key with several rows counts once, at the first row that allows the kind.
        bool earlier = false;
        for (std::size_t j = 0; j < i && !earlier; ++j)
            earlier = kKeys[j].key == kKeys[i].key && KivDBKeyAllows(kKeys[j], kind);
        if (earlier) continue;
        if (index-- == 0) return kKeys[i].key.data();
    }
    return nullptr;
}
