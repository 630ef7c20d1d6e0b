#include "model/kinds.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "model/dialog_node.h"

namespace {

using G = KivKindGroup;

// Every kind, sorted by code (FindKind searches it by bisection).
constexpr KivKindInfo kKinds[] = {
    {1, "KivDlgDocument", "dlgdocument", G::Window, true},
    {2, "KivDlgDialog", "dlgdialog", G::Window, true},
    {3, "KivDlgNotify", "dlgnotify", G::Window, true},
    {4, "KivDlgFile", "dlgfile", G::Window, true},
    {11, "KivDlgContainer", "dlgcontainer", G::Container, true},
    {12, "KivDlgSplitter", "dlgsplitter", G::Container, true},
    {13, "KivDlgTabContainer", "dlgtabcontainer", G::Container, true},
    {14, "KivDlgTabPage", "dlgtabpage", G::Container, true},
    {15, "KivDlgFrame", "dlgframe", G::Container, true},
    {16, "KivDlgIconBox", "dlgiconbox", G::Container, true},
    {19, "KivDlgBlackBox", "dlgblackbox", G::Container, true},
    {21, "KivDlgToolBar", "dlgtoolbar", G::Bar, false},
    {22, "KivDlgStatusBar", "dlgstatusbar", G::Bar, false},
    {31, "KivDlgBarMenu", "dlgbarmenu", G::Menu, false},
    {32, "KivDlgSubMenu", "dlgsubmenu", G::Menu, true},
    {33, "KivDlgContextualMenu", "dlgcontextuammenu", G::Menu, false},
    {101, "KivDlgPushButton", "dlgpushbutton", G::Control, true},
    {102, "KivDlgRadioButton", "dlgradiobutton", G::Control, true},
    {103, "KivDlgCheckButton", "dlgcheckbutton", G::Control, true},
    {104, "KivDlgSelectorList", "dlgselectorlist", G::Control, true},
    {105, "KivDlgMultiList", "dlgmultilist", G::Control, true},
    {106, "KivDlgCombo", "dlgcombo", G::Control, true},
    {107, "KivDlgEditor", "dlgeditor", G::Control, true},
    {108, "KivDlgSpinner", "dlgspinner", G::Control, true},
    {109, "KivDlgSlider", "dlgslider", G::Control, true},
    {110, "KivDlgScrollBar", "dlgscrollbar", G::Control, true},
    {111, "KivDlgCustomComponent", "dlgcustomcomponent", G::Control, true},
    {112, "KivDlgLitteralEditor", "dlglitteraleditor", G::Control, true},
    {121, "KivDlgSeparator", "dlgseparator", G::PassiveControl, true},
    {122, "KivDlgLabel", "dlglabel", G::PassiveControl, true},
    {123, "KivDlgProgress", "dlgprogress", G::PassiveControl, true},
    {131, "KivDlgPushItem", "dlgpushitem", G::MenuItem, true},
    {132, "KivDlgRadioItem", "dlgradioitem", G::MenuItem, true},
    {133, "KivDlgCheckItem", "dlgcheckitem", G::MenuItem, true},
    {134, "KivDlgSeparatorItem", "dlgseparatoritem", G::MenuItem, true},
};

// Allowed children. A parent without a row accepts a contextual menu and
// nothing else (besides kind 0); a row says whether the parent accepts a
// contextual menu, which other kinds it accepts, and for the single-pane
// containers how many layout children it may hold before it refuses more.
constexpr int kContextualMenu = 33;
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
    int code = GetKind();
    const KivKindInfo* k = FindKind(code);
    if (!k || code == 111 || code == 112) return KivString();
    return KivString(k->class_name);
}

int KivDBDialog::CanHaveSuchAChild(int child_kind) const {
    if (child_kind == 0) return 1;
    const AllowedChildren* row = FindAllowed(GetKind());
    if (child_kind == kContextualMenu) return !row || row->contextual_menu ? 1 : 0;
    if (!row) return 0;
    if (row->layout_limit != kNoLimit && GetChildInLayoutCount() >= row->layout_limit) return 0;
    return InRanges(row->kinds, child_kind) ? 1 : 0;
}
