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

bool KivDBKeyAllows(const KivDBKeyRow& row, int kind) {
    for (int k : row.kinds) {
        if (k == 0) break;
        if (k == kKivDBAllKinds || k == kind) return true;
    }
    return false;
}

int KivDBKeyRowCount() { return static_cast<int>(std::size(kKeys)); }
const KivDBKeyRow& KivDBKeyRowAt(int index) { return kKeys[index]; }

namespace {
// The keys by length, each as two zero-padded 8-byte words: a lookup
// compares words of the keys of its length only, and never measures or
// compares a key byte by byte.
constexpr std::size_t kLongestKey = 16;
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

struct KeyIndex {
    // The distinct keys sorted by length; those of length n are at
    // [start[n], start[n + 1]).
    KeyWords words[std::size(kKeys)] = {};
    unsigned char row[std::size(kKeys)] = {};   // the key's first row
    unsigned char rows[std::size(kKeys)] = {};  // and how many it has
    unsigned char start[kLongestKey + 2] = {};
};
constexpr KeyIndex MakeIndex() {
    KeyIndex index;
    std::size_t n = 0;
    for (std::size_t length = 0; length <= kLongestKey; ++length) {
        index.start[length] = static_cast<unsigned char>(n);
        for (std::size_t i = 0; i < std::size(kKeys); ++i) {
            if (kKeys[i].key.size() != length || (i > 0 && kKeys[i].key == kKeys[i - 1].key)) continue;
            index.words[n] = WordsOf(kKeys[i].key);
            index.row[n] = static_cast<unsigned char>(i);
            std::size_t end = i;
            while (end < std::size(kKeys) && kKeys[end].key == kKeys[i].key) ++end;
            index.rows[n] = static_cast<unsigned char>(end - i);
            ++n;
        }
    }
    index.start[kLongestKey + 1] = static_cast<unsigned char>(n);
    return index;
}
constexpr KeyIndex kIndex = MakeIndex();

constexpr bool KeysFit() {
    for (const KivDBKeyRow& row : kKeys)
        if (row.key.empty() || row.key.size() > kLongestKey) return false;
    return std::size(kKeys) < 256;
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
}  // namespace

const KivDBKeyRow* KivDBFindKey(std::string_view key, int kind, const KivDBKeyRow*& known) {
    known = nullptr;
    if (key.empty() || key.size() > kLongestKey) return nullptr;
    char bytes[kLongestKey] = {};
    for (std::size_t i = 0; i < key.size(); ++i) bytes[i] = key[i];
    KeyWords words;
    std::memcpy(&words.first, bytes, 8);
    std::memcpy(&words.second, bytes + 8, 8);
    for (std::size_t at = kIndex.start[key.size()]; at < kIndex.start[key.size() + 1]; ++at) {
        if (!(kIndex.words[at] == words)) continue;
        const KivDBKeyRow* row = &kKeys[kIndex.row[at]];
        known = row;
        for (const KivDBKeyRow* end = row + kIndex.rows[at]; row != end; ++row)
            if (KivDBKeyAllows(*row, kind)) return row;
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
