/*
 * Answers questions about widget kind codes from two constant tables: one gives the facts of each
 * kind, the other says which kinds a parent accepts as children. An index computed at compile time
 * turns a code into its row of the first table. FindKind reads that index and gives null for a
 * code without a row, and its callers each choose their own fallback. The child check scans the
 * second table and also weighs how many layout children the parent already holds. The tables are
 * never written at run time, so no call depends on an earlier one.
 */
#include "model/kinds.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "model/dialog_node.h"

namespace {

using G = KivKindGroup;
using M = KivKindMaker;

// Every kind, sorted by code.
constexpr KivKindInfo kKinds[] = {
    {.code = kKivKindDocument, .class_name = "KivDlgDocument", .icon_name = "dlgdocument", .group = G::Window,
     .layout_child = true, .own_grid = true, .sized_by_children = true, .placed_on_grid = true, .maker = M::Toolkit},
    {.code = kKivKindDialog, .class_name = "KivDlgDialog", .icon_name = "dlgdialog", .group = G::Window,
     .layout_child = true, .own_grid = true, .sized_by_children = true, .placed_on_grid = true, .maker = M::Toolkit},
    {.code = kKivKindNotify, .class_name = "KivDlgNotify", .icon_name = "dlgnotify", .group = G::Window,
     .layout_child = true, .own_grid = false, .sized_by_children = true, .placed_on_grid = false, .maker = M::Toolkit},
    {.code = kKivKindFile, .class_name = "KivDlgFile", .icon_name = "dlgfile", .group = G::Window,
     .layout_child = true, .own_grid = false, .sized_by_children = true, .placed_on_grid = false, .maker = M::Toolkit},
    {.code = kKivKindContainer, .class_name = "KivDlgContainer", .icon_name = "dlgcontainer", .group = G::Container,
     .layout_child = true, .own_grid = false, .sized_by_children = false, .placed_on_grid = true, .maker = M::Toolkit},
    {.code = kKivKindSplitter, .class_name = "KivDlgSplitter", .icon_name = "dlgsplitter", .group = G::Container,
     .layout_child = true, .own_grid = false, .sized_by_children = false, .placed_on_grid = true, .maker = M::Toolkit},
    {.code = kKivKindTabContainer, .class_name = "KivDlgTabContainer", .icon_name = "dlgtabcontainer", .group = G::Container,
     .layout_child = true, .own_grid = false, .sized_by_children = false, .placed_on_grid = true, .maker = M::Toolkit},
    {.code = kKivKindTabPage, .class_name = "KivDlgTabPage", .icon_name = "dlgtabpage", .group = G::Container,
     .layout_child = true, .own_grid = true, .sized_by_children = true, .placed_on_grid = true, .maker = M::Toolkit},
    {.code = kKivKindFrame, .class_name = "KivDlgFrame", .icon_name = "dlgframe", .group = G::Container,
     .layout_child = true, .own_grid = true, .sized_by_children = true, .placed_on_grid = true, .maker = M::Toolkit},
    {.code = kKivKindIconBox, .class_name = "KivDlgIconBox", .icon_name = "dlgiconbox", .group = G::Container,
     .layout_child = true, .own_grid = false, .sized_by_children = false, .placed_on_grid = true, .maker = M::Toolkit},
    {.code = kKivKindBlackBox, .class_name = "KivDlgBlackBox", .icon_name = "dlgblackbox", .group = G::Container,
     .layout_child = true, .own_grid = false, .sized_by_children = false, .placed_on_grid = true, .maker = M::Toolkit},
    {.code = kKivKindToolBar, .class_name = "KivDlgToolBar", .icon_name = "dlgtoolbar", .group = G::Bar,
     .layout_child = false, .own_grid = false, .sized_by_children = false, .placed_on_grid = false, .maker = M::Toolkit},
    {.code = kKivKindStatusBar, .class_name = "KivDlgStatusBar", .icon_name = "dlgstatusbar", .group = G::Bar,
     .layout_child = false, .own_grid = false, .sized_by_children = false, .placed_on_grid = false, .maker = M::Toolkit},
    {.code = kKivKindBarMenu, .class_name = "KivDlgBarMenu", .icon_name = "dlgbarmenu", .group = G::Menu,
     .layout_child = false, .own_grid = false, .sized_by_children = false, .placed_on_grid = false, .maker = M::Toolkit},
    {.code = kKivKindSubMenu, .class_name = "KivDlgSubMenu", .icon_name = "dlgsubmenu", .group = G::Menu,
     .layout_child = true, .own_grid = false, .sized_by_children = false, .placed_on_grid = false, .maker = M::Toolkit},
    {.code = kKivKindContextualMenu, .class_name = "KivDlgContextualMenu", .icon_name = "dlgcontextuammenu", .group = G::Menu,
     .layout_child = false, .own_grid = false, .sized_by_children = false, .placed_on_grid = false, .maker = M::Toolkit},
    {.code = kKivKindPushButton, .class_name = "KivDlgPushButton", .icon_name = "dlgpushbutton", .group = G::Control,
     .layout_child = true, .own_grid = false, .sized_by_children = false, .placed_on_grid = true, .maker = M::Toolkit},
    {.code = kKivKindRadioButton, .class_name = "KivDlgRadioButton", .icon_name = "dlgradiobutton", .group = G::Control,
     .layout_child = true, .own_grid = false, .sized_by_children = false, .placed_on_grid = true, .maker = M::Toolkit},
    {.code = kKivKindCheckButton, .class_name = "KivDlgCheckButton", .icon_name = "dlgcheckbutton", .group = G::Control,
     .layout_child = true, .own_grid = false, .sized_by_children = false, .placed_on_grid = true, .maker = M::Toolkit},
    {.code = kKivKindSelectorList, .class_name = "KivDlgSelectorList", .icon_name = "dlgselectorlist", .group = G::Control,
     .layout_child = true, .own_grid = false, .sized_by_children = false, .placed_on_grid = true, .maker = M::Toolkit},
    {.code = kKivKindMultiList, .class_name = "KivDlgMultiList", .icon_name = "dlgmultilist", .group = G::Control,
     .layout_child = true, .own_grid = false, .sized_by_children = false, .placed_on_grid = true, .maker = M::Toolkit},
    {.code = kKivKindCombo, .class_name = "KivDlgCombo", .icon_name = "dlgcombo", .group = G::Control,
     .layout_child = true, .own_grid = false, .sized_by_children = false, .placed_on_grid = true, .maker = M::Toolkit},
    {.code = kKivKindEditor, .class_name = "KivDlgEditor", .icon_name = "dlgeditor", .group = G::Control,
     .layout_child = true, .own_grid = false, .sized_by_children = false, .placed_on_grid = true, .maker = M::Toolkit},
    {.code = kKivKindSpinner, .class_name = "KivDlgSpinner", .icon_name = "dlgspinner", .group = G::Control,
     .layout_child = true, .own_grid = false, .sized_by_children = false, .placed_on_grid = true, .maker = M::Toolkit},
    {.code = kKivKindSlider, .class_name = "KivDlgSlider", .icon_name = "dlgslider", .group = G::Control,
     .layout_child = true, .own_grid = false, .sized_by_children = false, .placed_on_grid = true, .maker = M::Toolkit},
    {.code = kKivKindScrollBar, .class_name = "KivDlgScrollBar", .icon_name = "dlgscrollbar", .group = G::Control,
     .layout_child = true, .own_grid = false, .sized_by_children = false, .placed_on_grid = true, .maker = M::Toolkit},
    {.code = kKivKindCustomComponent, .class_name = "KivDlgCustomComponent", .icon_name = "dlgcustomcomponent", .group = G::Control,
     .layout_child = true, .own_grid = false, .sized_by_children = false, .placed_on_grid = true, .maker = M::CustomCode},
    {.code = kKivKindLiteralEditor, .class_name = "KivDlgLitteralEditor", .icon_name = "dlglitteraleditor", .group = G::Control,
     .layout_child = true, .own_grid = false, .sized_by_children = false, .placed_on_grid = true, .maker = M::ParameterEditor},
    {.code = kKivKindSeparator, .class_name = "KivDlgSeparator", .icon_name = "dlgseparator", .group = G::PassiveControl,
     .layout_child = true, .own_grid = false, .sized_by_children = false, .placed_on_grid = true, .maker = M::Toolkit},
    {.code = kKivKindLabel, .class_name = "KivDlgLabel", .icon_name = "dlglabel", .group = G::PassiveControl,
     .layout_child = true, .own_grid = false, .sized_by_children = false, .placed_on_grid = true, .maker = M::Toolkit},
    {.code = kKivKindProgress, .class_name = "KivDlgProgress", .icon_name = "dlgprogress", .group = G::PassiveControl,
     .layout_child = true, .own_grid = false, .sized_by_children = false, .placed_on_grid = true, .maker = M::Toolkit},
    {.code = kKivKindPushItem, .class_name = "KivDlgPushItem", .icon_name = "dlgpushitem", .group = G::MenuItem,
     .layout_child = true, .own_grid = false, .sized_by_children = false, .placed_on_grid = true, .maker = M::Toolkit},
    {.code = kKivKindRadioItem, .class_name = "KivDlgRadioItem", .icon_name = "dlgradioitem", .group = G::MenuItem,
     .layout_child = true, .own_grid = false, .sized_by_children = false, .placed_on_grid = true, .maker = M::Toolkit},
    {.code = kKivKindCheckItem, .class_name = "KivDlgCheckItem", .icon_name = "dlgcheckitem", .group = G::MenuItem,
     .layout_child = true, .own_grid = false, .sized_by_children = false, .placed_on_grid = true, .maker = M::Toolkit},
    {.code = kKivKindSeparatorItem, .class_name = "KivDlgSeparatorItem", .icon_name = "dlgseparatoritem", .group = G::MenuItem,
     .layout_child = true, .own_grid = false, .sized_by_children = false, .placed_on_grid = false, .maker = M::Toolkit},
};

// Allowed children. A parent without a row accepts a contextual menu and
// nothing else (besides kind 0); a row says whether the parent accepts a
// contextual menu, which other kinds it accepts, and for the single-pane
// containers how many layout children it may hold before it refuses more.
constexpr int kNoLimit = -1;

// Both ends are inclusive: {11, 13} admits 11, 12 and 13 but not 14. A single kind is written with
// equal ends, as in {19, 19}.
struct KindRange {
    int first;
    int last;
};

// The contextual menu has a flag of its own because it is decided before the limit and the ranges
// are looked at; no range below lists 33.
struct AllowedChildren {
    int parent;
    bool contextual_menu;
    int layout_limit;  // kNoLimit, or the layout-child count from which the ranges no longer apply
    // Views one of the arrays below, whose static storage keeps the view valid for the whole run.
    // An empty span admits nothing.
    std::span<const KindRange> kinds;
};

// The one list with 21, so only a document takes a tool bar; otherwise it equals kPaneChildren.
constexpr KindRange kDocumentChildren[] = {{11, 13}, {15, 16}, {19, 19}, {21, 21}, {101, 112}, {121, 123}};
// Shared by kinds 2, 14, 15 and 21. The gap at 14 is deliberate in effect: a tab page is accepted
// by a tab container alone.
constexpr KindRange kPaneChildren[] = {{11, 13}, {15, 16}, {19, 19}, {101, 112}, {121, 123}};
// Lists neither 11, 16 nor a code above 100, so a container cannot directly hold another
// container, an icon box or a control.
constexpr KindRange kContainerChildren[] = {{12, 13}, {15, 15}, {19, 19}};
// The last range starts at 122 rather than 121, so unlike a pane a splitter refuses a separator.
constexpr KindRange kSplitterChildren[] = {{11, 13}, {15, 16}, {19, 19}, {101, 112}, {122, 123}};
constexpr KindRange kTabChildren[] = {{14, 14}};
constexpr KindRange kIconBoxChildren[] = {{101, 101}};
constexpr KindRange kStatusBarChildren[] = {{101, 103}, {121, 123}};
constexpr KindRange kBarMenuChildren[] = {{32, 32}};
// Shared by submenus and contextual menus. Listing 32 lets submenus nest; a bar menu takes
// submenus but no items directly.
constexpr KindRange kMenuChildren[] = {{32, 32}, {131, 134}};

// The empty rows for 131 to 134 matter: a parent without a row accepts a contextual menu, and
// their false flag refuses it. Removing them would change the answer for menu items. Kinds 3, 4,
// 19 and 101 to 123 have no row and follow the default.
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

// A linear scan; each parent is listed once, so the order of the rows carries no meaning. Null is
// a meaningful answer here, not an error, and the caller has to handle it.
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

namespace {
// Kind code -> position in kKinds, or -1: the readers and writers ask for
// every node.
constexpr int kCodes = kKivKindSeparatorItem + 1;
// Both arrays are indexed by the code itself, gaps included, so a lookup is one array read.
struct KindIndex {
    // A signed char reaches row 127. A table grown past 128 rows needs a wider type, or the later
    // rows would turn negative and read as absent.
    signed char position[kCodes];
    std::string_view class_name[kCodes];
};
// Evaluated at compile time for kKindIndex, so a table code outside 0..134 stops the build at its
// out-of-bounds write. A kind with a code above 134 needs kCodes raised first.
constexpr KindIndex MakeKindIndex() {
    KindIndex index{};
    for (int c = 0; c < kCodes; ++c) {
        // The zeros left by index{} would mean row 0, the document, so unused codes such as 17
        // need an explicit -1.
        index.position[c] = -1;
        index.class_name[c] = "Unknown";
    }
    // The test decrements i before the body runs, so the body sees the last row down to row 0; a
    // test for i >= 0 would never fail on an unsigned type.
    for (std::size_t i = std::size(kKinds); i-- > 0;) {  // a code listed twice takes its first row
        index.position[kKinds[i].code] = static_cast<signed char>(i);
        index.class_name[kKinds[i].code] = kKinds[i].class_name;
    }
    return index;
}
constexpr KindIndex kKindIndex = MakeKindIndex();
}  // namespace

// The result points into the static table, so it stays valid and is not the caller's to free.
const KivKindInfo* FindKind(int code) {
    // The range tests must come first, as they keep the index from being read out of bounds. Code
    // 101 gives position 16, while 17 gives -1 and so null.
    if (code < 0 || code >= kCodes || kKindIndex.position[code] < 0) return nullptr;
    return &kKinds[kKindIndex.position[code]];
}

// Only the range is tested, because the gaps inside it already hold "Unknown". The view refers to
// a string literal and never dangles.
std::string_view KindClassName(int code) {
    return code < 0 || code >= kCodes ? std::string_view("Unknown") : kKindIndex.class_name[code];
}

// Walk the rows by position, up to KindCount(), not by code: code 101 is at position 16.
const KivKindInfo* AllKinds() { return kKinds; }
int KindCount() { return static_cast<int>(std::size(kKinds)); }

// Spares callers the null test, but the fallback's two names are null and must not be used as
// text. Its code is 0, whatever code was asked for, and it counts as a layout child, in agreement
// with IsNonLayoutKind.
const KivKindInfo& KindOrNone(int code) {
    static constexpr KivKindInfo kNone{0, nullptr, nullptr, G::Control, true, false, false, false, M::Toolkit};
    const KivKindInfo* k = FindKind(code);
    return k ? *k : kNone;
}

// A code without a row gives false, so an unknown kind is treated as a layout child.
bool IsNonLayoutKind(int code) {
    const KivKindInfo* k = FindKind(code);
    return k && !k->layout_child;
}

// Names every kind in the table whoever makes its widget: 111 gives its class name here, while
// GetDialogClass gives an empty string.
KivString GetDLGString(int code) {
    const KivKindInfo* k = FindKind(code);
    return KivString(k ? k->class_name : "Unknown");
}

KivString GetDLGIcon(int code) {
    const KivKindInfo* k = FindKind(code);
    return KivString(k ? k->icon_name : "Unknown");
}

// This and IsDLGContainer test the number alone, without the table: menu items (131 to 134) count
// as components and menus (31 to 33) as containers, while 0 and 100 are neither.
int IsDLGComponent(int code) { return code > 100 ? 1 : 0; }
int IsDLGContainer(int code) { return code < 100 && code != 0 ? 1 : 0; }

KivString KivDBDialog::GetDialogClass() const {
    // Custom components and literal editors are classes of the application,
    // not of the toolkit, so they name none here.
    const KivKindInfo* k = FindKind(GetKind());
    // An unknown kind also yields an empty string, not "Unknown".
    if (!k || k->maker != KivKindMaker::Toolkit) return KivString();
    return KivString(k->class_name);
}

// The order of the tests is the rule: kind 0 passes under any parent, then the contextual menu is
// settled, and only then do the limit and the ranges apply.
int CanKindHaveSuchAChild(int kind, int layout_children, int child_kind) {
    if (child_kind == 0) return 1;
    const AllowedChildren* row = FindAllowed(kind);
    // Decided ahead of the limit, so a container that is already full still takes a contextual
    // menu.
    if (child_kind == kKivKindContextualMenu) return !row || row->contextual_menu ? 1 : 0;
    if (!row) return 0;
    // The count is taken before the new child is added: a splitter (limit 2) holding one layout
    // child goes on to the ranges, and one holding two refuses.
    if (row->layout_limit != kNoLimit && layout_children >= row->layout_limit) return 0;
    return InRanges(row->kinds, child_kind) ? 1 : 0;
}

// Only answers the question and adds nothing. The answer depends on the children held now, so it
// can change after each child added or removed.
int KivDBDialog::CanHaveSuchAChild(int child_kind) const {
    return CanKindHaveSuchAChild(GetKind(), GetChildInLayoutCount(), child_kind);
}
