// The page as text: self-contained, every catalog text and name escaped,
// every widget at its box, misfits outlined.
#include <gtest/gtest.h>

#include <string>

#include "geometry/geometry.h"
#include "geometry/kind_geometry.h"
#include "render/html_page.h"
#include "render/html_text.h"
#include "support/tree_builder.h"

namespace {

struct Page {
    kivtest::TreePtr tree;
    KivGeoLayout layout;
    std::string html;
};

Page Render(const std::string& lines, KivGeoOptions options = {}) {
    static KivGeoFont font;
    std::string error;
    if (!font.IsOpen()) {
        EXPECT_TRUE(font.Open(kKivGeoDefaultFontPath, kKivGeoDefaultFontPixels, error)) << error;
    }
    Page page;
    page.tree = kivtest::BuildTree(lines, &error);
    EXPECT_TRUE(page.tree) << error;
    page.layout = KivGeoLayOut(*page.tree, font, options);
    KivRenderOptions render;
    render.title = "test";
    render.font_path = font.Path();
    page.html = KivRenderHtml(page.layout, render, error);
    EXPECT_FALSE(page.html.empty()) << error;
    return page;
}

TEST(HtmlPage, TextsFromCatalogsAreEscaped) {
    const Page page = Render(R"(2 Root
  Title </script><script>alert(1)</script>
  Style 0x400
  OKTitle <img src=x onerror=alert(2)>
122 Label Root
  Title "quoted" & <b>bold</b>
  ItemLayout 0 0 1 1 2
)");
    EXPECT_EQ(page.html.find("<script>alert"), std::string::npos);
    EXPECT_EQ(page.html.find("<img"), std::string::npos);
    EXPECT_EQ(page.html.find("<b>bold"), std::string::npos);
    EXPECT_NE(page.html.find("&quot;quoted&quot; &amp; &lt;b&gt;bold&lt;/b&gt;"), std::string::npos);
    // Two scripts: the layout (JSON) and the page's own.
    std::size_t scripts = 0;
    for (std::size_t at = page.html.find("<script"); at != std::string::npos; at = page.html.find("<script", at + 1)) ++scripts;
    EXPECT_EQ(scripts, 2u);
}

TEST(HtmlPage, SelfContainedWithTheFontEmbedded) {
    const Page page = Render("2 Root\n  Width 200\n  Height 100\n");
    EXPECT_NE(page.html.find("default-src 'none'"), std::string::npos);
    EXPECT_NE(page.html.find("src:url(data:font/ttf;base64,AAEAAA"), std::string::npos);  // a TrueType file
    EXPECT_EQ(page.html.find("http:"), std::string::npos);
    EXPECT_EQ(page.html.find("https:"), std::string::npos);
    EXPECT_EQ(page.html.find(" src=\""), std::string::npos);
    EXPECT_EQ(page.html.find("<link"), std::string::npos);
}

TEST(HtmlPage, WidgetsStandAtTheirBoxesAndMisfitsAreOutlined) {
    const Page page = Render(R"(15 Box
  Width 120
  Style 0x40000
103 Label Box
  Title Remember this choice for every document
  ItemLayout 0 0 1 1 30
)");
    ASSERT_EQ(page.layout.misfits.size(), 1u);
    const KivGeoBox& b = page.layout.widgets[1].box;
    const std::string style = "style=\"left:" + std::to_string(b.x) + "px;top:" + std::to_string(b.y) +
                              "px;width:" + std::to_string(b.width) + "px;height:" + std::to_string(b.height) + "px";
    const std::size_t label = page.html.find("data-node=\"Label\"");
    ASSERT_NE(label, std::string::npos);
    EXPECT_NE(page.html.find(style, label), std::string::npos);
    const std::size_t open = page.html.rfind("<div class=\"w check", label);
    EXPECT_NE(page.html.substr(open, label - open).find("misfit"), std::string::npos);
}

// A spinner shows its value as its format makes it, beside its arrows;
// its format is escaped as any description text is. A double spinner
// shows its unit after its decimals.
TEST(HtmlPage, SpinnersShowTheirFormattedValue) {
    const Page page = Render(R"(11 Box
  Layout 2 1
108 Zoom Box
  FloatRangeMin 10
  ValueFormat %3.0f <%%>
  ItemLayout 0 0 1 1 6
108 Tolerance Box
  Style 0x20000
  ValUnit Millimeter
  ValPrecision 3
  ItemLayout 0 1 1 1 6
)");
    EXPECT_NE(page.html.find("<span class=\"value\"> 10 &lt;%&gt;</span><i class=\"spin\"></i>"), std::string::npos);
    EXPECT_NE(page.html.find("<span class=\"value\">0.000 mm</span>"), std::string::npos);
}

// A window given less room than it needs: the room given dashed over it,
// and what it needs in the notes below the drawing.
TEST(HtmlPage, ARootShortOfRoomShowsTheRoomGiven) {
    KivGeoOptions options;
    options.width = 60;
    const std::string tree = "2 Root\n  Height 50\n  Layout 1 1\n107 Field Root\n  TextWidth 30\n  ItemLayout 0 0 1 1 6\n";
    const Page page = Render(tree, options);
    EXPECT_NE(page.html.find("<div class=\"given\" style=\"left:0px;top:0px;width:60px;height:" + std::to_string(50 + kKivGeoTitleBar) +
                             "px;z-index:28\"><span>given 60 \xC3\x97 50</span></div>"),
              std::string::npos);
    EXPECT_NE(page.html.find("<div id=\"notes\"><p>Root needs " +
                             std::to_string(page.layout.widgets[0].minimum_width) + " px of width"),
              std::string::npos);
    EXPECT_EQ(Render("2 Root\n  Width 400\n  Height 200\n").html.find("class=\"given\""), std::string::npos);
}

TEST(HtmlText, Base64AndJson) {
    EXPECT_EQ(kivrender::Base64(""), "");
    EXPECT_EQ(kivrender::Base64("f"), "Zg==");
    EXPECT_EQ(kivrender::Base64("fo"), "Zm8=");
    EXPECT_EQ(kivrender::Base64("foo"), "Zm9v");
    std::string json;
    kivrender::AppendJsonString(json, "a\"b\\c</script>\n");
    EXPECT_EQ(json, "\"a\\\"b\\\\c\\u003c/script\\u003e\\u000a\"");
}

// Catalog bytes that are no UTF-8 must not make the page invalid: each
// ill-formed sequence becomes one U+FFFD, NUL bytes go.
TEST(HtmlText, IllFormedUtf8IsReplacedAndNulDropped) {
    const std::string fffd = "\xEF\xBF\xBD";
    const struct {
        std::string in, out;
    } cases[] = {
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {std::string("a\0b", 3), "ab"},
        {"\xFF" "a", fffd + "a"},
        {"\xC0\xAF", fffd + fffd},              // overlong
        {"\xED\xA0\x80", fffd + fffd + fffd},   // surrogate
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // past U+10FFFF
        {"\xE2\x82" "<", fffd + "&lt;"},        // cut short
        {"\xF0\x9F\x98", fffd},                 // cut short at the end
    };
    for (const auto& c : cases) {
        std::string html;
        kivrender::AppendEscaped(html, c.in);
        EXPECT_EQ(html, c.out) << c.in;
        std::string json;
        kivrender::AppendJsonString(json, c.in);
        EXPECT_EQ(json, "\"" + (c.out == fffd + "&lt;" ? fffd + "\\u003c" : c.out) + "\"") << c.in;
    }
}

TEST(HtmlPage, AFontThatCannotBeReadIsAnError) {
    KivGeoLayout layout;
    KivRenderOptions render;
    render.font_path = "/nonexistent/font.ttf";
    std::string error;
    EXPECT_TRUE(KivRenderHtml(layout, render, error).empty());
    EXPECT_EQ(error, "cannot read the font /nonexistent/font.ttf");
    // Without its data the font is not read: the page for a viewer that has it.
    render.embed_font = false;
    error.clear();
    const std::string page = KivRenderHtml(layout, render, error);
    EXPECT_EQ(error, "");
    EXPECT_NE(page.find("src:url(data:font/ttf;base64,) format(\"truetype\")"), std::string::npos);
}

// Handed on in pieces as it is made (about a MiB and whole widgets, grids
// and parts each), the page is the same, byte for byte; a piece that cannot
// be written fails the page.
TEST(HtmlPage, WrittenInPiecesIsTheSamePage) {
    std::string lines = "2 Root\n";
    for (int i = 0; i < 6000; ++i)
        lines += "122 L" + std::to_string(i) + " Root\n  Title Label " + std::to_string(i) + "\n  ItemLayout " +
                 std::to_string(i) + " 0 1 1 2\n";
    const Page page = Render(lines);
    ASSERT_GT(page.html.size(), std::size_t{2} << 20);
    KivRenderOptions render;
    render.title = "test";
    render.font_path = kKivGeoDefaultFontPath;
    std::string error, written;
    int pieces = 0;
    auto write = [&](std::string_view piece) {
        written.append(piece);
        ++pieces;
        return true;
    };
    ASSERT_TRUE(KivWriteHtml(page.layout, render, error, write)) << error;
    EXPECT_EQ(written, page.html);
    EXPECT_GT(pieces, 2);
    int calls = 0;
    EXPECT_FALSE(KivWriteHtml(page.layout, render, error, [&](std::string_view) { return ++calls > 1; }));
    EXPECT_EQ(error, "the page could not be written");
}

}  // namespace
