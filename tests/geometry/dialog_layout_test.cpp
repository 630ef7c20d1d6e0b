// Trees in, boxes out: small grids whose children have fixed sizes (black
// boxes with WIDTH and HEIGHT), so every box is known to the pixel.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "geometry/geometry.h"
#include "geometry/kind_geometry.h"
#include "geometry/translation_fit.h"
#include "model/dialog_node.h"
#include "model/kinds.h"
#include "support/tree_builder.h"

namespace {

const KivGeoFont& Font() {
    static KivGeoFont font;
    if (!font.IsOpen()) {
        std::string error;
        EXPECT_TRUE(font.Open(kKivGeoDefaultFontPath, kKivGeoDefaultFontPixels, error)) << error;
    }
    return font;
}

std::map<std::string, KivGeoBox> Boxes(const KivGeoLayout& layout) {
    std::map<std::string, KivGeoBox> boxes;
    for (const KivGeoWidget& w : layout.widgets) boxes[std::string(w.node->GetName().View())] = w.box;
    return boxes;
}

// The layout points into its tree, so both are kept together.
struct Laid {
    kivtest::TreePtr tree;
    KivGeoLayout layout;
};

Laid LayOut(const std::string& tree, KivGeoOptions options = {}) {
    std::string error;
    Laid laid;
    laid.tree = kivtest::BuildTree(tree, &error);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_TRUE(laid.tree);
    if (laid.tree) laid.layout = KivGeoLayOut(*laid.tree, Font(), options);
    return laid;
}

struct Case {
    const char* name;
    std::string tree;
    std::map<std::string, KivGeoBox> boxes;
    KivGeoOptions options{};
};

// The two panes of the splitter cases.
constexpr const char* kPanes = R"(19 First Split
  Width 50
  Height 50
  ItemLayout 0 0 1 1 30
19 Second Split
  Width 70
  Height 50
  ItemLayout 0 1 1 1 30
)";

// A tab page as the root: padding 9, no border, its COLRES / ROWRES.
const Case kCases[] = {
    {"the extra width goes to the resizable column; justification places each child",
     R"(14 Root
  Width 300
  Height 100
  Layout 2 1
  Resizeability 0 1 / 0
19 A Root
  Width 40
  Height 20
  ItemLayout 0 0 1 1 2
19 B Root
  Width 60
  Height 20
  ItemLayout 0 1 1 1 30
)",
     {{"Root", {0, 0, 300, 100}}, {"A", {9, 9, 40, 20}}, {"B", {55, 9, 236, 20}}}},
    {"a spanning child widens the lines it covers; unjustified children are centred",
     R"(14 Root
  Layout 2 2
19 A Root
  Width 40
  Height 20
  ItemLayout 0 0 1 1 0
19 B Root
  Width 60
  Height 20
  ItemLayout 0 1 1 1 0
19 C Root
  Width 200
  Height 30
  ItemLayout 1 0 2 1 30
)",
     {{"Root", {0, 0, 218, 74}}, {"A", {32, 9, 40, 20}}, {"B", {125, 9, 60, 20}}, {"C", {9, 35, 200, 30}}}},
    {"right, bottom, constant width and height",
     R"(14 Root
  Width 216
  Height 116
  Layout 1 2
  Resizeability 1 / 1 1
19 Right Root
  Width 40
  Height 20
  ItemLayout 0 0 1 1 28
19 Constant Root
  Width 40
  Height 20
  ItemLayout 1 0 1 1 126
)",
     {{"Right", {167, 9, 40, 46}}, {"Constant", {88, 74, 40, 20}}}},
    {"empty lines take no room; a child at a negative row is not placed",
     R"(14 Root
  Layout 3 1
19 Late Root
  Width 30
  Height 10
  ItemLayout 0 2 1 1 30
19 Nowhere Root
  Width 30
  Height 10
  ItemLayout -1 0 1 1 30
)",
     {{"Root", {0, 0, 48, 28}}, {"Late", {9, 9, 30, 10}}, {"Nowhere", {9, 9, 0, 0}}}},
    {"right to left mirrors the boxes",
     R"(14 Root
  Width 300
  Height 100
  Layout 2 1
  Resizeability 0 1 / 0
19 A Root
  Width 40
  Height 20
  ItemLayout 0 0 1 1 2
)",
     {{"A", {251, 9, 40, 20}}},
     {0, 0, "", true}},
    {"a splitter gives the extra to its second pane",
     std::string("12 Split\n  Width 200\n  Height 50\n") + kPanes,
     {{"First", {0, 0, 50, 50}}, {"Second", {56, 0, 144, 50}}}},
    {"a splitter that resizes its first pane",
     std::string("12 Split\n  Width 200\n  Height 50\n  Style 0x100000\n") + kPanes,
     {{"First", {0, 0, 124, 50}}, {"Second", {130, 0, 70, 50}}}},
    {"the size asked for wins over WIDTH and HEIGHT",
     R"(14 Root
  Width 300
  Height 100
  Layout 1 1
  Resizeability 1 / 1
19 A Root
  Width 40
  Height 20
  ItemLayout 0 0 1 1 30
)",
     {{"Root", {0, 0, 120, 60}}, {"A", {9, 9, 102, 42}}},
     {120, 60, "", false}},
};

TEST(DialogLayout, BoxesOfSmallGrids) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Laid laid = LayOut(c.tree, c.options);
        const auto boxes = Boxes(laid.layout);
        for (const auto& [name, box] : c.boxes) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(boxes.count(name));
            const KivGeoBox& got = boxes.at(name);
            EXPECT_EQ(got, box) << got.x << "," << got.y << " " << got.width << "x" << got.height;
        }
    }
}

TEST(DialogLayout, TabsShowTheActivePageOrTheOneAskedFor) {
    const char* tree = R"(13 Tabs
  ActiveTabPage 2
14 One Tabs
  Title One
14 Two Tabs
  Title Two
19 OnTwo Two
  Width 40
  Height 20
  ItemLayout 0 0 1 1 30
)";
    std::string error;
    kivtest::TreePtr root = kivtest::BuildTree(tree, &error);
    ASSERT_TRUE(root) << error;
    static_cast<KivDBContainer*>(root.get())->SetActiveTabPage(2);
    KivGeoLayout layout = KivGeoLayOut(*root, Font(), {});
    ASSERT_EQ(layout.widgets.size(), 4u);
    EXPECT_FALSE(layout.widgets[1].active_page);
    EXPECT_TRUE(layout.widgets[2].active_page);
    EXPECT_EQ(layout.widgets[3].tab_page, 2);
    // Both pages stand in the same box below the strip of tabs; the tabs
    // are as wide as their titles.
    EXPECT_EQ(layout.widgets[1].box, layout.widgets[2].box);
    EXPECT_EQ(layout.widgets[1].box.y, Font().LineHeight() + kKivGeoTabStripExtra);
    EXPECT_EQ(layout.widgets[1].tab.width, Font().TextWidth("One") + 20);
    EXPECT_EQ(layout.widgets[2].tab.x, layout.widgets[1].tab.Right());

    KivGeoLayout chosen = KivGeoLayOut(*root, Font(), {0, 0, "One", false});
    EXPECT_TRUE(chosen.widgets[1].active_page);
    EXPECT_FALSE(chosen.widgets[2].active_page);
    EXPECT_FALSE(KivGeoLayOut(*root, Font(), {0, 0, "Three", false}).page_found);
}

TEST(DialogLayout, TextsAreMeasuredWithTheFont) {
    const Laid laid = LayOut(R"(14 Root
122 Label Root
  Title Name:
  ItemLayout 0 0 1 1 2
101 Button Root
  Title OK
  ItemLayout 1 0 1 1 2
107 Field Root
  TextWidth 12
  ItemLayout 2 0 1 1 2
)");
    const KivGeoLayout& layout = laid.layout;
    const auto boxes = Boxes(layout);
    const int line = Font().LineHeight();
    EXPECT_EQ(boxes.at("Label").width, Font().TextWidth("Name:"));
    EXPECT_EQ(boxes.at("Label").height, line);
    EXPECT_EQ(boxes.at("Button").width, 80);  // a push button is never narrower
    // Twelve advances of "0" rounded once: 12 x 8.27 px at 13 px.
    EXPECT_EQ(boxes.at("Field").width, 100 + 8);
    EXPECT_TRUE(layout.misfits.empty());
}

TEST(DialogLayout, SqueezedTextsAreMisfits) {
    const Laid laid = LayOut(R"(14 Root
  Width 100
  Layout 1 1
122 Label Root
  Title A title far too long for a hundred pixels
  ItemLayout 0 0 1 1 6
)");
    const KivGeoLayout& layout = laid.layout;
    ASSERT_EQ(layout.misfits.size(), 1u);
    const KivGeoMisfit& misfit = layout.misfits[0];
    const int need = Font().TextWidth("A title far too long for a hundred pixels");
    EXPECT_EQ(misfit.overflow, need - 82);
    EXPECT_EQ(KivGeoDescribeMisfit(layout, misfit),
              "\"Title\" of Label is " + std::to_string(need - 82) + " px wider than its cell");
}

// A root given less room than its content needs: a window is drawn at
// that minimum, any other root at the size given; either way each short
// side is a misfit, found as the finished layout's are.
TEST(DialogLayout, RootsGivenLessThanTheirContentNeedsAreMisfits) {
    for (const int kind : {kKivKindDialog, kKivKindContainer}) {
        const Laid laid = LayOut(std::to_string(kind) + R"( Root
  Width 100
  Height 40
  Layout 1 1
107 Field Root
  TextWidth 30
  ItemLayout 0 0 1 1 6
)");
        const KivGeoLayout& layout = laid.layout;
        const KivGeoWidget& root = layout.widgets[0];
        const int title = kind == kKivKindDialog ? kKivGeoTitleBar : 0;
        ASSERT_EQ(layout.misfits.size(), 2u) << kind;
        const KivGeoMisfit& across = layout.misfits[0];
        const KivGeoMisfit& down = layout.misfits[1];
        EXPECT_EQ(across.fit, KivGeoFit::RootWidth);
        EXPECT_EQ(across.given, 100);
        EXPECT_EQ(across.overflow, root.minimum_width - 100);
        EXPECT_EQ(down.fit, KivGeoFit::RootHeight);
        EXPECT_EQ(down.given, 40);
        EXPECT_EQ(down.overflow, root.minimum_height - title - 40);
        EXPECT_EQ(KivGeoDescribeMisfit(layout, down), "Root needs " + std::to_string(root.minimum_height - title) +
                                                          " px of height for its content, " + std::to_string(down.overflow) +
                                                          " px more than the 40 it is given");
        const KivGeoBox drawn = kind == kKivKindDialog ? KivGeoBox{0, 0, root.minimum_width, root.minimum_height}
                                                       : KivGeoBox{0, 0, 100, 40};
        EXPECT_EQ(root.box, drawn) << kind;
        EXPECT_EQ(KivGeoFindMisfits(layout).size(), 2u);
    }
    // Room enough, or none given: nothing to say.
    for (const char* size : {"  Width 400\n  Height 200\n", ""})
        EXPECT_TRUE(LayOut(std::string("2 Root\n") + size + "  Layout 1 1\n107 Field Root\n  TextWidth 30\n  ItemLayout 0 0 1 1 6\n")
                        .layout.misfits.empty());
}

// Where sizes saturate, an untitled widget's chrome alone may be counted
// wider than its box: with no text it has nothing that could overflow.
TEST(DialogLayout, WidgetsWithoutTextAreNoMisfits) {
    KivGeoLayout layout;
    KivGeoWidget untitled;
    untitled.box.width = 10;
    untitled.text_word = "Title";
    untitled.text_need = 12;
    KivGeoWidget titled = untitled;
    titled.text = "Name";
    layout.widgets = {untitled, titled};
    const std::vector<KivGeoMisfit> misfits = KivGeoFindMisfits(layout);
    ASSERT_EQ(misfits.size(), 1u);
    EXPECT_EQ(misfits[0].widget, 1);
    EXPECT_EQ(misfits[0].overflow, 2);
}

// The layout finds its misfits as it places each widget: the same, in the
// same order, as a search of the finished layout, mirrored or not.
TEST(DialogLayout, MisfitsAreThoseOfTheFinishedLayout) {
    const char* tree = R"(2 Dialog
  Width 140
  Height 160
  Style 0x400|0x800
  OKTitle A rather long OK
31 Bar Dialog
32 File Bar
  Title File
131 Quit File
  Title Quit
13 Tabs Dialog
  ItemLayout 0 0 1 1 30
14 One Tabs
  Title A first page with a long title
14 Two Tabs
  Title A second page
15 Frame One
  Title A frame title that is long
  ItemLayout 0 0 1 1 30
122 Label Frame
  Title A label far too long for its frame
  ItemLayout 0 0 1 1 6
)";
    for (const bool mirrored : {false, true}) {
        const Laid laid = LayOut(tree, {0, 0, "", mirrored});
        const KivGeoLayout& layout = laid.layout;
        const std::vector<KivGeoMisfit> found = KivGeoFindMisfits(layout);
        ASSERT_EQ(layout.misfits.size(), found.size());
        EXPECT_GE(found.size(), 3u);
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(layout.misfits[i].widget, found[i].widget);
            EXPECT_EQ(layout.misfits[i].part, found[i].part);
            EXPECT_EQ(layout.misfits[i].text, found[i].text);
            EXPECT_EQ(layout.misfits[i].overflow, found[i].overflow);
        }
        EXPECT_GE(found.back().part, 0);  // the OK button comes after the widgets
    }
}

TEST(DialogLayout, WindowsHaveTheirTitleBarAndStandardButtons) {
    const Laid laid = LayOut(R"(2 Dialog
  Width 300
  Height 200
  Style 0x400|0x800
  OKTitle Fine
  DefaultButton 0x400
)");
    const KivGeoLayout& layout = laid.layout;
    ASSERT_EQ(layout.parts.size(), 3u);
    EXPECT_EQ(layout.parts[0].role, KivGeoPartRole::TitleBar);
    EXPECT_EQ(layout.parts[0].box, (KivGeoBox{0, 0, 300, 26}));
    // The size is the client area's, below the title bar.
    EXPECT_EQ(layout.widgets[0].box, (KivGeoBox{0, 0, 300, 226}));
    const KivGeoPart& ok = layout.parts[1];
    const KivGeoPart& cancel = layout.parts[2];
    EXPECT_EQ(ok.text, "Fine");
    EXPECT_EQ(ok.key_word, "BOK");
    EXPECT_TRUE(ok.is_default);
    EXPECT_EQ(cancel.text, "Cancel");
    EXPECT_FALSE(cancel.is_default);
    // Right-aligned at the bottom, inside the window's margin.
    const int margin = KivGeoRuleOf(2).pad_x;
    EXPECT_EQ(cancel.box.Right(), 300 - margin);
    EXPECT_EQ(cancel.box.Bottom(), 226 - margin);
    EXPECT_EQ(ok.box.Right() + kKivGeoButtonGap, cancel.box.x);
    EXPECT_EQ(ok.box.width, std::max(80, Font().TextWidth("Fine") + 16));
}

TEST(DialogLayout, TheButtonRowNeverCoversTheGrid) {
    // The box needs more than the 50 px asked for: the window grows.
    const Laid laid = LayOut(R"(2 Dialog
  Width 200
  Height 50
  Style 0x400
  Layout 1 1
19 Box Dialog
  Width 100
  Height 100
  ItemLayout 0 0 1 1 30
)");
    const KivGeoLayout& layout = laid.layout;
    ASSERT_EQ(layout.parts.size(), 2u);
    const KivGeoBox box = Boxes(layout).at("Box");
    EXPECT_EQ(box.height, 100);
    EXPECT_EQ(layout.parts[1].box.y, box.Bottom() + kKivGeoPadding + kKivGeoSpacing);
    EXPECT_EQ(layout.widgets[0].box.Bottom(), layout.parts[1].box.Bottom() + KivGeoRuleOf(2).pad_x);
}

TEST(DialogLayout, KeyPrefixesNameEveryNodeBelowTheRoot) {
    const Laid laid = LayOut(R"(2 Dialog
13 Pages Dialog
  ItemLayout 0 0 1 1 30
14 General Pages
15 Identity General
  ItemLayout 0 0 1 1 30
)");
    ASSERT_EQ(laid.layout.widgets.size(), 4u);
    EXPECT_EQ(KivGeoKeyPrefix(laid.layout, 0), "");
    EXPECT_EQ(KivGeoKeyPrefix(laid.layout, 3), "Pages.General.Identity.");
}

TEST(DialogLayout, MenusOpenBelowTheirTitles) {
    const Laid laid = LayOut(R"(1 Doc
  Width 400
  Height 300
31 Bar Doc
32 File Bar
  Title File
131 Quit File
  Title Quit
  Accelerator Ctrl+Q
)");
    const KivGeoLayout& layout = laid.layout;
    const auto boxes = Boxes(layout);
    const KivGeoWidget& file = layout.widgets[2];
    ASSERT_EQ(std::string(file.node->GetName().View()), "File");
    EXPECT_EQ(boxes.at("Bar").y, 26);
    EXPECT_EQ(file.popup.y, boxes.at("Bar").Bottom());
    EXPECT_EQ(boxes.at("Quit").y, file.popup.y);
    EXPECT_EQ(layout.widgets[3].menu, 2);
    EXPECT_GE(file.popup.width, Font().TextWidth("Quit") + Font().TextWidth("Ctrl+Q"));
}

// A popup as a menu of the toolkit's lays it out: rows one item high (a
// separator 2 px), as wide as the widest row and the widest accelerator,
// at least 120 px; an icon widens every row's mark column.
TEST(DialogLayout, PopupsAreAsWideAsTheirWidestRowAndAccelerator) {
    const KivGeoFont& font = Font();
    const int item = font.LineHeight() + 7;
    const int chrome = 2 * KivGeoRuleOf(kKivKindPushItem).pad_x + KivGeoRuleOf(kKivKindPushItem).indicator;
    const std::string title = "A rather long menu item title";
    const Laid laid = LayOut("33 Menu\n131 Long Menu\n  Title " + title + "\n134 Line Menu\n131 Cut Menu\n  Title Cut\n"
                             "  Accelerator Ctrl+Shift+X\n32 More Menu\n  Title More\n");
    const auto boxes = Boxes(laid.layout);
    const int width = std::max(kKivGeoMenuLeast, font.TextWidth(title) + chrome) + font.TextWidth("Ctrl+Shift+X");
    EXPECT_EQ(boxes.at("Menu"), (KivGeoBox{0, 0, width, 3 * item + 2}));
    EXPECT_EQ(boxes.at("Line"), (KivGeoBox{0, item, width, 2}));
    EXPECT_EQ(boxes.at("More"), (KivGeoBox{0, 2 * item + 2, width, item}));
    const Laid short_items = LayOut("33 Menu\n131 A Menu\n  Title A\n");
    EXPECT_EQ(Boxes(short_items.layout).at("Menu").width, kKivGeoMenuLeast);
    const Laid iconic = LayOut("33 Menu\n131 Long Menu\n  Title " + title + "\n  IconName edit-cut\n");
    EXPECT_EQ(Boxes(iconic.layout).at("Menu").width, font.TextWidth(title) + chrome + kKivGeoMenuIconColumn);
}

// A spinner is as wide as its visible text width, or as the texts of its
// range's ends with a blank after them, whichever is wider, and its chrome.
TEST(DialogLayout, SpinnersHoldTheTextsOfTheirRange) {
    const KivGeoFont& font = Font();
    const KivGeoKindRule& rule = KivGeoRuleOf(kKivKindSpinner);
    const int chrome = 2 * rule.pad_x + rule.indicator;
    const Laid laid = LayOut(R"(11 Box
  Layout 3 1
108 Wide Box
  FloatRangeMin 10
  FloatRangeMax 40000
  ValueFormat %.0f %%
  ItemLayout 0 0 1 1 6
108 Long Box
  TextWidth 20
  ItemLayout 0 1 1 1 6
108 Unit Box
  Style 0x20000
  FloatRangeMax 1
  ValUnit Millimeter
  ValPrecision 3
  ItemLayout 0 2 1 1 6
)");
    const auto boxes = Boxes(laid.layout);
    EXPECT_EQ(boxes.at("Wide").width, font.TextWidth("40000 % ") + rule.range_room);
    EXPECT_EQ(boxes.at("Long").width, font.CharactersWidth(20) + chrome);
    EXPECT_EQ(boxes.at("Unit").width, font.TextWidth("1.000 mm ") + rule.range_room);
}

// A status bar lines its fields up as the toolkit's does: 2 px from its
// start, 6 px apart, its size grip's room at its end; the first field takes
// the room left, a label is as high as the bar, the others keep theirs.
TEST(DialogLayout, StatusBarsKeepTheirSizeGripsRoom) {
    const Laid laid = LayOut(R"(1 Doc
  Width 400
  Height 300
22 Status Doc
122 Text Status
  Title Ready
123 Busy Status
)");
    const auto boxes = Boxes(laid.layout);
    const KivGeoBox bar = boxes.at("Status");
    const KivGeoStripRule& strip = KivGeoStripOf(kKivKindStatusBar);
    const int progress = KivGeoRuleOf(kKivKindProgress).fixed_height;
    EXPECT_EQ(bar, (KivGeoBox{0, 26 + 300 - bar.height, 400, strip.top + progress + strip.bottom}));
    const KivGeoBox busy = boxes.at("Busy");
    EXPECT_EQ(busy.Right(), 400 - strip.trail);
    EXPECT_EQ(busy.height, progress);
    EXPECT_EQ(boxes.at("Text"), (KivGeoBox{strip.lead, bar.y + strip.top, busy.x - strip.gap - strip.lead, progress}));
    // Empty, it is as high as its grip.
    const Laid empty = LayOut("1 Doc\n22 Status Doc\n");
    EXPECT_EQ(Boxes(empty.layout).at("Status").height, strip.top + strip.least_height + strip.bottom);
}

// A message box is as large as its icon, message and buttons need, whatever
// the WIDTH, HEIGHT or size asked for: it is never a misfit.
TEST(DialogLayout, MessageBoxesTakeTheirContentsSize) {
    const KivGeoFont& font = Font();
    const std::string message = "Delete the selected shapes?";
    const std::string tree = "3 Ask\n  Width 60\n  Height 500\n  Style 0x8800000\n  Title " + message + "\n";
    KivGeoOptions asked;
    asked.width = 900;
    asked.height = 40;
    for (const KivGeoOptions& options : {KivGeoOptions{}, asked}) {
        const Laid laid = LayOut(tree, options);
        const KivGeoLayout& layout = laid.layout;
        const int margin = KivGeoRuleOf(kKivKindNotify).pad_x;
        // Icon, gap and message; icon, the spacing, Yes and No.
        EXPECT_EQ(layout.widgets[0].box.width, margin + 32 + 19 + font.TextWidth(message) + margin);
        EXPECT_EQ(layout.widgets[0].box.height, 26 + margin + 32 + kKivGeoSpacing + font.LineHeight() + 8 + margin);
        EXPECT_TRUE(layout.misfits.empty());
        ASSERT_GE(layout.parts.size(), 3u);
        EXPECT_EQ(layout.parts[1].role, KivGeoPartRole::Button);
        EXPECT_EQ(layout.parts[1].text, "Yes");
    }
}

TEST(DialogLayout, DeepTreesDoNotRecurse) {
    std::string tree = "11 N0\n";
    for (int i = 1; i < 20000; ++i)
        tree += "11 N" + std::to_string(i) + " N" + std::to_string(i - 1) + "\n  ItemLayout 0 0 1 1 30\n";
    EXPECT_EQ(LayOut(tree).layout.widgets.size(), 20000u);
}

// A container's grid size past the lines laid out: its stretch flags are
// read whole (the container writes one per line of its own size), and the
// first lines keep theirs.
TEST(DialogLayout, GridsLargerThanTheLinesLaidOutKeepTheirFlags) {
    const Laid laid = LayOut(R"(14 Root
  Width 300
  Height 100
  Layout 20000 1
  Resizeability 0 1 / 0
19 A Root
  Width 40
  Height 20
  ItemLayout 0 0 1 1 30
19 B Root
  Width 60
  Height 20
  ItemLayout 0 1 1 1 30
)");
    ASSERT_EQ(laid.layout.grids.size(), 1u);
    const KivGeoLines& columns = laid.layout.grids[0].columns;
    ASSERT_GE(columns.lines.size(), 2u);
    EXPECT_FALSE(columns.lines[0].resizable);
    EXPECT_TRUE(columns.lines[1].resizable);
    EXPECT_EQ(Boxes(laid.layout).at("B").width, 300 - 2 * kKivGeoPadding - 40 - kKivGeoSpacing);
}

}  // namespace

namespace {

// Sizes and places far beyond any screen stay within integer range: the
// layout saturates instead of overflowing.
TEST(DialogLayout, HostileSizesSaturate) {
    std::string tree = R"(2 Root
  Width 2147483647
  Height 2147483647
  Layout 1 1
107 Wide Root
  TextWidth 2147483647
  TextHeight 2147483647
  ItemLayout 32767 32767 32767 32767 30
19 Huge Root
  Width 2147483647
  Height 2147483647
  ItemLayout 0 0 32767 32767 30
21 Bar Root
)";
    for (int i = 0; i < 3000; ++i) tree += "19 B" + std::to_string(i) + " Bar\n  Width 2000000000\n";
    tree += "33 Menu Root\n";
    for (int i = 0; i < 200; ++i)
        tree += "32 M" + std::to_string(i) + (i ? " M" + std::to_string(i - 1) : std::string(" Menu")) + "\n  Width 2000000000\n";
    const Laid laid = LayOut(tree);
    ASSERT_FALSE(laid.layout.widgets.empty());
    for (const KivGeoWidget& w : laid.layout.widgets) {
        EXPECT_LE(w.box.width, kKivGeoMaxPosition);
        EXPECT_LE(std::abs(static_cast<long long>(w.box.x)), 1LL << 29);
        EXPECT_LE(std::abs(static_cast<long long>(w.popup.x)), 1LL << 29);
    }
}

}  // namespace
