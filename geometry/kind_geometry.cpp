#include "geometry/kind_geometry.h"

#include <algorithm>
#include <iterator>

namespace {

using A = KivGeoArrangement;
using S = KivGeoSizing;

// kind, arrangement, sizing, pad x, pad y, indicator, least width, columns,
// lines, line extra, header, fixed width, fixed height, turns, names resizable lines, framed style
// The chrome is Qt's Fusion style at the preview's font: a window's pad is
// its margin around the body and the button row, a container's the margin
// of its grid.
constexpr KivGeoKindRule kRules[] = {
    {1, A::Window, S::Children, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, false, true, 0},     // document
    {2, A::Window, S::Children, 11, 11, 0, 0, 0, 0, 0, 0, 0, 0, false, true, 0},     // dialog
    {3, A::Window, S::Children, 11, 11, 0, 0, 0, 0, 0, 0, 0, 0, false, true, 0},     // notify
    {4, A::Window, S::Children, 11, 11, 0, 0, 0, 0, 0, 0, 0, 0, false, true, 0},     // file
    {11, A::Grid, S::Children, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, false, false, 0},      // container
    {12, A::Splitter, S::Children, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, false, false, 0},  // splitter
    {13, A::Tabs, S::Children, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, false, false, 0},      // tab container
    {14, A::Grid, S::Children, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, false, true, 0},      // tab page
    {15, A::Frame, S::Children, 8, 8, 0, 0, 0, 0, 0, 0, 0, 0, false, true, 0},     // frame
    {16, A::Grid, S::Children, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, false, false, 0},      // icon box
    {19, A::None, S::Fixed, 0, 0, 0, 0, 0, 0, 0, 0, 120, 80, false, false, 0},      // black box
    {21, A::Bar, S::Children, 13, 4, 0, 0, 0, 0, 0, 0, 0, 0, false, false, 0},       // tool bar
    {22, A::Bar, S::Children, 4, 2, 0, 0, 0, 0, 0, 0, 0, 0, false, false, 0},       // status bar
    {31, A::BarMenu, S::Children, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, false, false, 0},   // bar menu
    {32, A::Menu, S::Text, 8, 2, 0, 0, 0, 0, 0, 0, 0, 0, false, false, 0},          // sub menu (its title)
    {33, A::Menu, S::Children, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, false, false, 0},      // contextual menu
    {101, A::None, S::Text, 8, 4, 0, 80, 0, 0, 0, 0, 0, 0, false, false, 0},       // push button
    {102, A::None, S::Text, 2, 3, 22, 0, 0, 0, 0, 0, 0, 0, false, false, 0},        // radio button
    {103, A::None, S::Text, 2, 3, 22, 0, 0, 0, 0, 0, 0, 0, false, false, 0},        // check button
    {104, A::None, S::Characters, 3, 2, 16, 0, 20, 5, 2, 0, 0, 0, false, false, 0}, // selector list
    {105, A::None, S::Characters, 3, 2, 16, 0, 30, 5, 2, 6, 0, 0, false, false, 0}, // multi list (header from the font)
    {106, A::None, S::Characters, 4, 4, 20, 0, 15, 0, 0, 0, 0, 0, false, false, 0}, // combo
    {107, A::None, S::Characters, 4, 4, 0, 0, 20, -1, -1, 0, 0, 0, false, false, 0},  // editor
    {108, A::None, S::Characters, 4, 4, 18, 0, 8, 0, 0, 0, 0, 0, false, false, 0},  // spinner
    {109, A::None, S::Fixed, 0, 0, 0, 0, 0, 0, 0, 0, 120, 20, true, false, 0},      // slider
    {110, A::None, S::Fixed, 0, 0, 0, 0, 0, 0, 0, 0, 120, 14, true, false, 0},      // scroll bar
    {111, A::None, S::Fixed, 0, 0, 0, 0, 0, 0, 0, 0, 120, 80, false, false, 0},     // custom component
    {112, A::None, S::Characters, 4, 4, 0, 0, 20, 0, -1, 0, 0, 0, false, false, 0},  // literal editor
    {121, A::None, S::Fixed, 0, 0, 0, 0, 0, 0, 0, 0, 16, 3, true, false, 0},        // separator
    {122, A::None, S::Text, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, false, false, 0x200000},         // label
    {123, A::None, S::Fixed, 0, 0, 0, 0, 0, 0, 0, 0, 95, 23, false, false, 0},     // progress
    {131, A::None, S::Text, 8, 4, 20, 0, 0, 0, 0, 0, 0, 0, false, false, 0},        // push item
    {132, A::None, S::Text, 8, 4, 20, 0, 0, 0, 0, 0, 0, 0, false, false, 0},        // radio item
    {133, A::None, S::Text, 8, 4, 20, 0, 0, 0, 0, 0, 0, 0, false, false, 0},        // check item
    {134, A::None, S::Fixed, 0, 0, 0, 0, 0, 0, 0, 0, 16, 9, false, false, 0},       // separator item
};

constexpr KivGeoKindRule kUnknown = {0, A::None, S::Fixed, 0, 0, 0, 0, 0, 0, 0, 0, 40, 20, false, false, 0};

}  // namespace

const KivGeoKindRule& KivGeoRuleOf(int kind) {
    auto it = std::lower_bound(std::begin(kRules), std::end(kRules), kind,
                               [](const KivGeoKindRule& r, int k) { return r.kind < k; });
    return it != std::end(kRules) && it->kind == kind ? *it : kUnknown;
}
