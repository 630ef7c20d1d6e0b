#include "render/html_page.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <vector>

#include "geometry/kind_geometry.h"
#include "geometry/translation_fit.h"
#include "host/toolkit_styles.h"
#include "model/dialog_node.h"
#include "model/kinds.h"
#include "render/html_text.h"
#include "render/page_assets.h"
#include "render/widget_drawing.h"

namespace {

using kivrender::AppendEscaped;
using kivrender::AppendJsonString;

// Classes a style adds to a kind's own: kind, style bit, class.
struct StyleClass {
    int kind;
    unsigned long long bit;
    const char* css;  // the class to add (kTitleButtons: the markup to add)
};
constexpr StyleClass kStyleClasses[] = {
    {kKivKindLabel, KivDlgLabCenter, "center"},
    {kKivKindLabel, KivDlgLabRight, "right"},
    {kKivKindLabel, KivDlgLabFramed, "framed"},
    {kKivKindRadioButton, KivDlgLabLeftTEXT, "lefttext"},
    {kKivKindCheckButton, KivDlgLabLeftTEXT, "lefttext"},
    {kKivKindFrame, KivDlgFraNoTitle, "notitle"},
    {kKivKindFrame, KivDlgFraNoFrame, "noframe"},
};
// Notify icons by style.
constexpr StyleClass kIconClasses[] = {{kKivKindNotify, KivDlgNfyWarning, "warning"}, {kKivKindNotify, KivDlgNfyError, "error"}};
// The title bar's buttons before the close button: kind, style bit (0:
// always), glyphs. KivDlgWndTitleBarHelp adds the help button.
constexpr StyleClass kTitleButtons[] = {{kKivKindDocument, 0, "<b>&#8211;</b><b>&#9633;</b>"},
                                        {kKivKindDialog, KivDlgWndTitleBarHelp, "<b>?</b>"}};

void Box(std::string& out, const KivGeoBox& b, int z = 0, const std::string& extra = {}) {
    out += " style=\"left:" + std::to_string(b.x) + "px;top:" + std::to_string(b.y) + "px;width:" + std::to_string(b.width) +
           "px;height:" + std::to_string(b.height) + "px";
    if (z) out += ";z-index:" + std::to_string(z);
    out += extra;
    out += "\"";
}

void JsonBox(std::string& out, const KivGeoBox& b) {
    out += "[" + std::to_string(b.x) + "," + std::to_string(b.y) + "," + std::to_string(b.width) + "," +
           std::to_string(b.height) + "]";
}

class PageWriter {
public:
    // `drain` is given the page so far after each widget, grid and part,
    // and may hand it on and empty it.
    PageWriter(const KivGeoLayout& layout, std::function<void(std::string&)> drain)
        : layout_(layout), drain_(std::move(drain)) {
        const std::size_t n = layout.widgets.size();
        misfit_.resize(n);
        part_misfit_.resize(layout.parts.size());
        for (const KivGeoMisfit& m : layout.misfits) {
            if (m.fit != KivGeoFit::Text) continue;  // drawn as the room given (GivenRoom)
            std::string text = "text " + std::to_string(m.overflow) + " px too wide";
            if (m.part >= 0) part_misfit_[static_cast<std::size_t>(m.part)] = text;
            else misfit_[static_cast<std::size_t>(m.widget)] = text;
        }
        depth_.assign(n, 0);
        visible_.assign(n, true);
        clip_.assign(n, layout.page);
        for (std::size_t i = 0; i < n; ++i) {
            const KivGeoWidget& w = layout.widgets[i];
            // The items of a closed menu are hidden; a contextual menu drawn
            // as the whole preview is open.
            bool own = !(w.kind == kKivKindTabPage && !w.active_page) && !(w.menu >= 0 && !(w.menu == 0 && root_menu_open()));
            visible_[i] = own && (w.parent < 0 || visible_[static_cast<std::size_t>(w.parent)]);
            // What may show of a widget: its ancestors' room (a window's room
            // stops above its buttons); open menus show whole.
            if (w.parent >= 0 && w.menu < 0) clip_[i] = Intersect(clip_[static_cast<std::size_t>(w.parent)], RoomOf(w.parent, w.kind));
            if (w.menu >= 0) depth_[i] = depth_[static_cast<std::size_t>(w.menu)] + 1;
        }
    }

    void Widgets(std::string& out) {
        for (std::size_t i = 0; i < layout_.widgets.size(); ++i) {
            Widget(out, static_cast<int>(i));
            drain_(out);
        }
        for (std::size_t p = 0; p < layout_.parts.size(); ++p) {
            Part(out, p);
            drain_(out);
        }
        for (std::size_t g = 0; g < layout_.grids.size(); ++g) {
            Guides(out, g);
            drain_(out);
        }
        GivenRoom(out);
    }

    // The notes below the drawing: the caller's, then the root's misfits.
    void Notes(std::string& out, const std::vector<std::string>& notes) {
        std::vector<std::string> all = notes;
        for (const KivGeoMisfit& m : layout_.misfits)
            if (m.fit != KivGeoFit::Text) all.push_back(KivGeoDescribeMisfit(layout_, m));
        if (all.empty()) return;
        out += "<div id=\"notes\">";
        for (const std::string& note : all) {
            out += "<p>";
            AppendEscaped(out, note);
            out += "</p>";
        }
        out += "</div>\n";
    }

    void Json(std::string& out) {
        out += "{\"open\":[";
        if (root_menu_open()) out += "0";
        out += "],\"widgets\":[";
        for (std::size_t i = 0; i < layout_.widgets.size(); ++i) {
            const KivGeoWidget& w = layout_.widgets[i];
            if (i) out += ",";
            out += "{\"n\":";
            AppendJsonString(out, w.node->GetName().View());
            out += ",\"k\":";
            AppendJsonString(out, GetDLGString(w.kind).View());
            out += ",\"c\":" + std::to_string(w.kind) + ",\"word\":";
            AppendJsonString(out, w.text_word);
            out += ",\"p\":" + std::to_string(w.parent) + ",\"m\":" + std::to_string(w.menu) +
                   ",\"a\":" + (w.active_page ? "true" : "false") + ",\"b\":";
            JsonBox(out, w.box);
            out += "}";
            drain_(out);
        }
        out += "],\"grids\":[";
        for (std::size_t g = 0; g < layout_.grids.size(); ++g) {
            const KivGeoGrid& grid = layout_.grids[g];
            if (g) out += ",";
            out += "{\"w\":" + std::to_string(grid.widget) + ",\"cols\":";
            Lines(out, grid.columns);
            out += ",\"rows\":";
            Lines(out, grid.rows);
            out += "}";
            drain_(out);
        }
        out += "],\"parts\":[";
        for (std::size_t p = 0; p < layout_.parts.size(); ++p) {
            if (p) out += ",";
            out += "{\"o\":" + std::to_string(layout_.parts[p].owner) + ",\"key\":";
            AppendJsonString(out, layout_.parts[p].key_word);
            out += ",\"b\":";
            JsonBox(out, layout_.parts[p].box);
            out += "}";
            drain_(out);
        }
        out += "]}";
    }

private:
    bool root_menu_open() const { return !layout_.widgets.empty() && layout_.widgets[0].kind == kKivKindContextualMenu; }

    const KivGeoWidget& W(int i) const { return layout_.widgets[static_cast<std::size_t>(i)]; }

    static KivGeoBox Intersect(const KivGeoBox& a, const KivGeoBox& b) {
        const int x = std::max(a.x, b.x), y = std::max(a.y, b.y);
        return {x, y, std::max(std::min(a.Right(), b.Right()) - x, 0), std::max(std::min(a.Bottom(), b.Bottom()) - y, 0)};
    }
    // The room a widget gives a child: its box, or for a layout child of a
    // window the window's grid area with its padding.
    KivGeoBox RoomOf(int i, int child_kind) const {
        const KivGeoWidget& w = W(i);
        const KivKindInfo* kind = FindKind(w.kind);
        if (kind && kind->group == KivKindGroup::Window && w.grid >= 0 && !IsNonLayoutKind(child_kind)) {
            const KivGeoBox& area = layout_.grids[static_cast<std::size_t>(w.grid)].area;
            return Intersect(w.box, {area.x - 8, area.y - 8, area.width + 16, area.height + 16});
        }
        return w.box;
    }
    // A clip-path for the part of the box outside its room, or nothing.
    static std::string Clip(const KivGeoBox& box, const KivGeoBox& room) {
        const int top = std::max(room.y - box.y, 0), left = std::max(room.x - box.x, 0);
        const int bottom = std::max(box.Bottom() - room.Bottom(), 0), right = std::max(box.Right() - room.Right(), 0);
        if (!top && !left && !bottom && !right) return {};
        return ";clip-path:inset(" + std::to_string(top) + "px " + std::to_string(right) + "px " + std::to_string(bottom) +
               "px " + std::to_string(left) + "px)";
    }

    void Hidden(std::string& out, bool visible) {
        if (!visible) out += " hidden";
    }

    void Widget(std::string& out, int i) {
        const KivGeoWidget& w = W(i);
        const std::size_t at = static_cast<std::size_t>(i);
        const int z = w.menu >= 0 ? 20 + 2 * depth_[at] : 0;
        // A sub menu's popup comes before its title, so that the title and
        // items stay above it.
        if (w.kind == kKivKindSubMenu) {
            out += "<div class=\"popup hidden\" data-popup=\"" + std::to_string(i) + "\"";
            Box(out, w.popup, 20 + 2 * (depth_[at] + 1) - 1);
            out += "></div>\n";
        }
        out += "<div class=\"w ";
        out += kivrender::KindClass(w.kind);
        for (const StyleClass& s : kStyleClasses)
            if (s.kind == w.kind && (w.node->GetStyle() & s.bit)) out += std::string(" ") + s.css;
        if (w.kind == kKivKindSubMenu && w.menu >= 0) out += " initem";
        if (!misfit_[at].empty() && w.kind != kKivKindTabPage) out += " misfit";
        Hidden(out, visible_[at]);
        out += "\" data-i=\"" + std::to_string(i) + "\" data-node=\"";
        AppendEscaped(out, w.node->GetName().View());
        out += "\"";
        if (!misfit_[at].empty()) out += " data-misfit=\"" + misfit_[at] + "\"";
        Box(out, w.box, z, Clip(w.box, clip_[at]));
        out += ">";
        kivrender::AppendWidgetContent(out, layout_, i);
        out += "</div>\n";
        if (w.kind == kKivKindTabPage) Tab(out, i);
        if (w.kind == kKivKindSplitter) Sashes(out, i);
    }

    void Tab(std::string& out, int page) {
        const KivGeoWidget& w = W(page);
        const std::size_t at = static_cast<std::size_t>(page);
        out += "<div class=\"tab";
        if (w.active_page) out += " active";
        if (!misfit_[at].empty()) out += " misfit";
        Hidden(out, w.parent < 0 || visible_[static_cast<std::size_t>(w.parent)]);
        out += "\" data-tab=\"" + std::to_string(page) + "\"";
        if (!misfit_[at].empty()) out += " data-misfit=\"" + misfit_[at] + "\"";
        Box(out, w.tab);
        out += "><span>";
        AppendEscaped(out, w.text);
        out += "</span></div>\n";
    }

    // The sash between each two panes, where the panes' cells leave room.
    void Sashes(std::string& out, int splitter) {
        std::vector<int> panes;
        for (std::size_t c = static_cast<std::size_t>(splitter) + 1; c < layout_.widgets.size(); ++c)
            if (layout_.widgets[c].parent == splitter && !IsNonLayoutKind(layout_.widgets[c].kind)) panes.push_back(static_cast<int>(c));
        for (std::size_t k = 0; k + 1 < panes.size(); ++k) {
            const KivGeoBox& a = W(panes[k]).cell;
            const KivGeoBox& b = W(panes[k + 1]).cell;
            // Side by side (in either direction) or one above the other.
            const bool across = a.y == b.y && a.height == b.height;
            const int from = across ? std::min(a.Right(), b.Right()) : a.Bottom();
            const int to = across ? std::max(a.x, b.x) : b.y;
            KivGeoBox sash = across ? KivGeoBox{from, a.y, std::max(to - from, 0), a.height}
                                    : KivGeoBox{a.x, from, a.width, std::max(to - from, 0)};
            out += "<div class=\"sash";
            Hidden(out, visible_[static_cast<std::size_t>(splitter)]);
            out += "\" data-owner=\"" + std::to_string(splitter) + "\"";
            Box(out, sash);
            out += "></div>\n";
        }
    }

    void Part(std::string& out, std::size_t p) {
        static constexpr const char* kRoleClass[] = {"titlebar", "button", "icon", "message", "flabel", "entry", "flist", "fcombo"};
        const KivGeoPart& part = layout_.parts[p];
        const KivGeoWidget& owner = W(part.owner);
        out += "<div class=\"part ";
        out += kRoleClass[static_cast<int>(part.role)];
        if (part.role == KivGeoPartRole::Icon)
            for (const StyleClass& s : kIconClasses)
                if (s.kind == owner.kind && (owner.node->GetStyle() & s.bit)) out += std::string(" ") + s.css;
        if (part.is_default) out += " default";
        if (!part_misfit_[p].empty()) out += " misfit";
        Hidden(out, visible_[static_cast<std::size_t>(part.owner)]);
        out += "\" data-owner=\"" + std::to_string(part.owner) + "\" data-key=\"";
        AppendEscaped(out, KivGeoKeyPrefix(layout_, part.owner) + part.key_word);
        out += "\"";
        if (!part_misfit_[p].empty()) out += " data-misfit=\"" + part_misfit_[p] + "\"";
        Box(out, part.box);
        out += "><span>";
        AppendEscaped(out, part.text);
        out += "</span>";
        if (part.role == KivGeoPartRole::TitleBar) {
            out += "<i>";
            for (const StyleClass& b : kTitleButtons)
                if (b.kind == owner.kind && (b.bit == 0 || (owner.node->GetStyle() & b.bit))) out += b.css;
            out += "<b>&#215;</b></i>";
        }
        out += "</div>\n";
    }

    // A root drawn larger than the room it was given (a window at its
    // content's minimum) or squeezed into it: that room, dashed, tagged with
    // its size (the notes below say what it needs).
    void GivenRoom(std::string& out) {
        const bool short_of_room = std::any_of(layout_.misfits.begin(), layout_.misfits.end(),
                                               [](const KivGeoMisfit& m) { return m.fit != KivGeoFit::Text; });
        if (!short_of_room) return;
        const KivGeoBox& root = layout_.widgets[0].box;
        const int title = TitleBarHeight();
        KivGeoBox room = root;
        if (layout_.given_width > 0) room.width = std::min(root.width, layout_.given_width);
        if (layout_.given_height > 0) room.height = std::min(root.height, KivGeoAdd(layout_.given_height, title));
        if (layout_.right_to_left) room.x = root.Right() - room.width;
        out += "<div class=\"given\"";
        Box(out, room, 28);
        out += "><span>given " + std::to_string(room.width) + " \xC3\x97 " + std::to_string(room.height - title) + "</span></div>\n";
    }
    int TitleBarHeight() const {
        for (const KivGeoPart& p : layout_.parts)
            if (p.owner == 0 && p.role == KivGeoPartRole::TitleBar) return p.box.height;
        return 0;
    }

    // Thin guides along the top (columns) and left (rows) of a grid.
    void Guides(std::string& out, std::size_t g) {
        const KivGeoGrid& grid = layout_.grids[g];
        auto guide = [&](bool across, std::size_t k, const KivGeoLine& line) {
            if (line.empty || line.size <= 0) return;
            KivGeoBox at = across ? KivGeoBox{grid.area.x + line.start, grid.area.y - 5, line.size, 4}
                                  : KivGeoBox{grid.area.x - 5, grid.area.y + line.start, 4, line.size};
            KivGeoBox band = across ? KivGeoBox{at.x, grid.area.y, line.size, grid.area.height}
                                    : KivGeoBox{grid.area.x, at.y, grid.area.width, line.size};
            out += "<div class=\"gl";
            Hidden(out, visible_[static_cast<std::size_t>(grid.widget)]);
            out += "\" data-owner=\"" + std::to_string(grid.widget) + "\" data-line=\"" + std::to_string(g) + ":" +
                   (across ? "1" : "0") + ":" + std::to_string(k) + "\" data-band=\"" + std::to_string(band.x) + "," +
                   std::to_string(band.y) + "," + std::to_string(band.width) + "," + std::to_string(band.height) + "\"";
            Box(out, at);
            out += "></div>\n";
        };
        for (std::size_t k = 0; k < grid.columns.lines.size(); ++k) guide(true, k, grid.columns.lines[k]);
        for (std::size_t k = 0; k < grid.rows.lines.size(); ++k) guide(false, k, grid.rows.lines[k]);
    }

    void Lines(std::string& out, const KivGeoLines& lines) {
        out += "[";
        for (std::size_t k = 0; k < lines.lines.size(); ++k) {
            const KivGeoLine& l = lines.lines[k];
            if (k) out += ",";
            out += "{\"min\":" + std::to_string(l.minimum) + ",\"nat\":" + std::to_string(l.natural) + ",\"tow\":" +
                   std::to_string(l.toward_natural) + ",\"extra\":" + std::to_string(l.extra) + ",\"res\":" +
                   (l.resizable ? "true" : "false") + ",\"size\":" + std::to_string(l.size) + ",\"spans\":[";
            for (std::size_t s = 0; s < l.spans.size(); ++s) {
                const KivGeoSpanShare& sp = l.spans[s];
                if (s) out += ",";
                out += "[" + std::to_string(sp.widget) + "," + std::to_string(sp.span) + "," + std::to_string(sp.minimum) + "," +
                       std::to_string(sp.natural) + "]";
            }
            out += "]}";
        }
        out += "]";
    }

    const KivGeoLayout& layout_;
    std::function<void(std::string&)> drain_;
    std::vector<std::string> misfit_;
    std::vector<std::string> part_misfit_;
    std::vector<int> depth_;
    std::vector<bool> visible_;
    std::vector<KivGeoBox> clip_;
};

bool ReadWhole(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    bytes = s.str();
    return static_cast<bool>(in) || in.eof();
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

namespace {

// The page into `out`, given to `drain` after each widget, grid and part.
bool WritePage(const KivGeoLayout& layout, const KivRenderOptions& options, std::string& error, std::string& out,
               std::size_t room, const std::function<void(std::string&)>& drain) {
    std::string font;
    if (options.embed_font && (!ReadWhole(options.font_path, font) || font.empty())) {
        error = "cannot read the font " + options.font_path;
        return false;
    }
    out.reserve(font.size() * 4 / 3 + room + 16384);
    out += "<!DOCTYPE html>\n<html lang=\"";
    AppendEscaped(out, options.language.empty() ? "en" : options.language);
    out += "\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; font-src data:; "
           "style-src 'unsafe-inline'; script-src 'unsafe-inline'; img-src data:\">\n<title>";
    AppendEscaped(out, options.title);
    out += "</title>\n<style>\n@font-face{font-family:KivPreview;src:url(data:font/ttf;base64,";
    out += kivrender::Base64(font);
    out += ") format(\"truetype\")}\n";
    out += Replace(kivrender::kPageStyle, "@LINE@", std::to_string(layout.line_height));
    // Right to left on the drawing only: the document's own scrolling
    // origin stays at the left, where the boxes are measured from.
    out += "</style>\n</head>\n<body>\n<div id=\"page\"";
    if (layout.right_to_left) out += " dir=\"rtl\"";
    out += " style=\"width:" + std::to_string(layout.page.width) +
           "px;height:" + std::to_string(layout.page.height) + "px\">\n";
    PageWriter writer(layout, drain);
    writer.Widgets(out);
    out += "<div id=\"band\" hidden></div>\n</div>\n";
    writer.Notes(out, options.notes);
    out += "<div id=\"tip\" hidden></div>\n"
           "<script id=\"kivdb-layout\" type=\"application/json\">";
    writer.Json(out);
    out += "</script>\n<script>";
    out += kivrender::kPageScript;
    out += "</script>\n</body>\n</html>\n";
    return true;
}

}  // namespace

std::string KivRenderHtml(const KivGeoLayout& layout, const KivRenderOptions& options, std::string& error) {
    std::string out;
    if (!WritePage(layout, options, error, out, layout.widgets.size() * 256, [](std::string&) {})) return {};
    return out;
}

bool KivWriteHtml(const KivGeoLayout& layout, const KivRenderOptions& options, std::string& error,
                  const std::function<bool(std::string_view)>& write) {
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    bool written = true;
    auto drain = [&](std::string& out) {
        if (out.size() < kPiece) return;
        written = written && write(out);
        out.clear();
    };
    std::string out;
    if (!WritePage(layout, options, error, out, kPiece, drain)) return false;
    written = written && write(out);
    if (!written) error = "the page could not be written";
    return written;
}
