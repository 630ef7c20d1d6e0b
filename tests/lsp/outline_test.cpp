// The outline against the checker's own source map, on whole and broken
// texts, and what it holds of a large text.
#include <gtest/gtest.h>
#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "check/checker.h"
#include "lsp/analysis.h"

namespace {

// Compares byte offsets alone; `what` names the span in a failure.
void ExpectSame(kivdb_lsp::Span span, const KivDBTextSpan& mapped, const std::string& what) {
    EXPECT_EQ(span.begin, mapped.begin.offset) << what;
    EXPECT_EQ(span.end, mapped.end.offset) << what;
}

// Small texts that are empty, cut off, circular in their fathers, or repeat a name or a statement,
// followed by the example files, which are read in binary to keep their offsets.
std::vector<std::string> Texts() {
    std::vector<std::string> texts = {
        "",
        "KivDlgDialog D { FATHER = ",
        "KivDlgDialog A { FATHER = B; } KivDlgDialog B { FATHER = A; }",
        "// before\nKivDlgDialog D\n{\n  STYLE = KivDlgWndModal; // after\n  FATHER = X;\n  FATHER = Y;\n}\n// last",
        "KivDlgDialog D\n{\n}\nKivDlgLabel D\n{\n  FATHER = D;\n}\nKivDlgLabel L\n{\n  FATHER = D;\n  GRID = { 1, 2",
        "KivDlgDialog D\n{\n  HEIGHT = 5\nKivDlgLabel L\n{\n  FATHER = D;\n}\n",
    };
    for (const auto& entry : std::filesystem::directory_iterator(KIVDB_LSP_TESTS "/../../examples")) {
        if (entry.path().extension() != ".KivDlg") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        texts.push_back(text.str());
    }
    return texts;
}

TEST(Outline, PlacesWhatTheSourceMapPlaces) {
    for (const std::string& text : Texts()) {
        SCOPED_TRACE(text.substr(0, 60));
        // Both sides get the same text, so block i and statement s of one must match block i and
        // statement s of the other, in order as well as in place.
        const KivDBCheckReport report = KivDBCheckText(text.data(), text.size(), KivDBCheckOptions{});
        const kivdb_lsp::Analysis analysis = kivdb_lsp::Analyze(text, "", "");
        const kivdb_lsp::Outline& outline = analysis.outline;
        const std::vector<KivDBBlockSpan>& blocks = report.map.Blocks();
        // An ASSERT, as the loop below uses the source map's indexes on the outline; the statement
        // count is checked the same way.
        ASSERT_EQ(static_cast<std::size_t>(outline.BlockCount()), blocks.size());
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const KivDBBlockSpan& mapped = blocks[i];
            const kivdb_lsp::Block block = outline.BlockOf(static_cast<int>(i));
            EXPECT_EQ(block.class_name, mapped.class_name);
            EXPECT_EQ(block.name, mapped.name);
            EXPECT_EQ(block.father, mapped.father);
            EXPECT_EQ(block.complete, mapped.complete);
            ExpectSame(block.block, mapped.block, "block");
            ExpectSame(block.class_span, mapped.class_span, "class");
            ExpectSame(block.name_span, mapped.name_span, "name");
            ASSERT_EQ(static_cast<std::size_t>(block.statements), mapped.statements.size());
            for (std::size_t s = 0; s < mapped.statements.size(); ++s) {
                const kivdb_lsp::Statement statement = outline.StatementOf(static_cast<int>(i), static_cast<int>(s));
                EXPECT_EQ(statement.keyword, mapped.statements[s].keyword);
                ExpectSame(statement.keyword_span, mapped.statements[s].keyword_span, "keyword");
                ExpectSame(statement.value, mapped.statements[s].value, "value");
                ExpectSame(statement.whole, mapped.statements[s].whole, "statement");
            }
        }
        for (const KivDBTextSpan& comment : report.map.Comments()) {
            // The end offset is tested too: a position right behind the comment's last character
            // still counts as inside it.
            EXPECT_TRUE(outline.InComment(comment.begin.offset));
            EXPECT_TRUE(outline.InComment(comment.end.offset));
        }
    }
}

// The source map took about six times its text; the outline (what the
// analysis keeps after the checker's pass) at most one and a half times.
TEST(Outline, HoldsLittleMoreThanItsText) {
    std::string text = "KivDlgDialog Big\n{\n  STYLE = KivDlgWndModal;\n}\n";
    // With the dialog this makes 20,001 blocks, and every label is a child of block 0.
    for (int i = 0; i < 20000; ++i) {
        const std::string n = std::to_string(i);
        text += "\nKivDlgLabel Label" + n + "\n{\n  FATHER = Big;\n  STYLE = KivDlgLabLeft;\n  GRID = { " + n +
                ", 0, 1, 1, KIVGRID_LEFT };\n}\n";
    }
    // Bytes in use on the heap as glibc counts them. Large allocations can be mapped on their own
    // and appear only in hblkhd, so both figures are added.
    auto held = [] {
        const struct mallinfo2 info = mallinfo2();
        return info.uordblks + info.hblkhd;
    };
    // Declared outside the measured call, so that what it holds is still allocated at the second
    // reading, while temporaries of the call are already freed. The text was allocated before the
    // first reading and doesn't count.
    kivdb_lsp::Analysis analysis;
    const std::size_t before = held();
    kivdb_lsp::Analyze(text, "Big", "", analysis);
    const std::size_t after = held();
    // Shows that the whole text was analyzed; an outline left empty would pass the memory limit
    // for the wrong reason.
    ASSERT_EQ(analysis.outline.BlockCount(), 20001);
    EXPECT_EQ(analysis.outline.Children(0).size(), 20000u);
    // For a text of 1,000,000 bytes the growth must stay below 1,500,000.
    EXPECT_LT(after - before, text.size() * 3 / 2);
}

}  // namespace
