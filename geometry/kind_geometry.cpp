#include "geometry/kind_geometry.h"

#include <algorithm>
#include <iterator>

#include "model/kinds.h"

namespace {

using A = KivGeoArrangement;
using S = KivGeoSizing;

// kind, arrangement, sizing, pad x, pad y, indicator, least width, columns,
// lines, line extra, header, fixed width, fixed height, turns, names resizable lines, framed style,
// icon room
// The chrome is Qt's Fusion style at the preview's font: a window's pad is
// its margin around the body and the button row, a container's the margin
// of its grid.
// A check or radio button's icon (16 px) and its gap to the text; a push
// button's icon shares its text's margins.
constexpr int kIconRoom = 20;
constexpr int kPushIconRoom = 12;
// A spinner's frame and arrows, and a blinking cursor's room, beside the
// texts of its range.
constexpr int kSpinnerRangeRoom = 24;

constexpr KivGeoKindRule kRules[] = {
    {kKivKindDocument, A::Window, S::Children, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, false, true, 0},     // document
    {kKivKindDialog, A::Window, S::Children, 11, 11, 0, 0, 0, 0, 0, 0, 0, 0, false, true, 0},     // dialog
    {kKivKindNotify, A::Window, S::Children, 11, 11, 0, 0, 0, 0, 0, 0, 0, 0, false, true, 0},     // notify
    {kKivKindFile, A::Window, S::Children, 11, 11, 0, 0, 0, 0, 0, 0, 0, 0, false, true, 0},     // file
    {kKivKindContainer, A::Grid, S::Children, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, false, false, 0},      // container
    {kKivKindSplitter, A::Splitter, S::Children, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, false, false, 0},  // splitter
    {kKivKindTabContainer, A::Tabs, S::Children, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, false, false, 0},      // tab container
    {kKivKindTabPage, A::Grid, S::Children, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, false, true, 0},      // tab page
    {kKivKindFrame, A::Frame, S::Children, 8, 8, 0, 0, 0, 0, 0, 0, 0, 0, false, true, 0},     // frame
    {kKivKindIconBox, A::Grid, S::Children, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, false, false, 0},      // icon box
    {kKivKindBlackBox, A::None, S::Fixed, 0, 0, 0, 0, 0, 0, 0, 0, 120, 80, false, false, 0},      // black box
    {kKivKindToolBar, A::Bar, S::Children, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, false, false, 0},       // tool bar (its strip below)
    {kKivKindStatusBar, A::Bar, S::Children, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, false, false, 0},       // status bar
    {kKivKindBarMenu, A::BarMenu, S::Children, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, false, false, 0},   // bar menu
    {kKivKindSubMenu, A::Menu, S::Text, 4, 2, 0, 0, 0, 0, 1, 0, 0, 0, false, false, 0},          // sub menu (its title in a bar)
    {kKivKindContextualMenu, A::Menu, S::Children, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, false, false, 0},      // contextual menu
    {kKivKindPushButton, A::None, S::Text, 8, 4, 0, 80, 0, 0, 0, 0, 0, 0, false, false, 0, kPushIconRoom},       // push button
    {kKivKindRadioButton, A::None, S::Text, 2, 3, 22, 0, 0, 0, 0, 0, 0, 0, false, false, 0, kIconRoom},        // radio button
    {kKivKindCheckButton, A::None, S::Text, 2, 3, 22, 0, 0, 0, 0, 0, 0, 0, false, false, 0, kIconRoom},        // check button
    {kKivKindSelectorList, A::None, S::Characters, 3, 1, 16, 0, 20, 5, 3, 0, 0, 0, false, false, 0}, // selector list
    {kKivKindMultiList, A::None, S::Characters, 3, 1, 16, 0, 30, 5, 3, 6, 0, 0, false, false, 0}, // multi list (header from the font)
    {kKivKindCombo, A::None, S::Characters, 4, 4, 20, 0, 15, 0, 0, 0, 0, 0, false, false, 0}, // combo
    {kKivKindEditor, A::None, S::Characters, 4, 4, 0, 0, 20, -1, -1, 0, 0, 0, false, false, 0},  // editor
    {kKivKindSpinner, A::None, S::Characters, 3, 4, 14, 0, 0, 0, 0, 0, 0, 0, false, false, 0, 0, kSpinnerRangeRoom},  // spinner
    {kKivKindSlider, A::None, S::Fixed, 0, 0, 0, 0, 0, 0, 0, 0, 120, 20, true, false, 0},      // slider
    {kKivKindScrollBar, A::None, S::Fixed, 0, 0, 0, 0, 0, 0, 0, 0, 120, 14, true, false, 0},      // scroll bar
    {kKivKindCustomComponent, A::None, S::Fixed, 0, 0, 0, 0, 0, 0, 0, 0, 120, 80, false, false, 0},     // custom component
    {kKivKindLiteralEditor, A::None, S::Characters, 4, 4, 0, 0, 20, 0, -1, 0, 0, 0, false, false, 0},  // literal editor
    {kKivKindSeparator, A::None, S::Fixed, 0, 0, 0, 0, 0, 0, 0, 0, 16, 3, true, false, 0},        // separator
    {kKivKindLabel, A::None, S::Text, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, false, false, 0x200000},         // label
    {kKivKindProgress, A::None, S::Fixed, 0, 0, 0, 0, 0, 0, 0, 0, 95, 23, false, false, 0},     // progress
    {kKivKindPushItem, A::None, S::Text, 8, 4, 35, 0, 0, 0, -1, 0, 0, 0, false, false, 0},        // push item
    {kKivKindRadioItem, A::None, S::Text, 8, 4, 35, 0, 0, 0, -1, 0, 0, 0, false, false, 0},        // radio item
    {kKivKindCheckItem, A::None, S::Text, 8, 4, 35, 0, 0, 0, -1, 0, 0, 0, false, false, 0},        // check item
    {kKivKindSeparatorItem, A::None, S::Fixed, 0, 0, 0, 0, 0, 0, 0, 0, 16, 2, false, false, 0},       // separator item
};

constexpr KivGeoKindRule kUnknown = {0, A::None, S::Fixed, 0, 0, 0, 0, 0, 0, 0, 0, 40, 20, false, false, 0};

// kind, lead, trail, top, bottom, gap, least height, first grows, labels fill.
// A status bar keeps its size grip after its fields (1 + 6 px before the
// 17 px grip), which is also its least height.
constexpr KivGeoStripRule kStrips[] = {
    {kKivKindToolBar, 13, 13, 4, 4, 1, 0, false, false},
    {kKivKindStatusBar, 2, 24, 3, 2, 6, 17, true, true},
    {kKivKindBarMenu, 6, 6, 0, 0, 6, 0, false, false},
};
constexpr KivGeoStripRule kNoStrip = {0, 0, 0, 0, 0, 0, 0, false, false};

// kind, body padding, title room, own size. A message box lays its icon and
// message out within its margin, and is as wide as its title and 50 px.
constexpr KivGeoWindowRule kWindows[] = {
    {kKivKindDocument, kKivGeoPadding, 78, false},
    {kKivKindDialog, kKivGeoPadding, 78, false},
    {kKivKindNotify, 0, 50, true},
    {kKivKindFile, kKivGeoPadding, 78, false},
};
constexpr KivGeoWindowRule kNoWindow = {0, kKivGeoPadding, 78, false};

template <typename Row, std::size_t N>
const Row& Find(const Row (&rows)[N], int kind, const Row& otherwise) {
    auto it = std::find_if(std::begin(rows), std::end(rows), [kind](const Row& r) { return r.kind == kind; });
    return it != std::end(rows) ? *it : otherwise;
}

}  // namespace

const KivGeoStripRule& KivGeoStripOf(int kind) { return Find(kStrips, kind, kNoStrip); }
const KivGeoWindowRule& KivGeoWindowOf(int kind) { return Find(kWindows, kind, kNoWindow); }

const KivGeoKindRule& KivGeoRuleOf(int kind) {
    auto it = std::lower_bound(std::begin(kRules), std::end(kRules), kind,
                               [](const KivGeoKindRule& r, int k) { return r.kind < k; });
    return it != std::end(kRules) && it->kind == kind ? *it : kUnknown;
}
