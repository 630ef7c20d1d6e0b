#include "format/tree_text.h"

#include <cstdio>
#include <vector>

#include "host/tree_indent.h"
#include "model/component_node.h"
#include "model/container_node.h"
#include "model/conversions.h"
#include "model/kinds.h"

namespace kivdb_format {

namespace {

std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') out += "\\n";
        else out += c;
    }
    return out + "\"";
}

std::string Number(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

std::string Hex(std::uint64_t value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%llx", static_cast<unsigned long long>(value));
    return buffer;
}

struct Line {
    std::string text;
    void Add(const std::string& key, const std::string& value) { text += " " + key + "=" + value; }
    void Text(const char* key, const KivUnicodeString& value) {
        if (!value.IsEmpty()) Add(key, Quote(value.View()));
    }
    void Name(const char* key, const KivString& value) {
        if (!value.IsEmpty()) Add(key, value.CastToCharPtr());
    }
    void Int(const char* key, int value, int default_value) {
        if (value != default_value) Add(key, std::to_string(value));
    }
};

std::string IndexList(const std::vector<int>& flags, bool want_nonzero) {
    std::string out;
    for (std::size_t i = 0; i < flags.size(); ++i)
        if ((flags[i] != 0) == want_nonzero) out += (out.empty() ? "" : ",") + std::to_string(i);
    return "{" + out + "}";
}

// Names the reader accepts but the writer does not write for a kind; the
// grid layout only for the kinds with a grid of their own.
struct ExtraStyleName {
    std::uint64_t value;
    const char* name;
    bool own_grid_only;
};
const ExtraStyleName kExtraStyleNames[] = {
    {KivDlgGridLayout, "KivDlgGridLayout", true},
    {KivDlgShow, "KivDlgShow", false},
    {KivDlgHide, "KivDlgHide", false},
    {KivDlgEnable, "KivDlgEnable", false},
    {KivDlgDisable, "KivDlgDisable", false},
    {KivDlgUndefined, "KivDlgUndefined", false},
    {KivDlgPowerInputLink, "KivDlgPowerInputLink", false},
    {KivDlgNoExternResource, "KivDlgNoExternResource", false},
};

// True when a save names the grid layout of the kind and a load reads it back.
bool KeepsGridLayout(int kind) {
    if (!KindOrNone(kind).own_grid) return false;
    int count = 0;
    const KivStyleName* names = ReadOnlyStyleNames(kind, count);
    for (int i = 0; i < count; ++i)
        if (names[i].value == KivDlgGridLayout) return true;
    return false;
}

// Style names in writing order, then the names only the reader knows, then
// in hex the bits no name of the kind covers.
std::string StyleText(int kind, std::uint64_t style) {
    std::string names = CastStyle(kind, style).CastToCharPtr();
    int count = 0;
    const KivStyleName* table = WrittenStyleNames(kind, count);
    std::uint64_t rest = style;
    for (int i = 0; i < count; ++i) rest &= ~table[i].value;
    for (const ExtraStyleName& extra : kExtraStyleNames)
        if ((rest & extra.value) && (!extra.own_grid_only || KindOrNone(kind).own_grid)) {
            names += (names.empty() ? "" : "|") + std::string(extra.name);
            rest &= ~extra.value;
        }
    if (rest != 0) names += (names.empty() ? "" : "|") + Hex(rest);
    return names;
}

void ContainerFields(const KivDBContainer& node, Line& line, bool with_texts) {
    int columns = 0, rows = 0;
    node.GetLayout(columns, rows);
    if (columns != 0 || rows != 0) line.Add("grid", std::to_string(columns) + "x" + std::to_string(rows));
    if (columns > 0 && rows > 0) {
        std::vector<int> column_flags(columns), row_flags(rows);
        node.GetResizeability(column_flags.data(), row_flags.data());
        std::string r = IndexList(row_flags, true), c = IndexList(column_flags, true);
        if (r != "{}") line.Add("ROWRES", r);
        if (c != "{}") line.Add("COLRES", c);
    }
    if (node.GetDefaultButton() != 0) {
        const char* known = DefaultButtonName(node.GetDefaultButton());
        line.Add("DEFAULTBUTTON", known ? std::string(known) : Hex(static_cast<unsigned>(node.GetDefaultButton())));
    }
    line.Int("page", node.GetActiveTabPage(), 0);
    line.Text("text", node.GetText());
    if (!with_texts) return;
    line.Text("BOK", node.GetOKTitle());
    line.Text("BApply", node.GetAPPLYTitle());
    line.Text("BCancel", node.GetCANCELTitle());
    line.Text("BHelp", node.GetHELPTitle());
    line.Text("BFilter", node.GetBFilter());
    line.Text("FilterLabel", node.GetFilterLabel());
    line.Text("DirectoriesLabel", node.GetDirectoriesLabel());
    line.Text("FilesLabel", node.GetFilesLabel());
    line.Text("SelectionLabel", node.GetSelectionLabel());
}

void ComponentFields(const KivDBComponent& node, Line& line, bool with_texts) {
    line.Int("TH", node.GetTextHeight(), 0);
    line.Int("TW", node.GetTextWidth(), 0);
    line.Int("MaxCharW", node.GetMaxCharWidth(), 0);
    line.Int("VLC", node.GetVisibleLineCount(), 0);
    int columns = node.GetColumnCount();
    line.Int("CC", columns, 0);
    line.Int("VCC", node.GetVisibleColumnCount(), 0);
    if (columns > 0) {
        std::vector<int> visible(columns), widths(columns);
        node.GetColumnVisibility(visible.data());
        node.GetColumnTextWidths(widths.data());
        std::string hidden = IndexList(visible, false);
        if (hidden != "{}") line.Add("COLVIS", hidden);
        std::string pairs;
        for (int i = 0; i < columns; ++i)
            if (widths[i] > 0) pairs += (pairs.empty() ? "" : ",") + std::to_string(i) + ":" + std::to_string(widths[i]);
        if (!pairs.empty()) line.Add("COLWTH", "{" + pairs + "}");
    }
    if (node.GetFloatRangeMin() != 0.0f || node.GetFloatRangeMax() != 100.0f || node.GetFloatRangeStepCount() != 10.0f)
        line.Add("range", Number(node.GetFloatRangeMin()) + ".." + Number(node.GetFloatRangeMax()) + "/" +
                              Number(node.GetFloatRangeStepCount()));
    if (node.GetIntRangeMin() != 0 || node.GetIntRangeMax() != 100)
        line.Add("irange", std::to_string(node.GetIntRangeMin()) + ".." + std::to_string(node.GetIntRangeMax()));
    line.Int("istep", node.GetIntRangeStep(), 10);
    line.Int("steps", node.GetIntRangeStepCount(), 10);
    line.Int("BOXSIZE", node.GetBoxSize(), 10);
    line.Int("DECPOINT", node.GetDecimalPoint(), 0);
    if (!node.GetValueFormat().IsEmpty()) line.Add("FORM", Quote(node.GetValueFormat().View()));
    line.Name("UNIT", node.GetValUnit());
    line.Name("MAGN", node.GetValMagnitude());
    line.Int("PREC", node.GetValPrecision(), 0);
    if (node.GetState() != KivDBComponent::kUnchecked)
        line.Add("STATE", node.GetState() == KivDBComponent::kChecked ? "KivDlgCheck" : Hex(node.GetState()));
    if (!node.GetCustomCode().IsEmpty()) line.Add("CUSTOMCODE", Quote(node.GetCustomCode().View()));
    if (with_texts && columns > 0) {
        std::vector<KivUnicodeString> titles(columns);
        node.GetColumnTitles(titles.data());
        std::string list;
        for (const KivUnicodeString& t : titles) list += (list.empty() ? "" : ",") + Quote(t.View());
        line.Add("columns", "[" + list + "]");
    }
}

std::string NodeLine(const KivDBDialog& node, bool with_texts, bool as_written) {
    Line line;
    line.text = std::string(GetDLGString(node.GetKind()).CastToCharPtr()) + " " + node.GetName().CastToCharPtr();
    short row = 0, column = 0, column_span = 0, row_span = 0;
    unsigned justification = 0;
    node.GetItemLayout(row, column, column_span, row_span, justification);
    if (column_span != 0 || row_span != 0 || row != 0 || column != 0 || justification != 0)
        line.text += " [" + std::to_string(row) + "," + std::to_string(column) + " " + std::to_string(column_span) + "x" +
                     std::to_string(row_span) + " " + CastJustification(static_cast<int>(justification)).CastToCharPtr() +
                     "]";
    std::uint64_t bits = node.GetStyle();
    // The writer adds the grid-layout bit to these kinds; it is no setting of the file's.
    int kind = node.GetKind();
    if (as_written && KeepsGridLayout(kind)) bits |= KivDlgGridLayout;
    std::string style = StyleText(kind, bits);
    if (!style.empty()) line.Add("STYLE", style);
    if (node.GetHeight() != 0 || node.GetWidth() != 0) {
        line.Add("HEIGHT", std::to_string(node.GetHeight()));
        line.Add("WIDTH", std::to_string(node.GetWidth()));
    }
    if (auto* container = dynamic_cast<const KivDBContainer*>(&node)) ContainerFields(*container, line, with_texts);
    if (auto* component = dynamic_cast<const KivDBComponent*>(&node)) ComponentFields(*component, line, with_texts);
    if (with_texts) {
        line.Text("Title", node.GetTitle());
        line.Text("Mnemonic", node.GetMnemonic());
        line.Text("Accelerator", node.GetAccelerator());
        line.Text("Help", node.GetHelp());
        line.Text("ShortHelp", node.GetShortHelp());
        line.Text("LongHelp", node.GetLongHelp());
        line.Name("Icon", node.GetIconName());
        line.Name("IconSel", node.GetIconSelName());
        line.Name("IconFocus", node.GetIconFocusName());
        line.Name("IconDisabled", node.GetIconDisabledName());
    }
    return line.text;
}

// Pre-order without recursion, so a deep tree cannot exhaust the stack.
template <typename Visit>
void Walk(const KivDBDialog& root, Visit visit) {
    struct Item { const KivDBDialog* node; int depth; };
    std::vector<Item> stack{{&root, 0}};
    while (!stack.empty()) {
        Item item = stack.back();
        stack.pop_back();
        visit(*item.node, item.depth);
        for (int i = item.node->GetChildCount(); i >= 1; --i)
            if (const KivDBDialog* child = item.node->GetChild(i)) stack.push_back({child, item.depth + 1});
    }
}

}  // namespace

void ForEachTreeLine(const KivDBDialog& root, bool with_texts, const std::function<void(const std::string&)>& take,
                     bool as_written) {
    std::string line;
    Walk(root, [&](const KivDBDialog& node, int depth) {
        line.clear();
        KivAppendTreeIndent(line, depth);
        line += NodeLine(node, with_texts, as_written);
        line += '\n';
        take(line);
    });
}

std::string TreeText(const KivDBDialog& root, bool with_texts, bool as_written) {
    std::string out;
    ForEachTreeLine(root, with_texts, [&out](const std::string& line) { out += line; }, as_written);
    return out;
}

// The first node, in pre-order, whose line or children differ between the
// two trees; null when they are the same. Both walks go together, one node
// line at a time, so the comparison takes no more room than the deepest
// path.
const KivDBDialog* FirstDifference(const KivDBDialog& a, const KivDBDialog& b) {
    struct Pair { const KivDBDialog* a; const KivDBDialog* b; };
    std::vector<Pair> stack{{&a, &b}};
    while (!stack.empty()) {
        Pair p = stack.back();
        stack.pop_back();
        if (NodeLine(*p.a, false, true) != NodeLine(*p.b, false, true)) return p.a;
        int count = p.a->GetChildCount();
        if (count != p.b->GetChildCount()) return p.a;
        for (int i = count; i >= 1; --i) {
            const KivDBDialog* x = p.a->GetChild(i);
            const KivDBDialog* y = p.b->GetChild(i);
            if (!x || !y) {
                if (x != y) return p.a;
                continue;
            }
            stack.push_back({x, y});
        }
    }
    return nullptr;
}

}  // namespace kivdb_format
