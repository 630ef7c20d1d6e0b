// Loading from a text in memory, and the places of blocks and statements.
#include <string>
#include <vector>

#include "reader/source_map.h"
#include "reader_support.h"
#include "support/tree_equal.h"

namespace {

const std::string kText =
    "// dialog\n"
    "KivDlgDialog D {\n"
    "  WIDTH = 10;\n"
    "}\n"
    "KivDlgPushButton B {\n"
    "\tFATHER = D; STYLE = KivDlgPusRepetitive |  KivDlgShow ;\n"
    "}\n"
    "KivDlgLabel Lost { FATHER = Nobody; }\n";

// Loads the text, structure only, with `map` receiving its places.
void MapInto(KivDBSourceMap& map, Loaded& loaded, const std::string& text) {
    KivDBResourceParser parser;
    parser.SetMode(KivDBResourceParser::KivDBParserStructureOnly);
    parser.SetSourceMap(&map);
    loaded.From(parser, parser.LoadDialogText(text.data(), text.size(), "T", nullptr));
}

struct Mapped {
    KivDBSourceMap map;
    Loaded loaded;
    explicit Mapped(const std::string& text) { MapInto(map, loaded, text); }
};

// line:column-line:column of a span.
std::string Where(const KivDBTextSpan& span) {
    return std::to_string(span.begin.line) + ":" + std::to_string(span.begin.column) + "-" +
           std::to_string(span.end.line) + ":" + std::to_string(span.end.column);
}

TEST(TextLoad, GivesTheTreeOfTheSameFile) {
    Loaded from_file;
    LoadText(from_file, kText);
    KivDBResourceParser parser;
    parser.SetMode(KivDBResourceParser::KivDBParserStructureOnly);
    Loaded from_text;
    from_text.From(parser, parser.LoadDialogText(kText.data(), kText.size(), "T", nullptr));
    ASSERT_TRUE(from_text.ok) << from_text.error;
    EXPECT_EQ(kivtest::TreeDifference(from_file.root, from_text.root), "");
}

TEST(TextLoad, NulByteEndsTheTextAndByteOrderMarkIsPassedOver) {
    const std::string text = "\xEF\xBB\xBFKivDlgDialog D { }" + std::string(1, '\0') + "garbage {";
    KivDBResourceParser parser;
    Loaded loaded;
    loaded.From(parser, parser.LoadDialogText(text.data(), text.size(), "D", nullptr));
    ASSERT_TRUE(loaded.ok) << loaded.error;
    EXPECT_EQ(std::string(loaded.root->GetName().CastToCharPtr()), "D");
}

TEST(SourceMap, PlacesOfBlocksNamesAndStatements) {
    Mapped m(kText);
    ASSERT_TRUE(m.loaded.ok);
    ASSERT_EQ(m.map.Blocks().size(), 3u);
    const KivDBBlockSpan& d = m.map.Blocks()[0];
    EXPECT_EQ(d.class_name, "KivDlgDialog");
    EXPECT_EQ(Where(d.block), "2:1-4:2");
    EXPECT_EQ(Where(d.name_span), "2:14-2:15");
    EXPECT_TRUE(d.complete);
    EXPECT_EQ(d.node, m.loaded.root);

    const KivDBBlockSpan* b = m.map.BlockNamed("B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->father, "D");
    ASSERT_EQ(b->statements.size(), 2u);
    EXPECT_EQ(b->statements[0].keyword, "FATHER");
    EXPECT_EQ(Where(b->statements[0].keyword_span), "6:2-6:8");  // a tab is one column
    EXPECT_EQ(Where(b->statements[0].value), "6:11-6:12");
    const KivDBStatementSpan* style = b->Statement("STYLE");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(Where(style->value), "6:22-6:55");
    EXPECT_EQ(Where(style->whole), "6:14-6:57");
    EXPECT_EQ(m.map.BlockOf(b->node), b);

    ASSERT_EQ(m.map.Comments().size(), 1u);
    EXPECT_EQ(Where(m.map.Comments()[0]), "1:1-1:10");
}

TEST(SourceMap, CopiesFindTheirOwnBlocks) {
    KivDBSourceMap copy;
    {
        Mapped m(kText);
        copy = m.map;
    }
    ASSERT_NE(copy.BlockNamed("Lost"), nullptr);
    EXPECT_EQ(copy.BlockNamed("Lost")->name, "Lost");
    EXPECT_EQ(copy.BlockNamed("Nothing"), nullptr);
    const KivDBBlockSpan* b = copy.BlockNamed("B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->father, "D");
    ASSERT_EQ(b->statements.size(), 2u);
    EXPECT_EQ(b->statements[1].keyword, "STYLE");
    EXPECT_EQ(Where(b->statements[1].value), "6:22-6:55");
}

// Every FATHER value read takes room among the map's names, though only the
// last one names the father.
TEST(SourceMap, TheLastFatherStatementNamesTheFather) {
    Mapped m("KivDlgDialog D {\n}\nKivDlgDialog Elsewhere {\n}\n"
             "KivDlgPushButton B { FATHER = D; FATHER = Elsewhere; FATHER = ; }\n");
    KivDBSourceMap copy = m.map;
    for (const KivDBSourceMap* map : {&m.map, &copy}) {
        const KivDBBlockSpan* b = map->BlockNamed("B");
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->father, "");
        ASSERT_EQ(b->statements.size(), 3u);
        EXPECT_EQ(b->statements[1].keyword, "FATHER");
        EXPECT_EQ(map->BlockNamed("Elsewhere")->name, "Elsewhere");
    }
}

constexpr int kMany = 9000;

// A block of more statements than the map stores in one run, and 20 blocks
// after it, the nth with n + 1 statements.
std::string ManyStatementsText() {
    std::string text = "KivDlgDialog D{";
    for (int i = 0; i < kMany; ++i) text += "WIDTH=" + std::to_string(i % 10) + ";";
    text += "}\n";
    for (int n = 0; n < 20; ++n) {
        text += "KivDlgLabel L" + std::to_string(n) + "{FATHER=D;";
        for (int i = 0; i < n; ++i) text += "HEIGHT=1;";
        text += "}\n";
    }
    return text;
}

// Each block keeps its own statements, in the map and in its copy.
TEST(SourceMap, ManyStatementsStayWithTheirBlocks) {
    const std::string text = ManyStatementsText();
    auto expect_all = [&](const KivDBSourceMap& map) {
        ASSERT_EQ(map.Blocks().size(), 21u);
        ASSERT_EQ(map.Blocks()[0].statements.size(), static_cast<std::size_t>(kMany));
        for (int i : {0, kMany / 2, kMany - 1})
            EXPECT_EQ(Where(map.Blocks()[0].statements[static_cast<std::size_t>(i)].value),
                      "1:" + std::to_string(16 + i * 8 + 6) + "-1:" + std::to_string(16 + i * 8 + 7));
        for (int n = 0; n < 20; ++n) {
            const KivDBBlockSpan* b = map.BlockNamed("L" + std::to_string(n));
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->father, "D");
            ASSERT_EQ(b->statements.size(), static_cast<std::size_t>(n) + 1);
            EXPECT_EQ(b->statements.back().keyword, n ? "HEIGHT" : "FATHER");
            EXPECT_EQ(b->statements.front().whole.begin.line, n + 2);
        }
    };
    KivDBSourceMap copy;
    {
        Mapped m(text);
        ASSERT_TRUE(m.loaded.ok) << m.loaded.error;
        expect_all(m.map);
        copy = m.map;
    }
    expect_all(copy);
}

// A map loaded again writes into the storage of the load before: whatever
// the texts before it, it holds the new text's blocks alone, as a fresh map
// of that text does.
TEST(SourceMap, LoadedAgainHoldsTheNewTextAlone) {
    const std::string large = ManyStatementsText();
    KivDBSourceMap map;
    for (const std::string* text : {&kText, &large, &kText, &large}) {
        Loaded loaded;
        MapInto(map, loaded, *text);
        ASSERT_TRUE(loaded.ok) << loaded.error;
        Mapped fresh(*text);
        ASSERT_EQ(map.Blocks().size(), fresh.map.Blocks().size());
        EXPECT_EQ(map.LineCount(), fresh.map.LineCount());
        for (std::size_t i = 0; i < map.Blocks().size(); ++i) {
            const KivDBBlockSpan& again = map.Blocks()[i];
            const KivDBBlockSpan& once = fresh.map.Blocks()[i];
            EXPECT_EQ(again.class_name, once.class_name);
            EXPECT_EQ(again.name, once.name);
            EXPECT_EQ(again.father, once.father);
            EXPECT_EQ(Where(again.block), Where(once.block));
            EXPECT_EQ(map.BlockNamed(once.name), &again);
            ASSERT_EQ(again.statements.size(), once.statements.size());
            for (std::size_t k = 0; k < again.statements.size(); ++k) {
                EXPECT_EQ(again.statements[k].keyword, once.statements[k].keyword);
                EXPECT_EQ(Where(again.statements[k].whole), Where(once.statements[k].whole));
            }
        }
    }
}

TEST(SourceMap, FindsTheNodeAndStatementAtAPlace) {
    Mapped m(kText);
    const KivDBDialog* button = m.map.BlockNamed("B")->node;
    EXPECT_EQ(m.map.NodeAt(6, 1), button);
    EXPECT_EQ(m.map.NodeAt(7, 1), button);  // its closing brace
    EXPECT_EQ(m.map.NodeAt(1, 3), nullptr);  // the comment before every block
    ASSERT_NE(m.map.StatementAt(6, 25), nullptr);
    EXPECT_EQ(m.map.StatementAt(6, 25)->keyword, "STYLE");
    EXPECT_EQ(m.map.StatementAt(6, 13), nullptr);  // the blank between two statements
    KivDBTextPlace place = m.map.PlaceOf(m.map.OffsetOf(6, 14));
    EXPECT_EQ(place.line, 6);
    EXPECT_EQ(place.column, 14);
}

TEST(SourceMap, BlocksOutsideTheTreeAndFailedLoadsKeepPlacesWithoutNodes) {
    Mapped m(kText);
    const KivDBBlockSpan* lost = m.map.BlockNamed("Lost");
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->node, nullptr);
    EXPECT_EQ(lost->block.begin.line, 8);

    Mapped failed("KivDlgDialog D {\n  WIDTH = 1\n}\n");
    ASSERT_FALSE(failed.loaded.ok);
    ASSERT_EQ(failed.map.Blocks().size(), 1u);
    const KivDBBlockSpan& d = failed.map.Blocks()[0];
    EXPECT_EQ(d.node, nullptr);
    EXPECT_FALSE(d.complete);
    ASSERT_EQ(d.statements.size(), 1u);
    EXPECT_EQ(Where(d.statements[0].value), "2:11-2:12");
}

TEST(SourceMap, ColumnsOfTheFirstLineLeaveOutTheByteOrderMark) {
    Mapped m("\xEF\xBB\xBFKivDlgDialog D { }");
    ASSERT_TRUE(m.loaded.ok) << m.loaded.error;
    EXPECT_EQ(Where(m.map.Blocks()[0].class_span), "1:1-1:13");
}

// The reader's block lines name the line the map gives each block, in
// text order: comments and blank lines between blocks, a head over two
// lines, a statement over four lines, a byte order mark, the writer's own shape
// (read by the fast path), a block outside the tree.
TEST(BlockLines, AreTheLinesTheSourceMapGivesTheBlocks) {
    const std::string texts[] = {
        "KivDlgDialog D { }\nKivDlgFrame F { FATHER = D; }\n",
        "\xEF\xBB\xBF// top\n\nKivDlgDialog D\n{\n  WIDTH = 3;\n}\n// between\nKivDlgLabel\n  L { FATHER = D; }\n",
        "KivDlgDialog D {\n  WIDTH\n  =\n  3 // three\n  ;\n}\n\n\nKivDlgPushButton B { FATHER = D; }\n",
        "KivDlgDialog D\n{\n  WIDTH = 400;\n  HEIGHT = 300;\n}\nKivDlgFrame F1\n{\n  FATHER = D;\n}\n"
        "KivDlgLabel Lost\n{\n  FATHER = Nowhere;\n}\nKivDlgLabel L\n{\n  FATHER = F1;\n}\n",
    };
    for (const std::string& text : texts) {
        KivDBSourceMap map;
        KivDBResourceParser mapped;
        mapped.SetMode(KivDBResourceParser::KivDBParserStructureOnly);
        mapped.SetSourceMap(&map);
        ASSERT_TRUE(mapped.LoadDialogText(text.data(), text.size(), "D", nullptr)) << text;
        std::vector<int> want;
        for (const KivDBBlockSpan& block : map.Blocks()) want.push_back(block.block.begin.line);

        std::vector<KivDBBlockLine> lines;
        KivDBResourceParser reader;
        reader.SetMode(KivDBResourceParser::KivDBParserStructureOnly);
        reader.SetBlockLines(&lines);
        ASSERT_TRUE(reader.LoadDialogText(text.data(), text.size(), "D", nullptr)) << text;
        KivDBDialog* root = reader.GetDBDialog();
        std::vector<int> got;
        for (const KivDBBlockLine& line : lines) got.push_back(line.line);
        EXPECT_EQ(got, want) << text;
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front().node, root);
        root->Release();
        mapped.GetDBDialog()->Release();
    }
}

}  // namespace
