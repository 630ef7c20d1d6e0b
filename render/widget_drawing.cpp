#include "render/widget_drawing.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "model/component_node.h"
#include "model/container_node.h"
#include "model/dialog_node.h"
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
    {1, "window document", Content::Empty},     {2, "window dialog", Content::Empty},
    {3, "window notify", Content::Empty},       {4, "window file", Content::Empty},
    {11, "container", Content::Empty},          {12, "splitter", Content::Empty},
    {13, "tabs", Content::Empty},               {14, "page", Content::Empty},
    {15, "frame", Content::FrameTitle},         {16, "iconbox", Content::Empty},
    {19, "blackbox", Content::Custom},          {21, "toolbar", Content::Empty},
    {22, "statusbar", Content::Empty},          {31, "barmenu", Content::Empty},
    {32, "submenu", Content::SubMenuItem},      {33, "ctxmenu", Content::Empty},
    {101, "push", Content::Text},               {102, "radio", Content::Mark},
    {103, "check", Content::Mark},              {104, "list", Content::List},
    {105, "multilist", Content::MultiList},     {106, "combo", Content::Combo},
    {107, "editor", Content::Field},            {108, "spinner", Content::Spinner},
    {109, "slider", Content::Slider},           {110, "scrollbar", Content::ScrollBar},
    {111, "custom", Content::Custom},           {112, "editor literal", Content::Field},
    {121, "separator", Content::Separator},     {122, "label", Content::Text},
    {123, "progress", Content::Progress},       {131, "item", Content::Item},
    {132, "item radioitem", Content::Item},     {133, "item checkitem", Content::Item},
    {134, "sepitem", Content::Separator},
};
constexpr Drawing kUnknown = {0, "unknown", Content::Custom};

const Drawing& DrawingOf(int kind) {
    auto it = std::find_if(std::begin(kDrawings), std::end(kDrawings), [kind](const Drawing& d) { return d.kind == kind; });
    return it != std::end(kDrawings) ? *it : kUnknown;
}

constexpr unsigned long kChecked = 0x40000;
constexpr unsigned long long kVertical = 0x80000;

void Span(std::string& out, const char* css, std::string_view text) {
    out += "<span class=\"";
    out += css;
    out += "\">";
    AppendEscaped(out, text);
    out += "</span>";
}

bool IsChecked(const KivDBDialog& node) {
    const auto* c = dynamic_cast<const KivDBComponent*>(&node);
    return c && c->GetState() == kChecked;
}

void AppendValue(std::string& out, const KivDBDialog& node) {
    const auto* c = dynamic_cast<const KivDBComponent*>(&node);
    char value[32] = "";
    // The value is shown as a plain number: the node's format is user text
    // and never reaches a printf.
    if (c) std::snprintf(value, sizeof value, "%g", static_cast<double>(c->GetFloatRangeMin()));
    Span(out, "value", value);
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
            out += (node.GetStyle() & kVertical) ? "<i class=\"track v\"></i><i class=\"thumb v\"></i>"
                                                 : "<i class=\"track\"></i><i class=\"thumb\"></i>";
            break;
        case Content::ScrollBar:
            out += (node.GetStyle() & kVertical) ? "<i class=\"sthumb v\"></i>" : "<i class=\"sthumb\"></i>";
            break;
        case Content::Progress: out += "<i class=\"fill\"></i>"; break;
        case Content::Separator: out += (node.GetStyle() & kVertical) ? "<i class=\"line v\"></i>" : "<i class=\"line\"></i>"; break;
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
