#include "studio/preview.h"

#include <charconv>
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

void AppendNumber(std::string& out, int value) {
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

void AppendBox(std::string& out, const KivGeoBox& b) {
    out += '[';
    for (int v : {b.x, b.y, b.width, b.height}) {
        AppendNumber(out, v);
        out += ',';
    }
    out.back() = ']';
}

void AppendLines(std::string& out, const KivGeoLines& lines) {
    out += '[';
    for (const KivGeoLine& line : lines.lines) {
        out += '[';
        AppendNumber(out, line.start);
        out += ',';
        AppendNumber(out, line.empty ? 0 : line.size);
        out += "],";
    }
    if (out.back() == ',') out.pop_back();
    out += ']';
}

// A JSON string that can stand inside a script element: no "<" to end it
// (outside strings JSON has none).
void AppendScriptSafeString(std::string& out, std::string_view bytes) {
    const std::string text = json(std::string(bytes)).dump(-1, ' ', false, json::error_handler_t::replace);
    for (char c : text) {
        if (c == '<') out += "\\u003c";
        else out += c;
    }
}

// What the studio's hand needs of the layout: each widget's box and
// whether it can be moved in its parent's grid, each grid's lines; as the
// JSON text that stands in the page's script element. Written directly:
// at ten thousand widgets a JSON tree of it cost more than the drawing.
std::string Geometry(const KivGeoLayout& layout, long version) {
    std::string out;
    out.reserve(64 + layout.widgets.size() * 96 + layout.grids.size() * 128);
    out += "{\"grids\":[";
    for (const KivGeoGrid& g : layout.grids) {
        out += "{\"a\":";
        AppendBox(out, g.area);
        out += ",\"cols\":";
        AppendLines(out, g.columns);
        out += ",\"rows\":";
        AppendLines(out, g.rows);
        out += ",\"w\":";
        AppendNumber(out, g.widget);
        out += "},";
    }
    if (out.back() == ',') out.pop_back();
    out += "],\"version\":";
    out += std::to_string(version);
    out += ",\"widgets\":[";
    for (const KivGeoWidget& w : layout.widgets) {
        const KivGeoWidget* parent = w.parent >= 0 ? &layout.widgets[static_cast<std::size_t>(w.parent)] : nullptr;
        bool movable = parent && parent->grid >= 0 && !IsNonLayoutKind(w.kind);
        out += "{\"b\":";
        AppendBox(out, w.box);
        out += ",\"c\":";
        AppendNumber(out, w.kind);
        out += ",\"g\":";
        AppendNumber(out, w.grid);
        out += movable ? ",\"movable\":true,\"n\":" : ",\"movable\":false,\"n\":";
        AppendScriptSafeString(out, w.node->GetName().View());
        out += ",\"p\":";
        AppendNumber(out, w.parent);
        out += "},";
    }
    if (out.back() == ',') out.pop_back();
    out += "]}";
    return out;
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
    options.embed_font = with_font;
    std::string page = KivRenderHtml(layout, options, error);
    const Asset* hand = FindAsset("/frame.js");
    std::size_t end = page.rfind("</body>");
    if (page.empty() || !hand || end == std::string::npos) return page;
    page.insert(end, "<script id=\"kivdb-studio\" type=\"application/json\">" + Geometry(layout, version) +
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
