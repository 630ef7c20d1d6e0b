#include "studio/properties.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "generator/written_attributes.h"
#include "model/component_node.h"
#include "model/container_node.h"
#include "model/conversions.h"
#include "model/dialog_node.h"
#include "model/kinds.h"
#include "reader/catalog_keys.h"
#include "studio/request_numbers.h"

using nlohmann::json;

namespace kivdb_studio {

json TextValue(std::string_view bytes) {
    // dump() with replacement checks the bytes; the parsed-back string is valid UTF-8.
    return json::parse(json(std::string(bytes)).dump(-1, ' ', false, json::error_handler_t::replace));
}

namespace {

// The kinds whose builder in the writer writes any of those values: a
// setting the writer does not keep for a kind is not offered for it.
template <KivDBWrittenValue... Values>
bool Writes(int kind) {
    return (KivDBWritesValue(kind, Values) || ...);
}
bool AnyKind(int) { return true; }

// The catalog texts and icon names a kind carries: the key words the
// reader looks up for it (the writer writes the same).
template <std::size_t N>
struct KeyWord {
    char text[N];
    constexpr KeyWord(const char (&word)[N]) { std::copy_n(word, N, text); }
};
template <KeyWord Word>
bool Reads(int kind) {
    for (int i = 0; i < KivDBCatalogKeyCount(kind); ++i)
        if (const char* key = KivDBCatalogKeyAt(kind, i).word; key && std::string_view(key) == Word.text) return true;
    return false;
}

KivDBContainer* AsContainer(KivDBDialog& node) { return dynamic_cast<KivDBContainer*>(&node); }
const KivDBContainer* AsContainer(const KivDBDialog& node) { return dynamic_cast<const KivDBContainer*>(&node); }
KivDBComponent* AsComponent(KivDBDialog& node) { return dynamic_cast<KivDBComponent*>(&node); }
const KivDBComponent* AsComponent(const KivDBDialog& node) { return dynamic_cast<const KivDBComponent*>(&node); }

std::string NeedString(const json& value, std::string& out) {
    if (!value.is_string()) return "a text is expected";
    out = value.get<std::string>();
    return {};
}

// The reader's integers have no sign: a negative value would not load back.
std::string NeedCount(const json& value, int& out) {
    if (!value.is_number_integer()) return "a whole number is expected";
    const std::optional<long long> n = WholeNumberIn(value, 0, std::numeric_limits<int>::max());
    if (!n) return "a whole number from 0 is expected";
    out = static_cast<int>(*n);
    return {};
}

std::string NeedReal(const json& value, float& out) {
    if (!value.is_number()) return "a number is expected";
    double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e30) return "a finite number is expected";
    out = static_cast<float>(d);
    return {};
}

bool IsNameChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// A word value (unit, magnitude) the description can hold.
// (empty for none): the reader's words are letters and digits.
std::string NeedWord(const json& value, std::string& out) {
    if (std::string why = NeedString(value, out); !why.empty()) return why;
    if (out.size() > 255) return "at most 255 characters";
    for (char c : out)
        if (!IsNameChar(c)) return "only letters and digits";
    return {};
}

// An icon name is a catalog value on one line.
std::string NeedIconName(const json& value, std::string& out) {
    if (std::string why = NeedString(value, out); !why.empty()) return why;
    for (char c : out)
        if (c == '\0' || c == '\n' || c == '"') return "an icon name cannot hold '\"' or a line break";
    return {};
}

// Catalog lines end at the last quote before the ";" ending their line, so a
// text may hold anything but a line break in the keys that keep them raw.
std::string NeedCatalogText(const json& value, std::string& out) {
    if (std::string why = NeedString(value, out); !why.empty()) return why;
    for (char c : out)
        if (c == '\0') return "a text cannot hold a NUL character";
    return {};
}

#define TEXT_PROPERTY(KEY, HAS, GET, SET)                                                                   \
    Property {                                                                                             \
        KEY, true, HAS, [](const KivDBDialog& n) { return TextValue(n.GET().View()); },                     \
            [](KivDBDialog& n, const json& v) {                                                            \
                std::string s;                                                                             \
                if (std::string why = NeedCatalogText(v, s); !why.empty()) return why;                     \
                n.SET(KivUnicodeString(s));                                                                \
                return std::string();                                                                      \
            }                                                                                              \
    }
#define CONTAINER_TEXT(KEY, HAS, GET, SET)                                                                  \
    Property {                                                                                             \
        KEY, true, HAS,                                                                                    \
            [](const KivDBDialog& n) { return AsContainer(n) ? TextValue(AsContainer(n)->GET().View()) : json(""); }, \
            [](KivDBDialog& n, const json& v) {                                                            \
                std::string s;                                                                             \
                if (std::string why = NeedCatalogText(v, s); !why.empty()) return why;                     \
                if (!AsContainer(n)) return std::string("not a container");                               \
                AsContainer(n)->SET(KivUnicodeString(s));                                                  \
                return std::string();                                                                      \
            }                                                                                              \
    }
#define ICON_PROPERTY(KEY, GET, SET)                                                                        \
    Property {                                                                                             \
        KEY, true, Reads<"Icon">, [](const KivDBDialog& n) { return TextValue(n.GET().View()); },          \
            [](KivDBDialog& n, const json& v) {                                                            \
                std::string s;                                                                             \
                if (std::string why = NeedIconName(v, s); !why.empty()) return why;                        \
                n.SET(KivString(s));                                                                       \
                return std::string();                                                                      \
            }                                                                                              \
    }
#define NODE_COUNT(KEY, HAS, GET, SET)                                                                      \
    Property {                                                                                             \
        KEY, false, HAS, [](const KivDBDialog& n) { return json(n.GET()); },                                \
            [](KivDBDialog& n, const json& v) {                                                            \
                int i = 0;                                                                                 \
                if (std::string why = NeedCount(v, i); !why.empty()) return why;                           \
                n.SET(i);                                                                                  \
                return std::string();                                                                      \
            }                                                                                              \
    }
#define COMPONENT_VALUE(KEY, HAS, TYPE, NEED, GET, SET)                                                     \
    Property {                                                                                             \
        KEY, false, HAS, [](const KivDBDialog& n) { return AsComponent(n) ? json(AsComponent(n)->GET()) : json(nullptr); }, \
            [](KivDBDialog& n, const json& v) {                                                            \
                TYPE x{};                                                                                  \
                if (std::string why = NEED(v, x); !why.empty()) return why;                                \
                if (!AsComponent(n)) return std::string("not a control");                                 \
                AsComponent(n)->SET(x);                                                                    \
                return std::string();                                                                      \
            }                                                                                              \
    }
#define COMPONENT_WORD(KEY, HAS, GET, SET)                                                                  \
    Property {                                                                                             \
        KEY, false, HAS,                                                                                   \
            [](const KivDBDialog& n) { return AsComponent(n) ? TextValue(AsComponent(n)->GET().View()) : json(""); }, \
            [](KivDBDialog& n, const json& v) {                                                            \
                std::string s;                                                                             \
                if (std::string why = NeedWord(v, s); !why.empty()) return why;                      \
                if (!AsComponent(n)) return std::string("not a control");                                 \
                AsComponent(n)->SET(KivString(s));                                                         \
                return std::string();                                                                      \
            }                                                                                              \
    }

// The style as the kind's written names; bits the writer does not name for
// the kind are kept as they are.
json GetStyle(const KivDBDialog& node) {
    json names = json::array();
    int count = 0;
    const KivStyleName* table = WrittenStyleNames(node.GetKind(), count);
    for (int i = 0; i < count; ++i)
        if (table[i].value != 0 && (node.GetStyle() & table[i].value) == table[i].value) names.push_back(table[i].name);
    return names;
}

std::string SetStyle(KivDBDialog& node, const json& value) {
    if (!value.is_array()) return "a list of style names is expected";
    int count = 0;
    const KivStyleName* table = WrittenStyleNames(node.GetKind(), count);
    std::uint64_t known = 0, chosen = 0;
    for (int i = 0; i < count; ++i) known |= table[i].value;
    for (const json& item : value) {
        if (!item.is_string()) return "a list of style names is expected";
        std::string name = item.get<std::string>();
        int i = 0;
        while (i < count && name != table[i].name) ++i;
        if (i == count) return "style " + name + " is not one of this kind's";
        chosen |= table[i].value;
    }
    node.SetStyle((node.GetStyle() & ~known) | chosen);
    return {};
}

constexpr unsigned kJustificationBits = 2 | 4 | 8 | 16 | 32 | 64;

json GetJustification(const KivDBDialog& node) {
    short row, column, column_span, row_span;
    unsigned justification;
    node.GetItemLayout(row, column, column_span, row_span, justification);
    return justification;
}

std::string SetJustification(KivDBDialog& node, const json& value) {
    const std::optional<long long> bits = WholeNumberIn(value, 0, kJustificationBits);
    if (!bits || (static_cast<unsigned long long>(*bits) & ~static_cast<unsigned long long>(kJustificationBits)) != 0)
        return "justification bits (2 left, 4 right, 8 top, 16 bottom, 32 constant width, 64 constant height) expected";
    short row, column, column_span, row_span;
    unsigned justification;
    node.GetItemLayout(row, column, column_span, row_span, justification);
    node.SetItemLayout(row, column, column_span, row_span, static_cast<unsigned>(*bits));
    return {};
}

json GetDefaultButton(const KivDBDialog& node) {
    const KivDBContainer* c = AsContainer(node);
    const char* name = c ? DefaultButtonName(c->GetDefaultButton()) : nullptr;
    return name ? json(name) : json("");
}

std::string SetDefaultButton(KivDBDialog& node, const json& value) {
    std::string name;
    if (std::string why = NeedString(value, name); !why.empty()) return why;
    int bit = name.empty() ? 0 : DefaultButtonBit(name);
    if (!name.empty() && bit == 0) return "not a default button name: " + name;
    if (!AsContainer(node)) return "not a container";
    AsContainer(node)->SetDefaultButton(bit);
    return {};
}

// The growing columns (or rows) as 0/1 flags, one per column of the grid.
json GetFlags(const KivDBDialog& node, bool columns) {
    const KivDBContainer* c = AsContainer(node);
    if (!c) return json::array();
    int cols = 0, rows = 0;
    c->GetLayout(cols, rows);
    std::vector<int> col_flags(static_cast<std::size_t>(cols > 0 ? cols : 0) + 1), row_flags(static_cast<std::size_t>(rows > 0 ? rows : 0) + 1);
    c->GetResizeability(col_flags.data(), row_flags.data());
    std::vector<int>& flags = columns ? col_flags : row_flags;
    flags.pop_back();
    json out = json::array();
    for (int f : flags) out.push_back(f != 0 ? 1 : 0);
    return out;
}

std::string SetFlags(KivDBDialog& node, const json& value, bool columns) {
    KivDBContainer* c = AsContainer(node);
    if (!c) return "not a container";
    int cols = 0, rows = 0;
    c->GetLayout(cols, rows);
    int count = columns ? cols : rows;
    if (!value.is_array() || static_cast<int>(value.size()) != count)
        return "one flag (0 or 1) per " + std::string(columns ? "column" : "row") + " of the grid is expected";
    std::vector<int> flags;
    for (const json& f : value) {
        const std::optional<long long> flag = WholeNumberIn(f, 0, 1);
        if (!flag) return "flags are 0 or 1";
        flags.push_back(static_cast<int>(*flag));
    }
    flags.push_back(0);
    if (columns) c->SetResizeability(flags.data(), nullptr);
    else c->SetResizeability(nullptr, flags.data());
    return {};
}

std::string NeedIconType(const json& value, int& out) {
    const std::optional<long long> type = WholeNumberIn(value, 0, 5);
    if (!type) return "an icon type from 0 to 5 is expected";
    out = static_cast<int>(*type);
    return {};
}

// A quoted value: no quote inside, not empty.
std::string SetValueFormat(KivDBDialog& node, const json& value) {
    std::string s;
    if (std::string why = NeedString(value, s); !why.empty()) return why;
    if (s.find('"') != std::string::npos || s.find('\n') != std::string::npos) return "a format cannot hold '\"' or a line break";
    if (!AsComponent(node)) return "not a control";
    AsComponent(node)->SetValueFormat(KivString(s));
    return {};
}

// A code block reads back only when its braces balance.
std::string SetCustomCode(KivDBDialog& node, const json& value) {
    std::string s;
    if (std::string why = NeedString(value, s); !why.empty()) return why;
    int depth = 0;
    for (char c : s) {
        if (c == '{') ++depth;
        if (c == '}' && --depth < 0) break;
        if (c == '\0') return "custom code cannot hold a NUL character";
    }
    if (depth != 0) return "the braces of custom code must balance";
    if (!AsComponent(node)) return "not a control";
    AsComponent(node)->SetCustomCode(KivUnicodeString(s));
    return {};
}

std::string NeedPositiveCount(const json& value, int& out) {
    if (std::string why = NeedCount(value, out); !why.empty()) return why;
    return out > 256 ? "at most 256 columns" : "";
}

// The writer writes unit, magnitude and precision only for values shown
// as doubles, and a combo's text sizes only when it does not drop down.
const char* NeedsDouble(const KivDBDialog& node) {
    return KivDBWritesValue(node.GetKind(), KivDBWrittenValue::Magnitude, node.GetStyle())
               ? nullptr
               : "the style Double (CmbDouble, EdtDouble or SpnDouble)";
}
template <KivDBWrittenValue TextSize>
const char* NeedsNoDropDown(const KivDBDialog& node) {
    return KivDBWritesValue(node.GetKind(), TextSize, node.GetStyle())
               ? nullptr
               : "a combo without the style CmbDropDown";
}

// The justification is saved with the node's place in its parent's grid,
// and a node has one only where the writer saves it.
const char* NeedsPlace(const KivDBDialog& node) {
    short row, column, column_span, row_span;
    unsigned justification;
    node.GetItemLayout(row, column, column_span, row_span, justification);
    const bool placed = node.GetParent() && KindOrNone(node.GetKind()).placed_on_grid && column_span != 0 && row_span != 0;
    return placed ? nullptr : "a place in a grid";
}

// Checked or not: the two states a button or item with a mark can be in.
json GetChecked(const KivDBDialog& node) {
    return AsComponent(node) && AsComponent(node)->GetState() == KivDBComponent::kChecked;
}
std::string SetChecked(KivDBDialog& node, const json& value) {
    if (!value.is_boolean()) return "true or false is expected";
    if (!AsComponent(node)) return "not a control";
    AsComponent(node)->SetState(value.get<bool>() ? KivDBComponent::kChecked : KivDBComponent::kUnchecked);
    return {};
}

template <typename P>
P With(P property, const char* (*needs)(const KivDBDialog&)) {
    property.needs = needs;
    return property;
}

}  // namespace

bool HasProperty(const Property& property, const KivDBDialog& node) {
    return property.has(node.GetKind()) && (!property.needs || !property.needs(node));
}

const std::vector<Property>& Properties() {
    static const std::vector<Property> properties = {
        {"style", false, AnyKind, GetStyle, SetStyle},
        With(Property{"justification", false, AnyKind, GetJustification, SetJustification}, NeedsPlace),
        NODE_COUNT("width", KivDBWritesSize, GetWidth, SetWidth),
        NODE_COUNT("height", KivDBWritesSize, GetHeight, SetHeight),
        {"column_flags", false, KivDBWritesGridFlags, [](const KivDBDialog& n) { return GetFlags(n, true); },
         [](KivDBDialog& n, const json& v) { return SetFlags(n, v, true); }},
        {"row_flags", false, KivDBWritesGridFlags, [](const KivDBDialog& n) { return GetFlags(n, false); },
         [](KivDBDialog& n, const json& v) { return SetFlags(n, v, false); }},
        {"default_button", false, Writes<KivDBWrittenValue::DefaultButton>, GetDefaultButton, SetDefaultButton},
        {"checked", false, Writes<KivDBWrittenValue::CheckState>, GetChecked,
         SetChecked},
        TEXT_PROPERTY("title", Reads<"Title">, GetTitle, SetTitle),
        TEXT_PROPERTY("mnemonic", Reads<"Mnemonic">, GetMnemonic, SetMnemonic),
        TEXT_PROPERTY("accelerator", Reads<"Accelerator">, GetAccelerator, SetAccelerator),
        TEXT_PROPERTY("help", Reads<"Help">, GetHelp, SetHelp),
        TEXT_PROPERTY("short_help", Reads<"ShortHelp">, GetShortHelp, SetShortHelp),
        TEXT_PROPERTY("long_help", Reads<"LongHelp">, GetLongHelp, SetLongHelp),
        CONTAINER_TEXT("ok_title", Reads<"BOK">, GetOKTitle, SetOKTitle),
        CONTAINER_TEXT("apply_title", Reads<"BApply">, GetAPPLYTitle, SetAPPLYTitle),
        CONTAINER_TEXT("cancel_title", Reads<"BCancel">, GetCANCELTitle, SetCANCELTitle),
        CONTAINER_TEXT("help_title", Reads<"BHelp">, GetHELPTitle, SetHELPTitle),
        CONTAINER_TEXT("filter_title", Reads<"BFilter">, GetBFilter, SetBFilter),
        CONTAINER_TEXT("filter_label", Reads<"FilterLabel">, GetFilterLabel, SetFilterLabel),
        CONTAINER_TEXT("directories_label", Reads<"DirectoriesLabel">, GetDirectoriesLabel, SetDirectoriesLabel),
        CONTAINER_TEXT("files_label", Reads<"FilesLabel">, GetFilesLabel, SetFilesLabel),
        CONTAINER_TEXT("selection_label", Reads<"SelectionLabel">, GetSelectionLabel, SetSelectionLabel),
        ICON_PROPERTY("icon", GetIconName, SetIconName),
        ICON_PROPERTY("icon_selected", GetIconSelName, SetIconSelName),
        ICON_PROPERTY("icon_focus", GetIconFocusName, SetIconFocusName),
        ICON_PROPERTY("icon_disabled", GetIconDisabledName, SetIconDisabledName),
        Property{"icon_type", true, Reads<"Icon">, [](const KivDBDialog& n) { return json(n.GetIconType()); },
                 [](KivDBDialog& n, const json& v) {
                     int t = 0;
                     if (std::string why = NeedIconType(v, t); !why.empty()) return why;
                     n.SetIconType(t);
                     return std::string();
                 }},
        With(COMPONENT_VALUE("text_width", Writes<KivDBWrittenValue::VisibleTextWidth>, int, NeedCount, GetTextWidth, SetTextWidth),
             NeedsNoDropDown<KivDBWrittenValue::VisibleTextWidth>),
        With(COMPONENT_VALUE("text_height", Writes<KivDBWrittenValue::VisibleTextHeight>, int, NeedCount, GetTextHeight, SetTextHeight),
             NeedsNoDropDown<KivDBWrittenValue::VisibleTextHeight>),
        COMPONENT_VALUE("max_char_width", Writes<KivDBWrittenValue::MaxCharacterWidth>, int, NeedCount, GetMaxCharWidth, SetMaxCharWidth),
        COMPONENT_VALUE("column_count", Writes<KivDBWrittenValue::Columns>, int, NeedPositiveCount, GetColumnCount, SetColumnCount),
        COMPONENT_VALUE("visible_column_count", Writes<KivDBWrittenValue::Columns>, int, NeedCount, GetVisibleColumnCount, SetVisibleColumnCount),
        COMPONENT_VALUE("visible_line_count", Writes<KivDBWrittenValue::VisibleLineCount>, int, NeedCount, GetVisibleLineCount, SetVisibleLineCount),
        With(COMPONENT_WORD("unit", Writes<KivDBWrittenValue::Magnitude>, GetValUnit, SetValUnit), NeedsDouble),
        With(COMPONENT_WORD("magnitude", Writes<KivDBWrittenValue::Magnitude>, GetValMagnitude, SetValMagnitude), NeedsDouble),
        With(COMPONENT_VALUE("precision", Writes<KivDBWrittenValue::Magnitude>, int, NeedCount, GetValPrecision, SetValPrecision),
             NeedsDouble),
        Property{"value_format", false, Writes<KivDBWrittenValue::SpinnerRange>,
                 [](const KivDBDialog& n) { return AsComponent(n) ? TextValue(AsComponent(n)->GetValueFormat().View()) : json(""); },
                 SetValueFormat},
        COMPONENT_VALUE("real_min", (Writes<KivDBWrittenValue::SpinnerRange, KivDBWrittenValue::SliderRange>), float, NeedReal, GetFloatRangeMin, SetFloatRangeMin),
        COMPONENT_VALUE("real_max", (Writes<KivDBWrittenValue::SpinnerRange, KivDBWrittenValue::SliderRange>), float, NeedReal, GetFloatRangeMax, SetFloatRangeMax),
        COMPONENT_VALUE("real_step_count", Writes<KivDBWrittenValue::SpinnerRange>, float, NeedReal, GetFloatRangeStepCount, SetFloatRangeStepCount),
        COMPONENT_VALUE("decimal_point", Writes<KivDBWrittenValue::SliderRange>, int, NeedCount, GetDecimalPoint, SetDecimalPoint),
        COMPONENT_VALUE("int_min", (Writes<KivDBWrittenValue::ScrollBarRange, KivDBWrittenValue::ProgressRange>), int, NeedCount, GetIntRangeMin, SetIntRangeMin),
        COMPONENT_VALUE("int_max", (Writes<KivDBWrittenValue::ScrollBarRange, KivDBWrittenValue::ProgressRange>), int, NeedCount, GetIntRangeMax, SetIntRangeMax),
        COMPONENT_VALUE("int_step", Writes<KivDBWrittenValue::ProgressRange>, int, NeedCount, GetIntRangeStep, SetIntRangeStep),
        COMPONENT_VALUE("box_size", Writes<KivDBWrittenValue::ScrollBarRange>, int, NeedCount, GetBoxSize, SetBoxSize),
        Property{"custom_code", false, Writes<KivDBWrittenValue::CustomCode>,
                 [](const KivDBDialog& n) { return AsComponent(n) ? TextValue(AsComponent(n)->GetCustomCode().View()) : json(""); },
                 SetCustomCode},
    };
    return properties;
}

const Property* FindProperty(const std::string& key) {
    for (const Property& p : Properties())
        if (key == p.key) return &p;
    return nullptr;
}

}  // namespace kivdb_studio
