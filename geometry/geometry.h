// Geometry of a dialog: a description tree with its catalog texts in,
// a box for every widget out, in page pixels, with the grids' explanations
// and the texts that do not fit. No drawing (that is render/).
//
// Sizes, by kind (the table is kind_geometry.cpp):
// - Texts are measured with the preview font (font_metrics.h). A widget
//   that shows a text (button, check and radio button, label, frame title,
//   tab, menu title and item) is as wide as its text plus its chrome; its
//   minimum width is the chrome alone, so a tight grid squeezes the text,
//   which is then reported as not fitting (translation_fit.h).
// - Fields (editor, combo, spinner, lists) are as wide as their visible
//   text width TW in characters (the advance of "0"), and as high as TH
//   lines where the kind has one; those sizes are their minimum too. A
//   spinner is at least as wide as the texts of its range's ends as it shows
//   them (spinner_value.h).
// - Sliders, scroll bars, separators, progress bars, custom components and
//   black boxes have fixed sizes, turned for KivDlgCtrVertical.
// - WIDTH and HEIGHT, where given (above 0), are the natural width and
//   height of any node; a window or container keeps its content's minimum.
// - Containers: grid_negotiation.h says how a grid shares its space; the
//   kinds that cannot name resizable lines (container, icon box) treat all
//   their lines as resizable. A
//   child is placed in its cells by its justification: stuck to both left
//   and right it takes the cells' width, unless KIVGRID_CST_WIDTH keeps its
//   natural width; stuck to one side it takes its natural width at that
//   side; stuck to neither it is centred at its natural width. The same
//   holds for top, bottom and KIVGRID_CST_HEIGHT. A child never gets more
//   than its cells, and a span below 1 counts as 1; a child at a negative
//   row or column is not placed (it keeps an empty box at the grid's
//   origin).
// - Frames have a border and their title on it (none with KivDlgFraNoTitle,
//   no border with KivDlgFraNoFrame); tab containers a strip of tabs, one
//   per page, with every page laid out in the same box and the active page
//   shown; splitters two panes with a sash between them, the extra space
//   going to the second pane (the first with KivDlgSplResizeFirstPane).
// - Windows: title bar, bar menu, tool bars docked on their side (top by
//   default), the grid, the status bar, then the row of standard buttons
//   from the style and button texts. A window's WIDTH and HEIGHT (or the
//   size asked for) are its client area's, below the title bar; a window is
//   never smaller than its content's minimum, so the button row has its own
//   room below the grid.
//   Notify and file windows draw their standard parts; a notify window is
//   a message box, as large as its icon, message and buttons need, whatever
//   its WIDTH, HEIGHT or the size asked for. Bars line up their children as
//   their strip rule says (kind_geometry.h: a status bar keeps its size
//   grip's room at its end). A root given less
//   than its content's minimum is a misfit (translation_fit.h); a window is
//   then drawn at that minimum, other roots at the size given.
// - Menus are laid out open: a sub menu's items in a popup below its title
//   in the bar (to the right of its item in another menu), shown by the
//   page on click; a popup's rows are an item high, as wide as its widest
//   row and its widest accelerator.
// - Right to left mirrors every box within the page.
#pragma once

#include <string>
#include <vector>

#include "geometry/font_metrics.h"
#include "geometry/grid_negotiation.h"

class KivDBDialog;

struct KivGeoBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
    bool operator==(const KivGeoBox&) const = default;
};

// One node of the tree, in pre-order (a parent before its children).
// What the layout reads of every widget comes first (in its first 128
// bytes); the texts, read again only where they do not fit, come last.
struct KivGeoWidget {
    const KivDBDialog* node = nullptr;
    int kind = 0;
    int parent = -1;          // index in KivGeoLayout::widgets
    KivGeoBox box;            // in page pixels
    KivGeoBox cell;           // what its parent gave it (grid cells, pane, slot); the page for the root
    int minimum_width = 0;
    int minimum_height = 0;
    int natural_width = 0;
    int natural_height = 0;
    bool placed = true;        // false for a grid child at a negative row or column
    int grid = -1;            // index in KivGeoLayout::grids when it lays out a grid
    int tab_page = -1;        // nearest enclosing tab page (itself for a page), or -1
    bool active_page = false; // a tab page that its tab container shows
    int menu = -1;            // the menu whose popup holds it, or -1
    KivGeoBox popup;          // sub and contextual menus: where their items open
    KivGeoBox tab;            // tab pages: their tab in the strip
    // The width its text needs, and the text its width is made for.
    int text_need = 0;        // pixels the text needs, its chrome included
    std::string text_word;    // catalog key word ("Title"), empty when none
    std::string text;
};

// Parts of a window that are no nodes: the title bar, the standard
// buttons, a notify window's icon and message, a file window's fields.
enum class KivGeoPartRole { TitleBar, Button, Icon, Message, Label, Entry, List, Combo };

struct KivGeoPart {
    KivGeoPartRole role = KivGeoPartRole::Button;
    int owner = 0;            // the window's widget index
    KivGeoBox box;
    std::string text;
    std::string key_word;     // catalog key of the text ("BOK"), empty when fixed
    int text_need = 0;
    bool is_default = false;  // the window's default button
};

// A container's grid: its area in the page and its negotiated lines.
struct KivGeoGrid {
    int widget = -1;
    KivGeoBox area;
    int spacing = 0;
    KivGeoLines columns;
    KivGeoLines rows;
};

// What does not fit: a text in the box it is drawn in, or the root in the
// width or height it was given.
enum class KivGeoFit { Text, RootWidth, RootHeight };

// A text that is wider than the box it is drawn in, or a root given less
// room than its content's minimum (a window is then drawn at that minimum).
struct KivGeoMisfit {
    int widget = -1;         // the node's widget index (0 for the root)
    int part = -1;           // or the part's index (standard buttons), else -1
    std::string key_word;    // catalog key word; for the root "WIDTH" or "HEIGHT"
    std::string text;
    int overflow = 0;        // pixels beyond the box, or short of the minimum
    KivGeoFit fit = KivGeoFit::Text;
    int given = 0;           // the root's: the width or height it was given (below a title bar)
};

struct KivGeoOptions {
    int width = 0;            // the window's size; 0 for its own WIDTH / HEIGHT
    int height = 0;
    std::string page;         // the tab page to show, empty for each container's active page
    bool right_to_left = false;
};

struct KivGeoLayout {
    KivGeoBox page;                   // the whole drawing
    std::vector<KivGeoWidget> widgets;
    std::vector<KivGeoPart> parts;
    std::vector<KivGeoGrid> grids;
    std::vector<KivGeoMisfit> misfits;
    bool right_to_left = false;
    bool page_found = true;           // false when options.page names no tab page
    int line_height = 0;
    // The root's size as given (its WIDTH and HEIGHT, else the options'),
    // below its title bar; 0 where neither gives one (it takes its natural
    // size).
    int given_width = 0;
    int given_height = 0;
};

// The catalog key prefix of a widget ("Pages.General."), empty for the
// root. Made on demand: kept for every widget, deep trees would hold texts
// as long as their depth.
std::string KivGeoKeyPrefix(const KivGeoLayout& layout, int widget);

// Lays out the tree below `root` at the options' size. The tree is read
// only and the layout points into it: keep the tree while the layout is in
// use. The font must be open.
KivGeoLayout KivGeoLayOut(const KivDBDialog& root, const KivGeoFont& font, const KivGeoOptions& options);
