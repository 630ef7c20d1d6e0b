// The tree walk of the geometry: measures every node bottom-up, then
// arranges top-down, each container placing its children (geometry.h says
// the rules; kind_geometry.cpp holds the sizes; window_parts.cpp the parts
// of windows that are no nodes).
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "geometry/geometry.h"
#include "geometry/kind_geometry.h"
#include "geometry/spinner_value.h"
#include "geometry/translation_fit.h"
#include "geometry/tree_order.h"
#include "geometry/window_parts.h"
#include "host/toolkit_styles.h"
#include "model/component_node.h"
#include "model/container_node.h"
#include "model/dialog_node.h"
#include "model/kinds.h"

namespace {

using A = KivGeoArrangement;

constexpr int kMostFlags = 1 << 16;  // stretch flags read from a container

// A side of a window a bar sits on.
enum class Side { Top, Bottom, Left, Right };

Side SideOf(const KivGeoWidget& w) {
    if (w.kind == kKivKindStatusBar) return Side::Bottom;
    const unsigned long long style = w.node->GetStyle();
    if (style & KivDlgTlbDockOnBottom) return Side::Bottom;
    if (style & KivDlgTlbDockOnLeft) return Side::Left;
    if (style & KivDlgTlbDockOnRight) return Side::Right;
    return Side::Top;
}

using Size = KivGeoSize;


class Layouter {
public:
    Layouter(const KivDBDialog& root, const KivGeoFont& font, const KivGeoOptions& options)
        : font_(font), options_(options), tree_(root) {}

    KivGeoLayout Run() {
        out_.right_to_left = options_.right_to_left;
        out_.line_height = font_.LineHeight();
        Collect();
        const int count = static_cast<int>(out_.widgets.size());
        // The widgets whose size comes from their children, children first
        // (the others were measured as they were made). Each lays out at
        // most one grid, so the grids' list never grows: no grid is moved
        // through cold memory.
        out_.grids.reserve(measure_later_.size());
        for (std::size_t k = measure_later_.size(); k-- > 0;) {
            if (k >= static_cast<std::size_t>(kAhead)) {
                const int ahead = measure_later_[k - static_cast<std::size_t>(kAhead)];
                PrefetchNode(W(ahead).node, W(ahead).kind);
                PrefetchWidget(ahead);
            }
            Measure(measure_later_[k]);
        }
        PlaceRoot();
        // A widget is final once its own turn is over (its parent placed it
        // before), so it is finished in the same pass: on large trees every
        // further pass over the widgets would wait for memory again.
        page_ = W(0).box;
        for (int i = 0; i < count; ++i) {
            // Asked for in three steps: a widget; once it has come, its
            // grid; once that has come, the grid's lines.
            if (i + 3 * kAhead < count) PrefetchWidget(i + 3 * kAhead);
            if (i + 2 * kAhead < count) PrefetchGrid(i + 2 * kAhead);
            if (i + kAhead < count) PrefetchLines(i + kAhead);
            Arrange(i);
            Finish(i);
        }
        out_.page = {0, 0, page_.width, page_.height};
        out_.page_found = options_.page.empty() || page_seen_;
        KivGeoAddPartMisfits(out_, out_.misfits);
        if (options_.right_to_left) MirrorAll();
        return std::move(out_);
    }

private:
    // How many widgets ahead the passes ask for.
    static constexpr int kAhead = 16;

    // Asks for the lines of a node that measuring reads: the first (kind,
    // name, item layout), the second (style, sizes), the third where the
    // kind shows its title, the fifth where a component or container keeps
    // its own fields.
    static void PrefetchNode(const KivDBDialog* node, int kind) {
        const char* bytes = reinterpret_cast<const char*>(node);
        const KivGeoSizing sizing = KivGeoRuleOf(kind).sizing;
        __builtin_prefetch(bytes);
        __builtin_prefetch(bytes + 64);
        if (sizing == KivGeoSizing::Text || sizing == KivGeoSizing::Children) __builtin_prefetch(bytes + 128);
        if (sizing == KivGeoSizing::Characters || sizing == KivGeoSizing::Children) __builtin_prefetch(bytes + 256);
    }

    // The same for a widget, to be written: making writes all of it,
    // arranging its first 128 bytes (geometry.h).
    void PrefetchWidget(int i) { PrefetchForWrite(&W(i), 128); }
    static void PrefetchForWrite(const KivGeoWidget* w, std::size_t bytes = sizeof(KivGeoWidget)) {
        const char* at = reinterpret_cast<const char*>(w);
        for (std::size_t k = 0; k < bytes; k += 64) __builtin_prefetch(at + k, 1);
    }

    void PrefetchGrid(int i) {
        if (W(i).grid >= 0) __builtin_prefetch(&out_.grids[static_cast<std::size_t>(W(i).grid)]);
    }
    void PrefetchLines(int i) {
        if (W(i).grid < 0) return;
        const KivGeoGrid& grid = out_.grids[static_cast<std::size_t>(W(i).grid)];
        for (const KivGeoLines* lines : {&grid.columns, &grid.rows}) {
            // A few lines of a large grid: the rest follow in order.
            const std::size_t bytes = std::min<std::size_t>(lines->lines.size() * sizeof(KivGeoLine), 1024);
            const char* at = reinterpret_cast<const char*>(lines->lines.data());
            for (std::size_t k = 0; k < bytes; k += 64) __builtin_prefetch(at + k, 1);
        }
    }

    // The widgets in pre-order, each measured now where its size needs no
    // children's.
    void Collect() {
        const std::vector<KivGeoTreeNode>& nodes = tree_.Nodes();
        const std::size_t count = nodes.size();
        out_.widgets.reserve(count);
        popup_w_.assign(count, 0);
        popup_h_.assign(count, 0);
        sizes_.assign(count, {});
        for (std::size_t i = 0; i < count; ++i) {
            if (i + kAhead < count) {
                PrefetchNode(nodes[i + kAhead].node, nodes[i + kAhead].kind);
                // The widget to come, in the room reserved for it.
                PrefetchForWrite(out_.widgets.data() + i + kAhead);
            }
            // Made whole, then moved in: an empty one made in place would be
            // cleared byte by byte first.
            KivGeoWidget made;
            made.node = nodes[i].node;
            made.kind = nodes[i].kind;
            made.parent = nodes[i].parent;
            out_.widgets.push_back(std::move(made));
            // While the node and the widget are at hand.
            if (MeasuredAlone(KivGeoRuleOf(nodes[i].kind))) Measure(static_cast<int>(i));
            else measure_later_.push_back(static_cast<int>(i));
        }
    }

    KivGeoWidget& W(int i) { return out_.widgets[static_cast<std::size_t>(i)]; }
    const KivGeoTreeNode& ItemOf(int i) const { return tree_.Node(i); }
    using Indices = std::span<const int>;
    Indices Children(int i) const { return tree_.Children(i); }
    Indices LayoutChildren(int i) const { return tree_.LayoutChildren(i); }
    std::vector<int> BarsOf(int i) {
        std::vector<int> list;
        for (int c : Children(i))
            if (W(c).kind == kKivKindToolBar || W(c).kind == kKivKindStatusBar || W(c).kind == kKivKindBarMenu) list.push_back(c);
        return list;
    }
    int Text(std::string_view text) const { return font_.TextWidth(text); }
    // Sizes are kept beside the widgets too: a container reads its
    // children's from there, not from widgets that left the cache.
    Size SizeOf(int i) const { return sizes_[static_cast<std::size_t>(i)]; }
    void SetSize(int i, Size s) {
        KivGeoWidget& w = W(i);
        w.minimum_width = std::clamp(s.min_w, 0, kKivGeoMaxSize);
        w.natural_width = std::clamp(s.nat_w, w.minimum_width, kKivGeoMaxSize);
        w.minimum_height = std::clamp(s.min_h, 0, kKivGeoMaxSize);
        w.natural_height = std::clamp(s.nat_h, w.minimum_height, kKivGeoMaxSize);
        sizes_[static_cast<std::size_t>(i)] = {w.minimum_width, w.natural_width, w.minimum_height, w.natural_height};
    }

    // ---- measuring -------------------------------------------------------

    // Text, characters and fixed sizes read only the node; menus and
    // containers wait for their children.
    static bool MeasuredAlone(const KivGeoKindRule& rule) {
        return rule.sizing != KivGeoSizing::Children && rule.arrangement != A::Menu;
    }

    void Measure(int i) {
        KivGeoWidget& w = W(i);
        const KivGeoKindRule& rule = KivGeoRuleOf(w.kind);
        // A menu's popup first: a contextual menu is as large as its popup.
        if (rule.arrangement == A::Menu) MeasurePopup(i);
        Size s;
        switch (rule.sizing) {
            case KivGeoSizing::Text: s = MeasureText(i, rule); break;
            case KivGeoSizing::Characters: s = MeasureCharacters(i, rule); break;
            case KivGeoSizing::Fixed: s = MeasureFixed(i, rule); break;
            case KivGeoSizing::Children: s = MeasureChildren(i, rule); break;
        }
        const KivDBDialog& node = *w.node;
        const bool own_content = rule.sizing != KivGeoSizing::Children;
        // A window that takes its content's size keeps it.
        if (rule.arrangement == A::Window && KivGeoWindowOf(w.kind).own_size) return SetSize(i, s);
        if (node.GetWidth() > 0) {
            s.nat_w = std::min(node.GetWidth(), kKivGeoMaxSize);
            if (own_content) s.min_w = s.nat_w;
        }
        if (node.GetHeight() > 0) {
            s.nat_h = std::min(node.GetHeight(), kKivGeoMaxSize);
            if (own_content) s.min_h = s.nat_h;
        }
        SetSize(i, s);
    }

    Size MeasureText(int i, const KivGeoKindRule& rule) {
        KivGeoWidget& w = W(i);
        w.text_word = "Title";
        w.text = std::string(w.node->GetTitle().View());
        int chrome = 2 * rule.pad_x + rule.indicator;
        if (w.node->GetStyle() & rule.framed_style) chrome += 4;
        if (rule.icon > 0 && !w.node->GetIconName().IsEmpty()) chrome += rule.icon;
        w.text_need = chrome + Text(w.text);
        const int height = TextHeight(rule);
        return {chrome, std::max(rule.least_width, w.text_need), height, height};
    }

    // The height of a text-sized kind: a line (at least a mark's) and its chrome.
    int TextHeight(const KivGeoKindRule& rule) const {
        return std::max(font_.LineHeight(), rule.indicator > 0 ? 14 : 0) + rule.line_extra + 2 * rule.pad_y;
    }

    Size MeasureCharacters(int i, const KivGeoKindRule& rule) {
        const auto* c = dynamic_cast<const KivDBComponent*>(W(i).node);
        const int given_columns = c ? std::clamp(c->GetTextWidth(), 0, kKivGeoMaxCharacters) : 0;
        // TH or VLC, whichever the kind takes (a node has at most one).
        const int given_lines =
            c ? std::clamp(std::max(c->GetTextHeight(), c->GetVisibleLineCount()), 0, kKivGeoMaxCharacters) : 0;
        const int columns = given_columns > 0 ? given_columns : rule.columns;
        int lines = 1;
        if (rule.lines != 0 && given_lines > 0) lines = given_lines;
        else if (rule.lines > 0) lines = rule.lines;
        const int line = font_.LineHeight() + rule.line_extra;
        const int header = rule.header > 0 ? font_.LineHeight() + rule.header : 0;
        int width = font_.CharactersWidth(columns) + 2 * rule.pad_x + rule.indicator;
        if (rule.range_room > 0 && c)
            for (double end : {static_cast<double>(c->GetFloatRangeMin()), static_cast<double>(c->GetFloatRangeMax())})
                width = std::max(width, Text(KivGeoSpinnerText(*c, end) + " ") + rule.range_room);
        const int height = lines * line + 2 * rule.pad_y + header;
        return {width, width, height, height};
    }

    Size MeasureFixed(int i, const KivGeoKindRule& rule) {
        int width = rule.fixed_width, height = rule.fixed_height;
        if (rule.turns && (W(i).node->GetStyle() & KivDlgCtrVertical)) std::swap(width, height);
        return {width, width, height, height};
    }

    Size MeasureChildren(int i, const KivGeoKindRule& rule) {
        switch (rule.arrangement) {
            case A::Window: return MeasureWindow(i);
            case A::Grid: return Inset(MeasureGrid(i), rule.pad_x, rule.pad_y, rule.pad_y);
            case A::Frame: return MeasureFrame(i, rule);
            case A::Tabs: return MeasureTabs(i);
            case A::Splitter: return MeasureSplitter(i);
            case A::Bar: return MeasureStrip(Children(i), KivGeoStripOf(W(i).kind), IsVerticalBar(i));
            case A::BarMenu: return MeasureStrip(Children(i), KivGeoStripOf(W(i).kind), false);
            case A::Menu: return {popup_w_[static_cast<std::size_t>(i)], popup_w_[static_cast<std::size_t>(i)],
                                  popup_h_[static_cast<std::size_t>(i)], popup_h_[static_cast<std::size_t>(i)]};
            case A::None: break;
        }
        return {};
    }

    static Size Inset(Size s, int x, int top, int bottom) {
        return {s.min_w + 2 * x, s.nat_w + 2 * x, s.min_h + top + bottom, s.nat_h + top + bottom};
    }

    bool IsVerticalBar(int i) {
        if (W(i).kind != kKivKindToolBar) return false;
        Side side = SideOf(W(i));
        return side == Side::Left || side == Side::Right;
    }

    // The grid of a container's layout children; also records its lines.
    Size MeasureGrid(int i) {
        int columns = 0, rows = 0;
        std::vector<bool> column_flags, row_flags;
        if (const auto* container = dynamic_cast<const KivDBContainer*>(W(i).node)) {
            container->GetLayout(columns, rows);
            // The container writes a flag for every line of its own grid
            // size, so the arrays hold them all, though no more than 4096
            // lines are laid out; a size past any real grid reads none.
            std::vector<int> c(static_cast<std::size_t>(std::clamp(columns, 0, kMostFlags)) + 1);
            std::vector<int> r(static_cast<std::size_t>(std::clamp(rows, 0, kMostFlags)) + 1);
            if (columns <= kMostFlags && rows <= kMostFlags) container->GetResizeability(c.data(), r.data());
            columns = std::clamp(columns, 0, 4096);
            rows = std::clamp(rows, 0, 4096);
            for (int k = 0; k < columns; ++k) column_flags.push_back(c[static_cast<std::size_t>(k)] != 0);
            for (int k = 0; k < rows; ++k) row_flags.push_back(r[static_cast<std::size_t>(k)] != 0);
        }

        std::vector<KivGeoRequest> across, down;
        for (int c : LayoutChildren(i)) {
            const KivGeoTreeNode& at = ItemOf(c);
            if (at.row < 0 || at.column < 0) {
                W(c).placed = false;
                continue;
            }
            const Size s = SizeOf(c);
            across.push_back({at.column, std::max<int>(at.column_span, 1), s.min_w, s.nat_w, c});
            down.push_back({at.row, std::max<int>(at.row_span, 1), s.min_h, s.nat_h, c});
        }
        KivGeoGrid grid;
        grid.widget = i;
        grid.spacing = kKivGeoSpacing;
        grid.columns = KivGeoMeasureLines(columns, column_flags, across, kKivGeoSpacing);
        grid.rows = KivGeoMeasureLines(rows, row_flags, down, kKivGeoSpacing);
        // Kinds that cannot name resizable lines share out all their room.
        if (!KivGeoRuleOf(W(i).kind).names_resizable_lines) {
            for (KivGeoLine& line : grid.columns.lines) line.resizable = true;
            for (KivGeoLine& line : grid.rows.lines) line.resizable = true;
        }
        W(i).grid = static_cast<int>(out_.grids.size());
        Size s{grid.columns.minimum, grid.columns.natural, grid.rows.minimum, grid.rows.natural};
        out_.grids.push_back(std::move(grid));
        return s;
    }

    // Top inset of a frame: its title line, or its padding.
    int FrameTop(int i) const {
        const unsigned long long style = out_.widgets[static_cast<std::size_t>(i)].node->GetStyle();
        const int border = (style & KivDlgFraNoFrame) ? 0 : kKivGeoUntitledFrameTop;
        return (style & KivDlgFraNoTitle) ? kKivGeoPadding + border : font_.LineHeight() + kKivGeoFrameTitleGap + kKivGeoPadding;
    }
    int FrameSide(int i) const {
        const unsigned long long style = out_.widgets[static_cast<std::size_t>(i)].node->GetStyle();
        return kKivGeoPadding + ((style & KivDlgFraNoFrame) ? 0 : kKivGeoFrameBorder);
    }

    Size MeasureFrame(int i, const KivGeoKindRule&) {
        Size s = MeasureGrid(i);
        const int side = FrameSide(i);
        s = Inset(s, side, FrameTop(i), side);
        KivGeoWidget& w = W(i);
        if (!(w.node->GetStyle() & KivDlgFraNoTitle)) {
            w.text_word = "Title";
            w.text = std::string(w.node->GetTitle().View());
            w.text_need = Text(w.text) + 2 * 12;
            s.nat_w = std::max(s.nat_w, w.text_need);
        }
        return s;
    }

    int TabStrip() const { return font_.LineHeight() + kKivGeoTabStripExtra; }

    Size MeasureTabs(int i) {
        Size s;
        int tabs = 0;
        for (int p : LayoutChildren(i)) {
            KivGeoWidget& page = W(p);
            page.text_word = "Title";
            page.text = std::string(page.node->GetTitle().View());
            page.text_need = Text(page.text) + 2 * kKivGeoTabPad;
            tabs = KivGeoAdd(tabs, page.text_need);
            const Size ps = SizeOf(p);
            s.min_w = std::max(s.min_w, ps.min_w);
            s.nat_w = std::max(s.nat_w, ps.nat_w);
            s.min_h = std::max(s.min_h, ps.min_h);
            s.nat_h = std::max(s.nat_h, ps.nat_h);
        }
        const int side = KivGeoRuleOf(kKivKindTabContainer).pad_x;
        s.nat_w = std::max(s.nat_w, tabs + 2 * side + 2);
        return Inset(s, side, TabStrip(), side);
    }

    bool SplitsAcross(int i) const { return !(out_.widgets[static_cast<std::size_t>(i)].node->GetStyle() & KivDlgCtrVertical); }

    Size MeasureSplitter(int i) {
        const bool across = SplitsAcross(i);
        Size s;
        int panes = 0;
        for (int c : LayoutChildren(i)) {
            const Size p = SizeOf(c);
            const int gap = panes++ ? kKivGeoSash : 0;
            if (across) {
                s.min_w = KivGeoAdd(s.min_w, gap + p.min_w), s.nat_w = KivGeoAdd(s.nat_w, gap + p.nat_w);
                s.min_h = std::max(s.min_h, p.min_h), s.nat_h = std::max(s.nat_h, p.nat_h);
            } else {
                s.min_h = KivGeoAdd(s.min_h, gap + p.min_h), s.nat_h = KivGeoAdd(s.nat_h, gap + p.nat_h);
                s.min_w = std::max(s.min_w, p.min_w), s.nat_w = std::max(s.nat_w, p.nat_w);
            }
        }
        return s;
    }

    // Children side by side (or stacked), at least the bar's height.
    Size MeasureStrip(Indices children, const KivGeoStripRule& strip, bool vertical) {
        Size s;
        int n = 0;
        for (int c : children) {
            const Size p = SizeOf(c);
            const int gap = n++ ? strip.gap : 0;
            if (!vertical) {
                s.min_w = KivGeoAdd(s.min_w, gap + p.min_w), s.nat_w = KivGeoAdd(s.nat_w, gap + p.nat_w);
                s.min_h = std::max(s.min_h, p.nat_h), s.nat_h = s.min_h;
            } else {
                s.min_h = KivGeoAdd(s.min_h, gap + p.nat_h), s.nat_h = s.min_h;
                s.min_w = std::max(s.min_w, p.min_w), s.nat_w = std::max(s.nat_w, p.nat_w);
            }
        }
        // Empty, a bar keeps a line's room, or its own least height.
        if (n == 0 && strip.least_height == 0) s.min_h = s.nat_h = font_.LineHeight() + 4;
        if (!vertical) s.min_h = s.nat_h = std::max(s.nat_h, strip.least_height);
        const int along = strip.lead + strip.trail;
        return {KivGeoAdd(s.min_w, along), KivGeoAdd(s.nat_w, along), s.min_h + strip.top + strip.bottom,
                s.nat_h + strip.top + strip.bottom};
    }

    KivGeoBox StripArea(int i) {
        const KivGeoStripRule& strip = KivGeoStripOf(W(i).kind);
        const KivGeoBox b = W(i).box;
        return {b.x + strip.lead, b.y + strip.top, std::max(b.width - strip.lead - strip.trail, 0),
                std::max(b.height - strip.top - strip.bottom, 0)};
    }

    bool OpensMenu(int c) const {
        const int kind = out_.widgets[static_cast<std::size_t>(c)].kind;
        return kind == kKivKindSubMenu || kind == kKivKindContextualMenu;
    }
    // A row of a popup: an item's own height; a sub menu's row is an item's.
    int RowHeight(int c) const {
        return OpensMenu(c) ? TextHeight(KivGeoRuleOf(kKivKindPushItem)) : out_.widgets[static_cast<std::size_t>(c)].natural_height;
    }

    // The popup of a sub menu or contextual menu: its rows stacked, as wide
    // as its widest row (a sub menu's with its arrow; every row's mark
    // column wider when one row has an icon) and its widest accelerator.
    void MeasurePopup(int i) {
        bool icons = false;
        for (int c : Children(i)) icons = icons || !W(c).node->GetIconName().IsEmpty();
        const KivGeoKindRule& item = KivGeoRuleOf(kKivKindPushItem);
        const int marks = icons ? kKivGeoMenuIconColumn : 0;
        int width = kKivGeoMenuLeast, accelerators = 0, height = 0;
        for (int c : Children(i)) {
            const KivGeoWidget& w = W(c);
            const int row = OpensMenu(c) ? Text(w.text) + 2 * item.pad_x + item.indicator + kKivGeoSubMenuArrow
                                         : SizeOf(c).nat_w;
            if (KindOrNone(w.kind).group == KivKindGroup::MenuItem && w.kind != kKivKindSeparatorItem)
                accelerators = std::max(accelerators, Text(w.node->GetAccelerator().View()));
            width = std::max(width, KivGeoAdd(row, marks));
            height = KivGeoAdd(height, RowHeight(c));
        }
        popup_w_[static_cast<std::size_t>(i)] = KivGeoAdd(width, accelerators);
        popup_h_[static_cast<std::size_t>(i)] = height;
    }

    int TitleBarHeight(int i) const {
        const unsigned long long style = out_.widgets[static_cast<std::size_t>(i)].node->GetStyle();
        if (style & KivDlgWndNoDecoration) return 0;
        return (style & KivDlgWndSmallDecoration) ? kKivGeoSmallTitleBar : kKivGeoTitleBar;
    }

    Size MeasureWindow(int i) {
        KivGeoWidget& w = W(i);
        const auto* container = dynamic_cast<const KivDBContainer*>(w.node);
        Size content = MeasureGrid(i);
        const Size standard = KivGeoMeasureWindowContent(w, container, font_);
        content.min_w = std::max(content.min_w, standard.min_w), content.nat_w = std::max(content.nat_w, standard.nat_w);
        content.min_h = std::max(content.min_h, standard.min_h), content.nat_h = std::max(content.nat_h, standard.nat_h);
        const Size buttons = KivGeoMeasureButtonRow(w, container, font_);
        const int margin = KivGeoRuleOf(w.kind).pad_x;
        const KivGeoWindowRule& frame = KivGeoWindowOf(w.kind);
        const int body = frame.body_padding;
        content = Inset(content, margin + body, margin + body, buttons.nat_h > 0 ? body : margin + body);
        int around_w = 0, around_h = 0, across_min = content.min_w, across_nat = content.nat_w;
        for (int b : BarsOf(i)) {
            const Size bs = SizeOf(b);
            const Side side = W(b).kind == kKivKindBarMenu ? Side::Top : SideOf(W(b));
            if (side == Side::Left || side == Side::Right) {
                around_w = KivGeoAdd(around_w, bs.nat_w);
                content.nat_h = std::max(content.nat_h, bs.nat_h);
            } else {
                around_h = KivGeoAdd(around_h, bs.nat_h);
                across_min = std::max(across_min, bs.min_w);
                across_nat = std::max(across_nat, bs.nat_w);
            }
        }
        const int title = TitleBarHeight(i);
        const int title_need = title ? Text(w.node->GetTitle().View()) + frame.title_room : 0;
        Size s;
        s.min_w = std::max({across_min + around_w, buttons.min_w});
        s.nat_w = std::max({across_nat + around_w, buttons.nat_w, title_need});
        s.min_h = content.min_h + around_h + buttons.min_h + title;
        s.nat_h = content.nat_h + around_h + buttons.nat_h + title;
        return s;
    }

    // ---- arranging ---------------------------------------------------------

    void PlaceRoot() {
        KivGeoWidget& root = W(0);
        // WIDTH and HEIGHT, where given, are the client area's, below the
        // title bar; a window is never smaller than its content's minimum,
        // so its button row never covers the grid.
        int width = root.natural_width, height = root.natural_height;
        const bool window = KivGeoRuleOf(root.kind).arrangement == A::Window;
        const int title = window ? TitleBarHeight(0) : 0;
        if (window && KivGeoWindowOf(root.kind).own_size) {
            root.box = root.cell = {0, 0, width, height};
            return;
        }
        if (root.node->GetWidth() > 0) width = std::min(root.node->GetWidth(), kKivGeoMaxSize);
        if (root.node->GetHeight() > 0) height = KivGeoAdd(std::min(root.node->GetHeight(), kKivGeoMaxSize), title);
        if (options_.width > 0) width = std::min(options_.width, kKivGeoMaxSize);
        if (options_.height > 0) height = KivGeoAdd(std::min(options_.height, kKivGeoMaxSize), title);
        // What was given, to tell when it is below the content's minimum.
        if (root.node->GetWidth() > 0 || options_.width > 0) out_.given_width = width;
        if (root.node->GetHeight() > 0 || options_.height > 0) out_.given_height = height - title;
        if (window) {
            width = std::max(width, root.minimum_width);
            height = std::max(height, root.minimum_height);
        }
        root.box = {0, 0, width, height};
        root.cell = root.box;
        if (root.kind == kKivKindContextualMenu) root.popup = root.box;
    }

    void Arrange(int i) {
        const KivGeoKindRule& rule = KivGeoRuleOf(W(i).kind);
        switch (rule.arrangement) {
            case A::Window: ArrangeWindow(i); break;
            case A::Grid: ArrangeGrid(i, Deflate(W(i).box, rule.pad_x, rule.pad_y, rule.pad_y)); break;
            case A::Frame: ArrangeGrid(i, Deflate(W(i).box, FrameSide(i), FrameTop(i), FrameSide(i))); break;
            case A::Tabs: ArrangeTabs(i); break;
            case A::Splitter: ArrangeSplitter(i); break;
            case A::Bar: ArrangeStrip(i, Children(i), StripArea(i), IsVerticalBar(i)); break;
            case A::BarMenu: ArrangeBarMenu(i); break;
            case A::Menu: ArrangeMenu(i); break;
            case A::None: break;
        }
    }

    static KivGeoBox Deflate(KivGeoBox b, int x, int top, int bottom) {
        return {b.x + x, b.y + top, std::max(b.width - 2 * x, 0), std::max(b.height - top - bottom, 0)};
    }

    // The child's box in its cell, by its justification.
    void PlaceInCell(int c, KivGeoBox cell, unsigned justification) {
        cell.x = KivGeoAdd(cell.x, 0), cell.y = KivGeoAdd(cell.y, 0);
        KivGeoWidget& w = W(c);
        w.cell = cell;
        auto fit = [](int at, int room, int natural, bool near, bool far, bool constant, int& pos, int& size) {
            if (near && far && !constant) {
                pos = at, size = room;
                return;
            }
            size = std::min(natural, room);
            pos = near && !far ? at : far && !near ? at + room - size : at + (room - size) / 2;
        };
        fit(cell.x, cell.width, w.natural_width, justification & 2, justification & 4, justification & 32, w.box.x, w.box.width);
        fit(cell.y, cell.height, w.natural_height, justification & 8, justification & 16, justification & 64, w.box.y,
            w.box.height);
    }

    void ArrangeGrid(int i, KivGeoBox area) {
        if (W(i).grid < 0) return;
        KivGeoGrid& grid = out_.grids[static_cast<std::size_t>(W(i).grid)];
        grid.area = area;
        KivGeoAllocateLines(grid.columns, area.width, grid.spacing);
        KivGeoAllocateLines(grid.rows, area.height, grid.spacing);
        for (int c : LayoutChildren(i)) {
            if (!W(c).placed) {
                W(c).box = W(c).cell = {area.x, area.y, 0, 0};
                continue;
            }
            const KivGeoTreeNode& at = ItemOf(c);
            KivGeoBox cell;
            KivGeoSpanExtent(grid.columns, at.column, std::max<int>(at.column_span, 1), cell.x, cell.width);
            KivGeoSpanExtent(grid.rows, at.row, std::max<int>(at.row_span, 1), cell.y, cell.height);
            cell.x += area.x;
            cell.y += area.y;
            PlaceInCell(c, cell, at.justification);
        }
    }

    void ArrangeTabs(int i) {
        const KivGeoBox box = W(i).box;
        const Indices pages = LayoutChildren(i);
        // Tabs share the strip like a grid's columns: squeezed below their
        // titles when the strip is too short.
        KivGeoLines tabs;
        for (int p : pages) {
            KivGeoLine line;
            line.empty = false;
            line.minimum = 2 * kKivGeoTabPad;
            line.natural = std::max(W(p).text_need, line.minimum);
            tabs.lines.push_back(line);
        }
        const int side = KivGeoRuleOf(kKivKindTabContainer).pad_x;
        KivGeoAllocateLines(tabs, box.width - 2 * side - 2, 0);
        const KivGeoBox page_box{box.x + side, box.y + TabStrip(), std::max(box.width - 2 * side, 0),
                                 std::max(box.height - TabStrip() - side, 0)};
        int active = 1;
        if (const auto* container = dynamic_cast<const KivDBContainer*>(W(i).node))
            active = std::max(container->GetActiveTabPage(), 1);
        for (std::size_t k = 0; k < pages.size(); ++k)
            if (!options_.page.empty() && W(pages[k]).node->GetName().View() == options_.page) {
                active = static_cast<int>(k) + 1;
                page_seen_ = true;
            }
        for (std::size_t k = 0; k < pages.size(); ++k) {
            KivGeoWidget& page = W(pages[k]);
            const KivGeoLine& line = tabs.lines[k];
            page.tab = {KivGeoAdd(box.x + 2, line.start), box.y, line.size, TabStrip()};
            page.cell = page.box = page_box;
            // A tab container's pages are its first children; the active
            // page counts among all of them.
            page.active_page = static_cast<int>(k) + 1 == active;
        }
    }

    void ArrangeSplitter(int i) {
        const KivGeoBox box = W(i).box;
        const bool across = SplitsAcross(i);
        const Indices panes = LayoutChildren(i);
        const bool first = W(i).node->GetStyle() & KivDlgSplResizeFirstPane;
        std::vector<KivGeoRequest> requests;
        std::vector<bool> resizable;
        for (std::size_t k = 0; k < panes.size(); ++k) {
            const Size s = SizeOf(panes[k]);
            requests.push_back({static_cast<int>(k), 1, across ? s.min_w : s.min_h, across ? s.nat_w : s.nat_h, panes[k]});
            resizable.push_back(first ? k == 0 : k + 1 == panes.size());
        }
        KivGeoLines lines = KivGeoMeasureLines(static_cast<int>(panes.size()), resizable, requests, kKivGeoSash);
        KivGeoAllocateLines(lines, across ? box.width : box.height, kKivGeoSash);
        for (std::size_t k = 0; k < panes.size(); ++k) {
            const KivGeoLine& line = lines.lines[k];
            KivGeoBox cell = across ? KivGeoBox{KivGeoAdd(box.x, line.start), box.y, line.size, box.height}
                                    : KivGeoBox{box.x, KivGeoAdd(box.y, line.start), box.width, line.size};
            PlaceInCell(panes[k], cell, ItemOf(panes[k]).justification);
        }
    }

    // Children side by side in a strip (stacked when vertical), as the
    // bar's strip rule says.
    void ArrangeStrip(int i, Indices children, KivGeoBox strip, bool vertical) {
        const KivGeoStripRule& rule = KivGeoStripOf(W(i).kind);
        std::vector<KivGeoRequest> requests;
        std::vector<bool> resizable;
        for (std::size_t k = 0; k < children.size(); ++k) {
            const Size s = SizeOf(children[k]);
            requests.push_back({static_cast<int>(k), 1, vertical ? s.nat_h : s.min_w, vertical ? s.nat_h : s.nat_w, children[k]});
            resizable.push_back(rule.first_grows && k == 0);
        }
        KivGeoLines lines = KivGeoMeasureLines(static_cast<int>(children.size()), resizable, requests, rule.gap);
        KivGeoAllocateLines(lines, vertical ? strip.height : strip.width, rule.gap);
        for (std::size_t k = 0; k < children.size(); ++k) {
            const KivGeoLine& line = lines.lines[k];
            KivGeoWidget& c = W(children[k]);
            if (!vertical) {
                const bool fills = rule.labels_fill && c.kind == kKivKindLabel;
                const int h = fills ? strip.height : std::min(c.natural_height, strip.height);
                c.cell = {KivGeoAdd(strip.x, line.start), strip.y, line.size, strip.height};
                c.box = {c.cell.x, strip.y + (strip.height - h) / 2, line.size, h};
            } else {
                const int w = std::min(c.natural_width, strip.width);
                c.cell = {strip.x, KivGeoAdd(strip.y, line.start), strip.width, line.size};
                c.box = {strip.x + (strip.width - w) / 2, c.cell.y, w, line.size};
            }
        }
    }

    void ArrangeBarMenu(int i) {
        ArrangeStrip(i, Children(i), StripArea(i), false);
        for (int c : Children(i)) {
            KivGeoWidget& sub = W(c);
            sub.popup = {sub.box.x, W(i).box.Bottom(), popup_w_[static_cast<std::size_t>(c)], popup_h_[static_cast<std::size_t>(c)]};
        }
    }

    // Items of an open menu, one row each, in its popup. A contextual menu
    // of a widget opens over that widget.
    void ArrangeMenu(int i) {
        KivGeoWidget& menu = W(i);
        if (menu.kind == kKivKindContextualMenu && i != 0) {
            const KivGeoBox over = W(menu.parent).box;
            menu.popup = {over.x + 8, over.y + 8, popup_w_[static_cast<std::size_t>(i)], popup_h_[static_cast<std::size_t>(i)]};
            menu.box = menu.cell = menu.popup;
            menu.menu = i;
        }
        const KivGeoBox popup = menu.popup;
        int y = popup.y;
        for (int c : Children(i)) {
            const int height = RowHeight(c);
            KivGeoWidget& item = W(c);
            item.menu = i;
            item.cell = item.box = {popup.x, y, popup.width, height};
            y = KivGeoAdd(y, height);
            if (item.kind == kKivKindSubMenu || item.kind == kKivKindContextualMenu)
                item.popup = {KivGeoAdd(item.box.x, item.box.width), item.box.y, popup_w_[static_cast<std::size_t>(c)],
                              popup_h_[static_cast<std::size_t>(c)]};
        }
    }

    void ArrangeWindow(int i) {
        KivGeoWidget& w = W(i);
        const auto* container = dynamic_cast<const KivDBContainer*>(w.node);
        KivGeoBox band = w.box;
        const int title = TitleBarHeight(i);
        if (title) KivGeoAddTitleBar(out_, i, {band.x, band.y, band.width, title});
        band.y += title;
        band.height = std::max(band.height - title, 0);
        // The button row at the bottom, then the bars from the outside in.
        const Size buttons = KivGeoMeasureButtonRow(w, container, font_);
        if (buttons.nat_h > 0) {
            KivGeoArrangeButtonRow(out_, i, container, font_, {band.x, band.Bottom() - buttons.nat_h, band.width, buttons.nat_h});
            band.height = std::max(band.height - buttons.nat_h, 0);
        }
        std::vector<int> bars = BarsOf(i);
        // The bar menu is outermost at the top, the status bar at the bottom.
        std::stable_sort(bars.begin(), bars.end(), [&](int a, int b) { return (W(a).kind == kKivKindBarMenu) > (W(b).kind == kKivKindBarMenu); });
        for (int b : bars) {
            KivGeoWidget& bar = W(b);
            const Side side = bar.kind == kKivKindBarMenu ? Side::Top : SideOf(bar);
            if (side == Side::Bottom && bar.kind != kKivKindStatusBar) continue;
            PlaceBar(b, side, band);
        }
        for (int b : bars)
            if (W(b).kind == kKivKindToolBar && SideOf(W(b)) == Side::Bottom) PlaceBar(b, Side::Bottom, band);
        const int margin = KivGeoRuleOf(w.kind).pad_x;
        const int body = KivGeoWindowOf(w.kind).body_padding;
        KivGeoBox area = Deflate(band, margin + body, margin + body, buttons.nat_h > 0 ? body : margin + body);
        KivGeoArrangeWindowContent(out_, i, container, font_, area);
        ArrangeGrid(i, area);
    }

    void PlaceBar(int b, Side side, KivGeoBox& band) {
        KivGeoWidget& bar = W(b);
        switch (side) {
            case Side::Top:
                bar.box = {band.x, band.y, band.width, std::min(bar.natural_height, band.height)};
                band.y += bar.box.height, band.height -= bar.box.height;
                break;
            case Side::Bottom:
                bar.box = {band.x, band.Bottom() - std::min(bar.natural_height, band.height), band.width,
                           std::min(bar.natural_height, band.height)};
                band.height -= bar.box.height;
                break;
            case Side::Left:
                bar.box = {band.x, band.y, std::min(bar.natural_width, band.width), band.height};
                band.x += bar.box.width, band.width -= bar.box.width;
                break;
            case Side::Right:
                bar.box = {band.Right() - std::min(bar.natural_width, band.width), band.y,
                           std::min(bar.natural_width, band.width), band.height};
                band.width -= bar.box.width;
                break;
        }
        bar.cell = bar.box;
    }

    // What is left to do for a widget once it is placed: its nearest
    // enclosing tab page, the page's extent, its text's fit.
    void Finish(int i) {
        KivGeoWidget& w = W(i);
        if (i > 0) w.tab_page = w.kind == kKivKindTabPage ? i : W(w.parent).tab_page;
        else KivGeoAddRootMisfits(out_, out_.misfits);  // its title bar is made
        // Widgets that overflow the window are clipped by it; open menus
        // may reach past it.
        page_.width = std::max(page_.width, w.popup.Right());
        page_.height = std::max(page_.height, w.popup.Bottom());
        KivGeoAddWidgetMisfit(w, i, out_.misfits);
    }

    void Mirror(KivGeoBox& b) const { b.x = out_.page.width - b.x - b.width; }

    void MirrorAll() {
        for (KivGeoWidget& w : out_.widgets) {
            Mirror(w.box), Mirror(w.cell), Mirror(w.popup), Mirror(w.tab);
        }
        for (KivGeoPart& p : out_.parts) Mirror(p.box);
        for (KivGeoGrid& g : out_.grids) {
            Mirror(g.area);
            for (KivGeoLine& line : g.columns.lines) line.start = g.area.width - line.start - line.size;
        }
    }

    const KivGeoFont& font_;
    const KivGeoOptions& options_;
    const KivGeoTreeOrder tree_;
    KivGeoLayout out_;
    std::vector<int> measure_later_;  // in pre-order
    std::vector<Size> sizes_;
    KivGeoBox page_;
    std::vector<int> popup_w_, popup_h_;
    bool page_seen_ = false;
};

}  // namespace

std::string KivGeoKeyPrefix(const KivGeoLayout& layout, int widget) {
    // Names are copied as they are read: GetName gives a string of its own.
    std::vector<std::string> names;
    for (int i = widget; i > 0 && i < static_cast<int>(layout.widgets.size()); i = layout.widgets[static_cast<std::size_t>(i)].parent)
        names.emplace_back(layout.widgets[static_cast<std::size_t>(i)].node->GetName().View());
    std::string prefix;
    for (auto name = names.rbegin(); name != names.rend(); ++name) prefix.append(*name).push_back('.');
    return prefix;
}

KivGeoLayout KivGeoLayOut(const KivDBDialog& root, const KivGeoFont& font, const KivGeoOptions& options) {
    return Layouter(root, font, options).Run();
}
