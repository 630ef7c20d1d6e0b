// The size rules of each kind, in one table: how a node of the kind is
// measured and how it lays out its children.
#pragma once

// How a node lays out its children.
enum class KivGeoArrangement {
    None,        // no children drawn inside it
    Window,      // bars, the grid, the standard buttons
    Grid,        // the grid of its layout children
    Frame,       // a grid inside a border with a title
    Tabs,        // a strip of tabs over the active page
    Splitter,    // two panes and a sash
    Bar,         // tool and status bars: children side by side
    BarMenu,     // a strip of sub menu titles
    Menu,        // items in a popup
};

// How the node's own size comes about, before WIDTH and HEIGHT.
enum class KivGeoSizing {
    Children,    // from the arrangement
    Text,        // its title plus chrome
    Characters,  // TW characters (and TH lines) plus chrome
    Fixed,       // a fixed size
};

struct KivGeoKindRule {
    int kind;
    KivGeoArrangement arrangement;
    KivGeoSizing sizing;
    int pad_x;         // chrome on each side of the text or content
    int pad_y;
    int indicator;     // width added beside the text or field (box, arrow, scroll bar)
    int least_width;   // Text: natural width at least this
    int columns;       // Characters: TW when not given
    int lines;         // Characters: lines when TH (or VLC) is not given; 0: always one line; -1: TH, else one line
    int line_extra;    // Text and Characters: pixels added to each line
    int header;        // Characters: above the lines, a line of column titles this much higher than text; 0: none
    int fixed_width;   // Fixed (before a vertical turn)
    int fixed_height;
    bool turns;        // Fixed: KivDlgCtrVertical swaps width and height
    bool names_resizable_lines;  // its grid grows only in its ROWRES / COLRES lines; else in all lines
    unsigned long long framed_style;  // Text: the style bit that draws a frame around the text (2 px a side)
    int icon = 0;      // Text: room before the text for the icon the node names, if it names one
    // Characters: when above 0, at least as wide as the texts of its range's
    // ends (with a blank after them) and this much chrome (a spinner).
    int range_room = 0;
};

// The rule of a kind; unknown kinds get a fixed box.
const KivGeoKindRule& KivGeoRuleOf(int kind);

// How a bar (tool bar, status bar, bar menu) lines up its children: the room
// before the first and after the last (along the bar), above and below them,
// between two, and the least height of its content.
struct KivGeoStripRule {
    int kind;
    int lead, trail, top, bottom, gap;
    int least_height;
    bool first_grows;   // the first child takes the room the others leave
    bool labels_fill;   // labels are as high as the bar, the others keep their height
};
// The strip of a bar kind; other kinds get a strip without chrome.
const KivGeoStripRule& KivGeoStripOf(int kind);

// How a window kind holds its body (the margin around it is the kind
// rule's pad_x): the padding inside the margin, the room its title bar
// needs beside the title, and whether it takes its content's size whatever
// its WIDTH, HEIGHT or the size asked for (a message box does).
struct KivGeoWindowRule {
    int kind;
    int body_padding;
    int title_room;
    bool own_size;
};
const KivGeoWindowRule& KivGeoWindowOf(int kind);

// Bounds that keep hostile descriptions within integer range: no widget is
// larger than kKivGeoMaxSize, no position or total further than
// kKivGeoMaxPosition (sums saturate there), no TW or TH above
// kKivGeoMaxCharacters.
inline constexpr int kKivGeoMaxSize = 1 << 20;
inline constexpr int kKivGeoMaxPosition = 1 << 28;
inline constexpr int kKivGeoMaxCharacters = 10000;
// a + b, both within 0..kKivGeoMaxPosition, saturated at the bound.
inline int KivGeoAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return sum > kKivGeoMaxPosition ? kKivGeoMaxPosition : sum < -kKivGeoMaxPosition ? -kKivGeoMaxPosition : static_cast<int>(sum);
}

// Chrome shared by the arrangements.
inline constexpr int kKivGeoSpacing = 6;        // between grid lines, and above a window's button row
inline constexpr int kKivGeoPadding = 9;        // around a grid inside its window body, page or frame
inline constexpr int kKivGeoFrameBorder = 3;    // a frame's border, beside and below its grid's padding
inline constexpr int kKivGeoFrameTitleGap = 5;  // below a frame's title line, above its grid's padding
inline constexpr int kKivGeoUntitledFrameTop = 6;  // an untitled frame's border above its grid's padding
inline constexpr int kKivGeoTabStripExtra = 11; // a tab strip's height beyond one text line
inline constexpr int kKivGeoSash = 6;           // between splitter panes
inline constexpr int kKivGeoTitleBar = 26;      // window title bar
inline constexpr int kKivGeoSmallTitleBar = 18; // KivDlgWndSmallDecoration
inline constexpr int kKivGeoButtonGap = 6;      // between standard buttons
inline constexpr int kKivGeoTabPad = 10;        // each side of a tab's title
inline constexpr int kKivGeoMenuLeast = 120;   // a popup's least width, its accelerators aside
inline constexpr int kKivGeoSubMenuArrow = 12;  // a sub menu's arrow in a popup
inline constexpr int kKivGeoMenuIconColumn = 8; // the mark column's growth when an item of the popup has an icon
