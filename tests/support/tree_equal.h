// Tree equality for tests: compares every field of two description trees,
// node by node in pre-order, and tells the first difference as a readable
// path and field, such as
//   Settings/Frame1[1]/ok[2]: Title: "OK" != "Ok"
// An empty answer means the trees are equal. The walk uses a heap stack, so
// trees of any depth compare.
#pragma once

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/callback.h"
#include "model/component_node.h"
#include "model/container_node.h"

namespace kivtest {

namespace tree_equal_detail {

inline std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\')
            out.append(1, '\\').append(1, c);
        else
            out += c;
    }
    return out + "\"";
}

template <class T>
std::string Show(const T& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
inline std::string Show(const KivString& s) { return Quote(s.View()); }
inline std::string Show(const KivUnicodeString& s) { return Quote(s.View()); }
inline std::string Show(float f) {
    std::ostringstream out;
    out.precision(9);
    out << f;
    return out.str();
}

inline bool Same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }
template <class T>
bool Same(const T& a, const T& b) {
    return a == b;
}

// Collects the first difference of one node pair.
class Comparer {
public:
    explicit Comparer(std::string& difference) : difference_(difference) {}

    template <class T>
    void Field(const char* name, const T& a, const T& b) {
        if (!difference_.empty() || Same(a, b)) return;
        difference_ = std::string(name) + ": " + Show(a) + " != " + Show(b);
    }
    template <class T>
    void Array(const char* name, const std::vector<T>& a, const std::vector<T>& b) {
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            Field((std::string(name) + "[" + std::to_string(i) + "]").c_str(), a[i], b[i]);
    }
    bool Differs() const { return !difference_.empty(); }

private:
    std::string& difference_;
};

inline std::size_t Room(int count) { return count > 0 ? static_cast<std::size_t>(count) : 0; }

inline void CompareNode(const KivDBDialog& a, const KivDBDialog& b, Comparer& c) {
    c.Field("class", std::string(a.IsA()), std::string(b.IsA()));
    c.Field("Kind", a.GetKind(), b.GetKind());
    c.Field("Name", a.GetName(), b.GetName());
    c.Field("ParentName", a.GetParentName(), b.GetParentName());
    c.Field("has parent", a.GetParent() != nullptr, b.GetParent() != nullptr);
    c.Field("Style", a.GetStyle(), b.GetStyle());
    c.Field("Title", a.GetTitle(), b.GetTitle());
    c.Field("Mnemonic", a.GetMnemonic(), b.GetMnemonic());
    c.Field("Accelerator", a.GetAccelerator(), b.GetAccelerator());
    c.Field("IconName", a.GetIconName(), b.GetIconName());
    c.Field("IconSelName", a.GetIconSelName(), b.GetIconSelName());
    c.Field("IconFocusName", a.GetIconFocusName(), b.GetIconFocusName());
    c.Field("IconDisabledName", a.GetIconDisabledName(), b.GetIconDisabledName());
    c.Field("IconType", a.GetIconType(), b.GetIconType());
    c.Field("Help", a.GetHelp(), b.GetHelp());
    c.Field("ShortHelp", a.GetShortHelp(), b.GetShortHelp());
    c.Field("LongHelp", a.GetLongHelp(), b.GetLongHelp());
    c.Field("Height", a.GetHeight(), b.GetHeight());
    c.Field("Width", a.GetWidth(), b.GetWidth());
    short ar = 0, ac = 0, acs = 0, ars = 0, br = 0, bc = 0, bcs = 0, brs = 0;
    unsigned aj = 0, bj = 0;
    a.GetItemLayout(ar, ac, acs, ars, aj);
    b.GetItemLayout(br, bc, bcs, brs, bj);
    c.Field("row", ar, br);
    c.Field("column", ac, bc);
    c.Field("column span", acs, bcs);
    c.Field("row span", ars, brs);
    c.Field("justification", aj, bj);
    c.Field("user modifiable", static_cast<int>(a.isUserModifiable()), static_cast<int>(b.isUserModifiable()));
    c.Field("CallbackCount", a.GetCallbackCount(), b.GetCallbackCount());
    for (int i = 1; i <= a.GetCallbackCount() && i <= b.GetCallbackCount(); ++i) {
        KivDBCallback* ca = a.GetCallback(i);
        KivDBCallback* cb = b.GetCallback(i);
        c.Field("callback", ca != nullptr, cb != nullptr);
        if (ca && cb) {
            c.Field("callback notification", ca->GetNotification(), cb->GetNotification());
            c.Field("callback method", ca->GetCppMethod(), cb->GetCppMethod());
        }
    }
    c.Field("ChildCount", a.GetChildCount(), b.GetChildCount());
}

inline void CompareContainer(const KivDBContainer& a, const KivDBContainer& b, Comparer& c) {
    c.Field("OKTitle", a.GetOKTitle(), b.GetOKTitle());
    c.Field("APPLYTitle", a.GetAPPLYTitle(), b.GetAPPLYTitle());
    c.Field("CANCELTitle", a.GetCANCELTitle(), b.GetCANCELTitle());
    c.Field("HELPTitle", a.GetHELPTitle(), b.GetHELPTitle());
    c.Field("BFilter", a.GetBFilter(), b.GetBFilter());
    c.Field("ActiveTabPage", a.GetActiveTabPage(), b.GetActiveTabPage());
    c.Field("DefaultButton", a.GetDefaultButton(), b.GetDefaultButton());
    c.Field("FilterLabel", a.GetFilterLabel(), b.GetFilterLabel());
    c.Field("DirectoriesLabel", a.GetDirectoriesLabel(), b.GetDirectoriesLabel());
    c.Field("FilesLabel", a.GetFilesLabel(), b.GetFilesLabel());
    c.Field("SelectionLabel", a.GetSelectionLabel(), b.GetSelectionLabel());
    c.Field("Text", a.GetText(), b.GetText());
    int acol = 0, arow = 0, bcol = 0, brow = 0;
    a.GetLayout(acol, arow);
    b.GetLayout(bcol, brow);
    c.Field("layout columns", acol, bcol);
    c.Field("layout rows", arow, brow);
    if (c.Differs()) return;
    std::vector<int> ac(Room(acol)), ar(Room(arow)), bc(Room(bcol)), br(Room(brow));
    a.GetResizeability(ac.data(), ar.data());
    b.GetResizeability(bc.data(), br.data());
    c.Array("resizable column", ac, bc);
    c.Array("resizable row", ar, br);
}

inline void CompareComponent(const KivDBComponent& a, const KivDBComponent& b, Comparer& c) {
    c.Field("TextHeight", a.GetTextHeight(), b.GetTextHeight());
    c.Field("TextWidth", a.GetTextWidth(), b.GetTextWidth());
    c.Field("MaxCharWidth", a.GetMaxCharWidth(), b.GetMaxCharWidth());
    c.Field("ColumnCount", a.GetColumnCount(), b.GetColumnCount());
    c.Field("VisibleColumnCount", a.GetVisibleColumnCount(), b.GetVisibleColumnCount());
    c.Field("VisibleLineCount", a.GetVisibleLineCount(), b.GetVisibleLineCount());
    if (c.Differs()) return;
    const std::size_t n = Room(a.GetColumnCount());
    // Arrays never set read as empty titles, shown columns and zero widths.
    std::vector<KivUnicodeString> at(n), bt(n);
    std::vector<int> av(n, 1), bv(n, 1), aw(n, 0), bw(n, 0);
    a.GetColumnTitles(at.data());
    b.GetColumnTitles(bt.data());
    a.GetColumnVisibility(av.data());
    b.GetColumnVisibility(bv.data());
    a.GetColumnTextWidths(aw.data());
    b.GetColumnTextWidths(bw.data());
    c.Array("ColumnTitle", at, bt);
    c.Array("ColumnVisibility", av, bv);
    c.Array("ColumnTextWidth", aw, bw);
    c.Field("FloatRangeMin", a.GetFloatRangeMin(), b.GetFloatRangeMin());
    c.Field("FloatRangeMax", a.GetFloatRangeMax(), b.GetFloatRangeMax());
    c.Field("FloatRangeStepCount", a.GetFloatRangeStepCount(), b.GetFloatRangeStepCount());
    c.Field("IntRangeMin", a.GetIntRangeMin(), b.GetIntRangeMin());
    c.Field("IntRangeMax", a.GetIntRangeMax(), b.GetIntRangeMax());
    c.Field("IntRangeStepCount", a.GetIntRangeStepCount(), b.GetIntRangeStepCount());
    c.Field("IntRangeStep", a.GetIntRangeStep(), b.GetIntRangeStep());
    c.Field("BoxSize", a.GetBoxSize(), b.GetBoxSize());
    c.Field("DecimalPoint", a.GetDecimalPoint(), b.GetDecimalPoint());
    c.Field("ValueFormat", a.GetValueFormat(), b.GetValueFormat());
    c.Field("ValMagnitude", a.GetValMagnitude(), b.GetValMagnitude());
    c.Field("ValUnit", a.GetValUnit(), b.GetValUnit());
    c.Field("ValPrecision", a.GetValPrecision(), b.GetValPrecision());
    c.Field("CustomCode", a.GetCustomCode(), b.GetCustomCode());
    c.Field("State", a.GetState(), b.GetState());
}

inline std::string Label(const KivDBDialog* node, int position) {
    std::string label = node ? std::string(node->GetName().View()) : std::string("(null)");
    if (label.empty()) label = "(unnamed)";
    if (position > 0) label += "[" + std::to_string(position) + "]";
    return label;
}

}  // namespace tree_equal_detail

// The first difference between the trees below a and b, or "" when equal.
inline std::string TreeDifference(const KivDBDialog* a, const KivDBDialog* b) {
    namespace d = tree_equal_detail;
    struct Entry {
        const KivDBDialog* a;
        const KivDBDialog* b;
        std::size_t parent;  // index in `seen`, or npos for the roots
        int position;
    };
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<Entry> pending{{a, b, kNone, 0}};
    std::vector<Entry> seen;  // kept so that the path is formed only on a difference
    auto path = [&](std::size_t index) {
        std::vector<std::string> parts;
        for (; index != kNone; index = seen[index].parent) parts.push_back(d::Label(seen[index].a, seen[index].position));
        std::string text;
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) text += (text.empty() ? "" : "/") + *it;
        return text;
    };
    std::string difference;
    while (!pending.empty()) {
        seen.push_back(pending.back());
        pending.pop_back();
        const Entry& e = seen.back();
        const std::size_t index = seen.size() - 1;
        if (e.a == nullptr || e.b == nullptr) {
            if (e.a != e.b)
                return path(index) + ": node: " + (e.a ? "present" : "null") + " != " + (e.b ? "present" : "null");
            continue;
        }
        d::Comparer c(difference);
        d::CompareNode(*e.a, *e.b, c);
        const auto* ca = dynamic_cast<const KivDBContainer*>(e.a);
        const auto* cb = dynamic_cast<const KivDBContainer*>(e.b);
        if (ca && cb) d::CompareContainer(*ca, *cb, c);
        const auto* pa = dynamic_cast<const KivDBComponent*>(e.a);
        const auto* pb = dynamic_cast<const KivDBComponent*>(e.b);
        if (pa && pb) d::CompareComponent(*pa, *pb, c);
        if (c.Differs()) return path(index) + ": " + difference;
        const KivDBDialog* na = e.a;
        const KivDBDialog* nb = e.b;
        for (int i = na->GetChildCount(); i >= 1; --i) pending.push_back({na->GetChild(i), nb->GetChild(i), index, i});
    }
    return "";
}

}  // namespace kivtest
