#include "studio/preview.h"

#include <mutex>
#include <string_view>

#include <nlohmann/json.hpp>

#include "studio/assets.h"

#ifdef KIVDB_STUDIO_PREVIEW
#include "geometry/font_metrics.h"
#include "geometry/geometry.h"
#include "model/dialog_node.h"
#include "model/kinds.h"
#include "render/html_page.h"
#include "studio/properties.h"
#endif

using nlohmann::json;

namespace kivdb_studio {

#ifdef KIVDB_STUDIO_PREVIEW

namespace {

json BoxJson(const KivGeoBox& b) { return {b.x, b.y, b.width, b.height}; }

json LinesJson(const KivGeoLines& lines) {
    json out = json::array();
    for (const KivGeoLine& line : lines.lines) out.push_back({line.start, line.empty ? 0 : line.size});
    return out;
}

// What the studio's hand needs of the layout: each widget's box and
// whether it can be moved in its parent's grid, each grid's lines.
json Geometry(const KivGeoLayout& layout, long version) {
    json widgets = json::array();
    for (const KivGeoWidget& w : layout.widgets) {
        const KivGeoWidget* parent = w.parent >= 0 ? &layout.widgets[static_cast<std::size_t>(w.parent)] : nullptr;
        bool movable = parent && parent->grid >= 0 && !IsNonLayoutKind(w.kind);
        widgets.push_back({{"n", TextValue(w.node->GetName().View())},
                           {"c", w.kind},
                           {"p", w.parent},
                           {"b", BoxJson(w.box)},
                           {"g", w.grid},
                           {"movable", movable}});
    }
    json grids = json::array();
    for (const KivGeoGrid& g : layout.grids)
        grids.push_back({{"w", g.widget}, {"a", BoxJson(g.area)}, {"cols", LinesJson(g.columns)}, {"rows", LinesJson(g.rows)}});
    return {{"version", version}, {"widgets", std::move(widgets)}, {"grids", std::move(grids)}};
}

// A JSON text that can stand inside a script element: no "<" to end it.
std::string ScriptSafe(const json& value) {
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    std::string out;
    out.reserve(text.size());
    for (char c : text) out += c == '<' ? std::string("\\u003c") : std::string(1, c);
    return out;
}

// The embedded font's data cut from the page (its URL left empty); a page
// in another shape is left whole.
void LeaveOutFontData(std::string& page) {
    static constexpr std::string_view kFontData = "url(data:font/ttf;base64,";
    std::size_t from = page.find(kFontData);
    if (from == std::string::npos) return;
    from += kFontData.size();
    std::size_t to = page.find(')', from);
    if (to != std::string::npos) page.erase(from, to - from);
}

}  // namespace

bool HasPreview() { return true; }

std::string PreviewPage(const KivDBDialog& root, const std::string& title, long version, bool with_font,
                        std::string& error) {
    // One font for every document, opened on first use; the measuring is
    // kept to one thread at a time.
    static std::mutex mutex;
    static KivGeoFont font;
    static std::string font_error;
    std::lock_guard<std::mutex> lock(mutex);
    if (!font.IsOpen() && font_error.empty() && !font.Open(kKivGeoDefaultFontPath, kKivGeoDefaultFontPixels, font_error))
        font_error += " (Debian: apt-get install fonts-dejavu-core)";
    if (!font.IsOpen()) {
        error = font_error;
        return {};
    }
    KivGeoLayout layout = KivGeoLayOut(root, font, KivGeoOptions{});
    KivRenderOptions options;
    options.title = title;
    options.font_path = font.Path();
    std::string page = KivRenderHtml(layout, options, error);
    if (!with_font) LeaveOutFontData(page);
    const Asset* hand = FindAsset("/frame.js");
    std::size_t end = page.rfind("</body>");
    if (page.empty() || !hand || end == std::string::npos) return page;
    page.insert(end, "<script id=\"kivdb-studio\" type=\"application/json\">" + ScriptSafe(Geometry(layout, version)) +
                         "</script>\n<script>" + std::string(hand->data, hand->size) + "</script>\n");
    return page;
}

#else

bool HasPreview() { return false; }

std::string PreviewPage(const KivDBDialog&, const std::string&, long, bool, std::string& error) {
    error = "this studio was built without the preview";
    return {};
}

#endif

}  // namespace kivdb_studio
