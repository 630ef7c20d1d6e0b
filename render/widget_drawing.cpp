#include "render/widget_drawing.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "geometry/spinner_value.h"
#include "host/toolkit_styles.h"
#include "model/component_node.h"
#include "model/container_node.h"
#include "model/dialog_node.h"
#include "model/kinds.h"
#include "render/html_text.h"

namespace kivrender {

namespace {

// What a box holds, besides its frame and background (which the class
// draws).
enum class Content {
    Empty,        // windows, containers, pages, bars: their children are boxes of their own
    Text,         // the title, as a button, label or menu title shows it
    Mark,         // a check or radio mark, then the title
    Field,        // an entry field (editor, literal editor)
    Combo,        // a field with a drop arrow
    Spinner,      // a field with its value and two arrows
    List,         // rows and a scroll bar
    MultiList,    // column titles over rows
    Slider,
    ScrollBar,
    Progress,
    Separator,
    Custom,       // the node's name, for a widget the page cannot draw
    FrameTitle,   // a frame's title on its border
    Item,         // a menu item: mark, title, accelerator
    SubMenuItem,  // a sub menu: in a bar its title, in a menu its title and an arrow
};

struct Drawing {
    int kind;
    const char* css;
    Content content;
};

constexpr Drawing kDrawings[] = {
    {kKivKindDocument, "window document", Content::Empty},
    {kKivKindDialog, "window dialog", Content::Empty},
    {kKivKindNotify, "window notify", Content::Empty},
    {kKivKindFile, "window file", Content::Empty},
    {kKivKindContainer, "container", Content::Empty},
    {kKivKindSplitter, "splitter", Content::Empty},
    {kKivKindTabContainer, "tabs", Content::Empty},
    {kKivKindTabPage, "page", Content::Empty},
    {kKivKindFrame, "frame", Content::FrameTitle},
    {kKivKindIconBox, "iconbox", Content::Empty},
    {kKivKindBlackBox, "blackbox", Content::Custom},
    {kKivKindToolBar, "toolbar", Content::Empty},
    {kKivKindStatusBar, "statusbar", Content::Empty},
    {kKivKindBarMenu, "barmenu", Content::Empty},
    {kKivKindSubMenu, "submenu", Content::SubMenuItem},
    {kKivKindContextualMenu, "ctxmenu", Content::Empty},
    {kKivKindPushButton, "push", Content::Text},
    {kKivKindRadioButton, "radio", Content::Mark},
    {kKivKindCheckButton, "check", Content::Mark},
    {kKivKindSelectorList, "list", Content::List},
    {kKivKindMultiList, "multilist", Content::MultiList},
    {kKivKindCombo, "combo", Content::Combo},
    {kKivKindEditor, "editor", Content::Field},
    {kKivKindSpinner, "spinner", Content::Spinner},
    {kKivKindSlider, "slider", Content::Slider},
    {kKivKindScrollBar, "scrollbar", Content::ScrollBar},
    {kKivKindCustomComponent, "custom", Content::Custom},
    {kKivKindLiteralEditor, "editor literal", Content::Field},
    {kKivKindSeparator, "separator", Content::Separator},
    {kKivKindLabel, "label", Content::Text},
    {kKivKindProgress, "progress", Content::Progress},
    {kKivKindPushItem, "item", Content::Item},
    {kKivKindRadioItem, "item radioitem", Content::Item},
    {kKivKindCheckItem, "item checkitem", Content::Item},
    {kKivKindSeparatorItem, "sepitem", Content::Separator},
};
constexpr Drawing kUnknown = {0, "unknown", Content::Custom};

const Drawing& DrawingOf(int kind) {
    auto it = std::find_if(std::begin(kDrawings), std::end(kDrawings), [kind](const Drawing& d) { return d.kind == kind; });
    return it != std::end(kDrawings) ? *it : kUnknown;
}


void Span(std::string& out, const char* css, std::string_view text) {
    out += "<span class=\"";
    out += css;
    out += "\">";
    AppendEscaped(out, text);
    out += "</span>";
}

bool IsChecked(const KivDBDialog& node) {
    const auto* c = dynamic_cast<const KivDBComponent*>(&node);
    return c && c->GetState() == KivDlgCheck;
}

void AppendValue(std::string& out, const KivDBDialog& node) {
    const auto* c = dynamic_cast<const KivDBComponent*>(&node);
    if (!c) return Span(out, "value", "");
    Span(out, "value", KivGeoSpinnerText(node, c->GetFloatRangeMin()));
}

}  // namespace

const char* KindClass(int kind) { return DrawingOf(kind).css; }

void AppendWidgetContent(std::string& out, const KivGeoLayout& layout, int index) {
    const KivGeoWidget& w = layout.widgets[static_cast<std::size_t>(index)];
    const KivDBDialog& node = *w.node;
    switch (DrawingOf(w.kind).content) {
        case Content::Empty: break;
        case Content::Text: Span(out, "t", w.text); break;
        case Content::Mark:
            out += IsChecked(node) ? "<i class=\"mark on\"></i>" : "<i class=\"mark\"></i>";
            Span(out, "t", w.text);
            break;
        case Content::Field: break;
        case Content::Combo: out += "<i class=\"arrow\"></i>"; break;
        case Content::Spinner:
            AppendValue(out, node);
            out += "<i class=\"spin\"></i>";
            break;
        case Content::List: out += "<i class=\"rows\"></i><i class=\"vbar\"></i>"; break;
        case Content::MultiList: {
            out += "<div class=\"head\">";
            const auto* c = dynamic_cast<const KivDBComponent*>(&node);
            const int count = c ? std::clamp(c->GetColumnCount(), 0, 64) : 0;
            std::vector<KivUnicodeString> titles(static_cast<std::size_t>(count));
            std::vector<int> shown(static_cast<std::size_t>(count), 1);
            if (count > 0) {
                c->GetColumnTitles(titles.data());
                c->GetColumnVisibility(shown.data());
            }
            for (int k = 0; k < count; ++k)
                if (shown[static_cast<std::size_t>(k)]) Span(out, "col", titles[static_cast<std::size_t>(k)].View());
            out += "</div><i class=\"rows\"></i><i class=\"vbar\"></i>";
            break;
        }
        case Content::Slider:
            out += (node.GetStyle() & KivDlgCtrVertical) ? "<i class=\"track v\"></i><i class=\"thumb v\"></i>"
                                                 : "<i class=\"track\"></i><i class=\"thumb\"></i>";
            break;
        case Content::ScrollBar:
            out += (node.GetStyle() & KivDlgCtrVertical) ? "<i class=\"sthumb v\"></i>" : "<i class=\"sthumb\"></i>";
            break;
        case Content::Progress: out += "<i class=\"fill\"></i>"; break;
        case Content::Separator: out += (node.GetStyle() & KivDlgCtrVertical) ? "<i class=\"line v\"></i>" : "<i class=\"line\"></i>"; break;
        case Content::Custom: Span(out, "name", node.GetName().View()); break;
        case Content::FrameTitle:
            if (!w.text_word.empty() && !w.text.empty()) Span(out, "legend", w.text);
            break;
        case Content::Item:
            out += IsChecked(node) ? "<i class=\"mark on\"></i>" : "<i class=\"mark\"></i>";
            Span(out, "t", w.text);
            Span(out, "accel", node.GetAccelerator().View());
            break;
        case Content::SubMenuItem:
            if (w.menu >= 0) out += "<i class=\"mark\"></i>";
            Span(out, "t", w.text);
            if (w.menu >= 0) out += "<i class=\"more\"></i>";
            break;
    }
}

}  // namespace kivrender
