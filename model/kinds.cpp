#include "model/kinds.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "model/dialog_node.h"

namespace {

using G = KivKindGroup;
using M = KivKindMaker;

// Every kind, sorted by code (FindKind searches it by bisection): code,
// class, icon, group, layout child, own grid, sized by its children, placed
// on its parent's grid, maker.
constexpr KivKindInfo kKinds[] = {
    {1, "KivDlgDocument", "dlgdocument", G::Window, true, true, true, true, M::Toolkit},
    {2, "KivDlgDialog", "dlgdialog", G::Window, true, true, true, true, M::Toolkit},
    {3, "KivDlgNotify", "dlgnotify", G::Window, true, false, true, false, M::Toolkit},
    {4, "KivDlgFile", "dlgfile", G::Window, true, false, true, false, M::Toolkit},
    {11, "KivDlgContainer", "dlgcontainer", G::Container, true, false, false, true, M::Toolkit},
    {12, "KivDlgSplitter", "dlgsplitter", G::Container, true, false, false, true, M::Toolkit},
    {13, "KivDlgTabContainer", "dlgtabcontainer", G::Container, true, false, false, true, M::Toolkit},
    {14, "KivDlgTabPage", "dlgtabpage", G::Container, true, true, true, true, M::Toolkit},
    {15, "KivDlgFrame", "dlgframe", G::Container, true, true, true, true, M::Toolkit},
    {16, "KivDlgIconBox", "dlgiconbox", G::Container, true, false, false, true, M::Toolkit},
    {19, "KivDlgBlackBox", "dlgblackbox", G::Container, true, false, false, true, M::Toolkit},
    {21, "KivDlgToolBar", "dlgtoolbar", G::Bar, false, false, false, false, M::Toolkit},
    {22, "KivDlgStatusBar", "dlgstatusbar", G::Bar, false, false, false, false, M::Toolkit},
    {31, "KivDlgBarMenu", "dlgbarmenu", G::Menu, false, false, false, false, M::Toolkit},
    {32, "KivDlgSubMenu", "dlgsubmenu", G::Menu, true, false, false, false, M::Toolkit},
    {33, "KivDlgContextualMenu", "dlgcontextuammenu", G::Menu, false, false, false, false, M::Toolkit},
    {101, "KivDlgPushButton", "dlgpushbutton", G::Control, true, false, false, true, M::Toolkit},
    {102, "KivDlgRadioButton", "dlgradiobutton", G::Control, true, false, false, true, M::Toolkit},
    {103, "KivDlgCheckButton", "dlgcheckbutton", G::Control, true, false, false, true, M::Toolkit},
    {104, "KivDlgSelectorList", "dlgselectorlist", G::Control, true, false, false, true, M::Toolkit},
    {105, "KivDlgMultiList", "dlgmultilist", G::Control, true, false, false, true, M::Toolkit},
    {106, "KivDlgCombo", "dlgcombo", G::Control, true, false, false, true, M::Toolkit},
    {107, "KivDlgEditor", "dlgeditor", G::Control, true, false, false, true, M::Toolkit},
    {108, "KivDlgSpinner", "dlgspinner", G::Control, true, false, false, true, M::Toolkit},
    {109, "KivDlgSlider", "dlgslider", G::Control, true, false, false, true, M::Toolkit},
    {110, "KivDlgScrollBar", "dlgscrollbar", G::Control, true, false, false, true, M::Toolkit},
    {111, "KivDlgCustomComponent", "dlgcustomcomponent", G::Control, true, false, false, true, M::CustomCode},
    {112, "KivDlgLitteralEditor", "dlglitteraleditor", G::Control, true, false, false, true, M::ParameterEditor},
    {121, "KivDlgSeparator", "dlgseparator", G::PassiveControl, true, false, false, true, M::Toolkit},
    {122, "KivDlgLabel", "dlglabel", G::PassiveControl, true, false, false, true, M::Toolkit},
    {123, "KivDlgProgress", "dlgprogress", G::PassiveControl, true, false, false, true, M::Toolkit},
    {131, "KivDlgPushItem", "dlgpushitem", G::MenuItem, true, false, false, true, M::Toolkit},
    {132, "KivDlgRadioItem", "dlgradioitem", G::MenuItem, true, false, false, true, M::Toolkit},
    {133, "KivDlgCheckItem", "dlgcheckitem", G::MenuItem, true, false, false, true, M::Toolkit},
    {134, "KivDlgSeparatorItem", "dlgseparatoritem", G::MenuItem, true, false, false, false, M::Toolkit},
};

// Allowed children. A parent without a row accepts a contextual menu and
// nothing else (besides kind 0); a row says whether the parent accepts a
// contextual menu, which other kinds it accepts, and for the single-pane
// containers how many layout children it may hold before it refuses more.
constexpr int kNoLimit = -1;

struct KindRange {
    int first;
    int last;
};

struct AllowedChildren {
    int parent;
    bool contextual_menu;
    int layout_limit;  // kNoLimit, or the layout-child count from which the ranges no longer apply
    std::span<const KindRange> kinds;
};

constexpr KindRange kDocumentChildren[] = {{11, 13}, {15, 16}, {19, 19}, {21, 21}, {101, 112}, {121, 123}};
constexpr KindRange kPaneChildren[] = {{11, 13}, {15, 16}, {19, 19}, {101, 112}, {121, 123}};
constexpr KindRange kContainerChildren[] = {{12, 13}, {15, 15}, {19, 19}};
constexpr KindRange kSplitterChildren[] = {{11, 13}, {15, 16}, {19, 19}, {101, 112}, {122, 123}};
constexpr KindRange kTabChildren[] = {{14, 14}};
constexpr KindRange kIconBoxChildren[] = {{101, 101}};
constexpr KindRange kStatusBarChildren[] = {{101, 103}, {121, 123}};
constexpr KindRange kBarMenuChildren[] = {{32, 32}};
constexpr KindRange kMenuChildren[] = {{32, 32}, {131, 134}};

constexpr AllowedChildren kAllowed[] = {
    {1, true, kNoLimit, kDocumentChildren},
    {2, true, kNoLimit, kPaneChildren},
    {11, true, 1, kContainerChildren},
    {12, true, 2, kSplitterChildren},
    {13, false, kNoLimit, kTabChildren},
    {14, true, kNoLimit, kPaneChildren},
    {15, true, kNoLimit, kPaneChildren},
    {16, true, kNoLimit, kIconBoxChildren},
    {21, true, kNoLimit, kPaneChildren},
    {22, true, kNoLimit, kStatusBarChildren},
    {31, false, kNoLimit, kBarMenuChildren},
    {32, false, kNoLimit, kMenuChildren},
    {33, false, kNoLimit, kMenuChildren},
    {131, false, kNoLimit, {}},
    {132, false, kNoLimit, {}},
    {133, false, kNoLimit, {}},
    {134, false, kNoLimit, {}},
};

const AllowedChildren* FindAllowed(int parent) {
    for (const AllowedChildren& row : kAllowed)
        if (row.parent == parent) return &row;
    return nullptr;
}

bool InRanges(std::span<const KindRange> ranges, int kind) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [kind](const KindRange& r) { return kind >= r.first && kind <= r.last; });
}

}  // namespace

const KivKindInfo* FindKind(int code) {
    auto it = std::lower_bound(std::begin(kKinds), std::end(kKinds), code,
                               [](const KivKindInfo& k, int c) { return k.code < c; });
    return it != std::end(kKinds) && it->code == code ? it : nullptr;
}

const KivKindInfo* AllKinds() { return kKinds; }
int KindCount() { return static_cast<int>(std::size(kKinds)); }

const KivKindInfo& KindOrNone(int code) {
    static constexpr KivKindInfo kNone{0, nullptr, nullptr, G::Control, true, false, false, false, M::Toolkit};
    const KivKindInfo* k = FindKind(code);
    return k ? *k : kNone;
}

bool IsNonLayoutKind(int code) {
    const KivKindInfo* k = FindKind(code);
    return k && !k->layout_child;
}

KivString GetDLGString(int code) {
    const KivKindInfo* k = FindKind(code);
    return KivString(k ? k->class_name : "Unknown");
}

KivString GetDLGIcon(int code) {
    const KivKindInfo* k = FindKind(code);
    return KivString(k ? k->icon_name : "Unknown");
}

int IsDLGComponent(int code) { return code > 100 ? 1 : 0; }
int IsDLGContainer(int code) { return code < 100 && code != 0 ? 1 : 0; }

KivString KivDBDialog::GetDialogClass() const {
    // Custom components and literal editors are classes of the application,
    // not of the toolkit, so they name none here.
    const KivKindInfo* k = FindKind(GetKind());
    if (!k || k->maker != KivKindMaker::Toolkit) return KivString();
    return KivString(k->class_name);
}

int CanKindHaveSuchAChild(int kind, int layout_children, int child_kind) {
    if (child_kind == 0) return 1;
    const AllowedChildren* row = FindAllowed(kind);
    if (child_kind == kKivKindContextualMenu) return !row || row->contextual_menu ? 1 : 0;
    if (!row) return 0;
    if (row->layout_limit != kNoLimit && layout_children >= row->layout_limit) return 0;
    return InRanges(row->kinds, child_kind) ? 1 : 0;
}

int KivDBDialog::CanHaveSuchAChild(int child_kind) const {
    return CanKindHaveSuchAChild(GetKind(), GetChildInLayoutCount(), child_kind);
}
