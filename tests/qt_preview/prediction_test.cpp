// The HTML preview predicts the real window: every widget's box from the
// geometry beside the box Qt gives it, for every page of every example, at
// the same font, style and resolution. Prints the table of differences.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "geometry/geometry.h"
#include "model/dialog_node.h"
#include "model/kinds.h"
#include "qt_preview/qt_preview.h"
#include "reader/resource_parser.h"

namespace {

// An absolute path from the build's source directory, so the examples are found whatever directory
// the test is run from.
const std::string kExamples = std::string(KIVDB_SOURCE_DIR) + "/examples";

// Gives a tree back through Release instead of delete, so a TreePtr can hold it and every return
// from a test, a failed ASSERT included, still releases it.
struct ReleaseNode {
    void operator()(KivDBDialog* node) const {
        if (node) node->Release();
    }
};
using TreePtr = std::unique_ptr<KivDBDialog, ReleaseNode>;

// Null when the example does not load. The tree is used after the local reader is gone, so the
// TreePtr returned takes on its Release.
TreePtr LoadExample(const std::string& name) {
    KivDBResourceParser reader;
    reader.SetMode(KivDBResourceParser::KivDBParserWithCatalogs);
    if (!reader.LoadDialogResources(KivString(name.c_str()), kExamples.c_str())) return nullptr;
    return TreePtr(reader.GetDBDialog());
}

// Menus are drawn open by the preview and closed by Qt: not compared.
bool IsMenu(int kind) {
    return kind == kKivKindSubMenu || kind == kKivKindContextualMenu || KindOrNone(kind).group == KivKindGroup::MenuItem;
}

// The preview's boxes by node path, in the client area (below its title
// bar), of the widgets it shows.
std::map<std::string, KivGeoBox> PreviewBoxes(const KivGeoLayout& layout) {
    // Bottom edge of the title bar that belongs to widget 0, the window; it stays 0 when the
    // layout has no such part, and then nothing is shifted.
    int top = 0;
    for (const KivGeoPart& part : layout.parts)
        if (part.role == KivGeoPartRole::TitleBar && part.owner == 0) top = part.box.Bottom();
    std::map<std::string, KivGeoBox> boxes;
    const KivGeoWidget& window = layout.widgets.front();
    // The window goes under the empty path, with the title bar taken off its height. With a title
    // bar ending at 30, a window 330 high is entered as 300, and a widget at y 50 as 20.
    boxes[""] = {0, 0, window.box.width, window.box.height - top};
    for (std::size_t i = 1; i < layout.widgets.size(); ++i) {
        bool shown = true;
        // Walks from the widget up through its parents, so a widget deep inside an inactive tab
        // page or a menu is left out too. The walk ends before index 0, so the window's own kind
        // is not tested.
        for (int w = static_cast<int>(i); w > 0; w = layout.widgets[static_cast<std::size_t>(w)].parent) {
            const KivGeoWidget& at = layout.widgets[static_cast<std::size_t>(w)];
            if (IsMenu(at.kind) || at.menu >= 0 || (at.kind == kKivKindTabPage && !at.active_page)) shown = false;
        }
        if (!shown) continue;
        std::string path = KivGeoKeyPrefix(layout, static_cast<int>(i));
        // Drops the separator that ends the key prefix, so that the path matches the form Qt's
        // boxes use, such as Pages.Units.Measures.Zoom.
        path.pop_back();
        KivGeoBox box = layout.widgets[i].box;
        box.y -= top;
        boxes[path] = box;
    }
    return boxes;
}

// Sorts its own copy, so the caller's order stays. An even count gives the upper of the two middle
// values: 1, 2, 3, 9 gives 3. An empty list gives 0.
int Median(std::vector<int> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The result for one page; the arrays are indexed in the order of kCoordinates, in pixels.
struct Row {
    std::string page;
    int compared = 0;
    int median[4] = {};
    int worst[4] = {};
    std::string worst_box[4];
};

const char* const kCoordinates[4] = {"x", "y", "width", "height"};

// Lays the page out with the geometry and builds it in Qt, then pairs the boxes by path. A box
// found on one side only is not counted, which is how the menus left out by PreviewBoxes drop out
// of the comparison.
Row Compare(KivDBDialog& root, const std::string& title, const std::string& page, const KivGeoFont& font) {
    KivGeoOptions options;
    options.page = page;
    const KivGeoLayout layout = KivGeoLayOut(root, font, options);
    const std::map<std::string, KivGeoBox> predicted = PreviewBoxes(layout);
    KivQtPreviewSettings settings;
    settings.catalog_name = title;
    settings.catalog_path = kExamples;
    settings.page = page;
    std::string error;
    std::unique_ptr<KivQtPreviewWindow> window = KivQtPreviewWindow::Build(root, settings, error);
    Row row;
    row.page = page.empty() ? title : title + " / " + page;
    // EXPECT and a plain return, because gtest's ASSERT macros cannot be used in a function that
    // returns a value. The failure is already recorded when the zeroed row goes back.
    EXPECT_TRUE(window) << error;
    if (!window) return row;
    // Setting the variable to anything, even to nothing, prints both boxes of each pair.
    const bool details = std::getenv("KIVDB_PREDICTION_DETAILS") != nullptr;
    std::vector<int> differences[4];
    for (const KivQtPreviewBox& real : window->Boxes()) {
        auto it = predicted.find(real.path);
        if (it == predicted.end()) continue;
        const KivGeoBox& p = it->second;
        const int d[4] = {std::abs(p.x - real.x), std::abs(p.y - real.y), std::abs(p.width - real.width),
                          std::abs(p.height - real.height)};
        for (int k = 0; k < 4; ++k) {
            differences[k].push_back(d[k]);
            // Strictly greater, so the first of several equally bad boxes is named; the name stays
            // empty when every difference is 0.
            if (d[k] > row.worst[k]) row.worst[k] = d[k], row.worst_box[k] = real.path.empty() ? "(window)" : real.path;
        }
        if (details)
            std::printf("  %-40s %-14s qt %4d %4d %4d %4d   preview %4d %4d %4d %4d\n", real.path.c_str(),
                        real.qt_class.c_str(), real.x, real.y, real.width, real.height, p.x, p.y, p.width, p.height);
        ++row.compared;
    }
    for (int k = 0; k < 4; ++k) row.median[k] = Median(differences[k]);
    return row;
}

// Names of the tab pages at any depth, parents before their children and siblings in order.
// Children count from 1 and are pushed last to first, because the stack hands back the latest one
// first.
std::vector<std::string> PagesOf(const KivDBDialog& root) {
    std::vector<std::string> pages;
    std::vector<const KivDBDialog*> stack{&root};
    while (!stack.empty()) {
        const KivDBDialog* node = stack.back();
        stack.pop_back();
        if (node->GetKind() == kKivKindTabPage) pages.emplace_back(node->GetName().View());
        for (int k = node->GetChildCount(); k >= 1; --k)
            if (const KivDBDialog* child = node->GetChild(k)) stack.push_back(child);
    }
    return pages;
}

// Every page of every example, each held to a median difference of at most
// 2 px and a worst of at most 6 px in every coordinate.
constexpr const char* kPages[] = {"Settings / General", "Settings / Units", "Settings / Files", "Drawing",
                                  "ConfirmDelete",      "OpenDrawing",      "CanvasMenu"};
constexpr int kMostMedian = 2;
constexpr int kMostWorst = 6;

TEST(PreviewPrediction, BoxesAgreeWithQtOnEveryPageOfEveryExample) {
    KivGeoFont font;
    std::string error;
    ASSERT_TRUE(font.Open(kKivGeoDefaultFontPath, kKivGeoDefaultFontPixels, error)) << error;
    std::printf("%-28s %5s   %-15s %-15s %-15s %-15s\n", "example / page", "boxes", "x median/worst", "y median/worst",
                "w median/worst", "h median/worst");
    std::size_t seen = 0;
    for (const char* name : {"Settings", "Drawing", "ConfirmDelete", "OpenDrawing", "CanvasMenu"}) {
        TreePtr root = LoadExample(name);
        ASSERT_TRUE(root) << name;
        std::vector<std::string> pages = PagesOf(*root);
        // An example without tab pages is still compared once, with an empty page name; its row
        // then carries the title alone, as "Drawing" does.
        if (pages.empty()) pages.emplace_back();
        for (const std::string& page : pages) {
            const Row row = Compare(*root, name, page, font);
            std::printf("%-28s %5d", row.page.c_str(), row.compared);
            for (int k = 0; k < 4; ++k) std::printf("   %4d / %-6d", row.median[k], row.worst[k]);
            std::printf("\n");
            EXPECT_NE(std::find(std::begin(kPages), std::end(kPages), row.page), std::end(kPages)) << row.page;
            ++seen;
            for (int k = 0; k < 4; ++k) {
                EXPECT_LE(row.median[k], kMostMedian) << row.page << ": median " << kCoordinates[k];
                EXPECT_LE(row.worst[k], kMostWorst) << row.page << ": worst " << kCoordinates[k] << " at " << row.worst_box[k];
            }
        }
    }
    // Works with the lookup in kPages above: a page new to the examples fails there, one that has
    // vanished fails this count. Adding or removing a page therefore means changing kPages too.
    EXPECT_EQ(seen, std::size(kPages));
}

// The boxes as the command writes them.
TEST(PreviewPrediction, BoxesJsonHoldsTheWindowAndEveryShownWidget) {
    TreePtr root = LoadExample("Settings");
    ASSERT_TRUE(root);
    KivQtPreviewSettings settings;
    settings.catalog_name = "Settings";
    settings.catalog_path = kExamples;
    settings.page = "Units";
    std::string error;
    std::unique_ptr<KivQtPreviewWindow> window = KivQtPreviewWindow::Build(*root, settings, error);
    ASSERT_TRUE(window) << error;
    const std::string json = window->BoxesJson();
    EXPECT_NE(json.find("\"path\": \"Pages.Units.Measures.Zoom\""), std::string::npos) << json;
    EXPECT_EQ(json.find("Pages.General.Identity"), std::string::npos) << "a hidden page's widgets are not shown";
    EXPECT_NE(json.find("\"class\": \"QDialog\""), std::string::npos);
    // Only the page name changes, so the null window and the message come from the page lookup
    // alone.
    settings.page = "Nowhere";
    EXPECT_FALSE(KivQtPreviewWindow::Build(*root, settings, error));
    EXPECT_EQ(error, "no tab page named 'Nowhere'");
}

}  // namespace
