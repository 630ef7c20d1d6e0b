// The checker: every problem of a text, at its place, with its code.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "check/checker.h"
#include "fuzz/check_target.h"
#include "model/dialog_node.h"
#include "reader/resource_parser.h"
#include "support/temp_dir.h"

namespace {

// "LINE:COLUMN-LINE:COLUMN severity code: message" per problem.
std::vector<std::string> Lines(const KivDBCheckReport& report) {
    std::vector<std::string> out;
    for (const KivDBProblem& p : report.problems)
        out.push_back(std::to_string(p.span.begin.line) + ":" + std::to_string(p.span.begin.column) + "-" +
                      std::to_string(p.span.end.line) + ":" + std::to_string(p.span.end.column) + " " +
                      KivDBSeverityName(p.severity) + " " + p.code + ": " + p.message);
    return out;
}

// The problems of a text; `give` hands the checker a copy of the text to take.
std::vector<std::string> Problems(const std::string& text, KivDBCheckOptions options = {}, bool give = false) {
    options.file = "T.KivDlg";
    std::string given = text;
    KivDBCheckReport report =
        give ? KivDBCheckText(std::move(given), options) : KivDBCheckText(text.data(), text.size(), options);
    if (give) {
        EXPECT_TRUE(given.empty());
    }
    return Lines(report);
}

struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> problems;
};

const std::string kDialog = "KivDlgDialog D {\n}\n";

class CheckerCases : public ::testing::TestWithParam<Case> {};

TEST_P(CheckerCases, ReportsEveryProblemAtItsPlace) {
    EXPECT_EQ(Problems(GetParam().text), GetParam().problems) << GetParam().what;
    // Keeping no map, or taking the text, changes nothing of the problems.
    KivDBCheckOptions lean;
    lean.keep_map = false;
    EXPECT_EQ(Problems(GetParam().text, lean, true), GetParam().problems) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Checker, CheckerCases,
    ::testing::Values(
        Case{"a clean text", kDialog + "KivDlgLabel L { FATHER = D; STYLE = KivDlgLabLeft; }\n", {}},
        Case{"misspelled and unknown style names, unknown justification",
             kDialog + "KivDlgLabel L {\n  FATHER = D;\n  STYLE = KivDlgLabLeft|KivDlgLabLeftt | KivDlgBogusStyle;\n"
                       "  GRID = { 0, 0, 1, 1, KIVGRID_LEFT | KIVGRID_BOGUS | 0 };\n}\n",
             {"5:25-5:39 error unknown-style: unknown style name KivDlgLabLeftt for KivDlgLabel; did you mean "
              "KivDlgLabLeft?",
              "5:42-5:58 error unknown-style: unknown style name KivDlgBogusStyle for KivDlgLabel",
              "6:39-6:52 error unknown-justification: unknown justification name KIVGRID_BOGUS"}},
        Case{"a style of another kind",
             kDialog + "KivDlgLabel L { FATHER = D; STYLE = KivDlgWndModal; }\n",
             {"3:37-3:51 error unknown-style: KivDlgWndModal is not a style of KivDlgLabel: it sets nothing"}},
        Case{"FATHER naming no block, and the blocks after an error still read",
             kDialog + "KivDlgLabel L { FATHER = Identiy; WIDTH = 1 }\nKivDlgLabel Identity { FATHER = D; }\n"
                       "KivDlgLabel M { FATHER = Nobody; }\n",
             {"3:26-3:33 error unknown-father: FATHER names no block: Identiy is not a block of this text; did you "
              "mean Identity?",
              "3:44-3:44 error semicolon-expected: semi-column expected",
              "5:26-5:32 error unknown-father: FATHER names no block: Nobody is not a block of this text"}},
        Case{"a loop and a second root",
             kDialog + "KivDlgFrame A { FATHER = B; }\nKivDlgFrame B { FATHER = A; }\nKivDlgDialog E { }\n",
             {"3:26-3:27 error father-loop: A is its own ancestor",
              "5:14-5:15 error outside-tree: E has no FATHER: it is a second root, and only the first, D, is read "
              "as the dialog"}},
        Case{"a name given twice, with the first place in 1-based lines",
             kDialog + "\nKivDlgLabel B1 { FATHER = D; }\nKivDlgLabel B1 { FATHER = D; }\n",
             {"5:13-5:15 error duplicate-name: B1 already defined at line 4"}},
        Case{"children the kind rules forbid",
             kDialog + "KivDlgLabel L { FATHER = D; }\nKivDlgPushButton P { FATHER = L; }\n"
                       "KivDlgPushItem I { FATHER = D; }\n",
             {"4:31-4:32 error forbidden-child: a KivDlgLabel cannot hold a KivDlgPushButton (P in L)",
              "5:29-5:30 error forbidden-child: a KivDlgDialog cannot hold a KivDlgPushItem (I in D)"}},
        Case{"a splitter holds two children in its layout; a menu is no layout child",
             kDialog + "KivDlgSplitter S { FATHER = D; }\nKivDlgPushButton A { FATHER = S; }\n"
                       "KivDlgContextualMenu M { FATHER = S; }\nKivDlgPushButton B { FATHER = S; }\n"
                       "KivDlgPushButton C { FATHER = S; }\n",
             {"7:31-7:32 error forbidden-child: a KivDlgSplitter cannot hold a KivDlgPushButton (C in S)"}},
        Case{"a text cut short inside a block after a list",
             kDialog + "KivDlgFrame F {\n  FATHER = D;\n  ROWRES = { 0, 2 };\n  WIDTH = 5",
             {"6:12-6:12 error unexpected-end: unexpected end of the text inside block F"}},
        Case{"a NUL byte inside a block and one between blocks",
             kDialog + "KivDlgLabel L { FATHER = D;" + std::string(1, '\0') + " }\n",
             {"3:28-3:29 error nul-byte: NUL byte ends the text inside block L"}},
        Case{"a NUL byte between blocks", kDialog + std::string(1, '\0') + "KivDlgLabel L { FATHER = D; }\n",
             {"3:1-3:2 error nul-byte: NUL byte ends the text: nothing after it is read"}},
        Case{"unknown keywords and keywords of other kinds",
             kDialog + "KivDlgLabel L { FATHER = D; WIDHT = 1; }\nKivDlgLabel M { FATHER = D; MIN = 1; }\n"
                       "KivDlgContainer C { FATHER = D; ROWRES = { 0 }; }\nKivDlgLabel N { FATHER = D; DECPOINT = ; }\n",
             {"3:29-3:34 error unknown-keyword: correct keyword expected: WIDHT is not a statement; did you mean "
              "WIDTH?",
              "4:29-4:32 error keyword-not-for-kind: correct keyword expected: MIN is not a statement of KivDlgLabel",
              "5:33-5:39 error keyword-not-for-kind: correct keyword expected: ROWRES is not a statement of "
              "KivDlgContainer",
              "6:29-6:37 warning ignored-statement: DECPOINT has no effect on KivDlgLabel: its value is not read"}},
        Case{"a missing closing brace before the next block",
             "KivDlgDialog D {\n  WIDTH = 1;\nKivDlgLabel L { FATHER = D; STYLE = KivDlgBogus; }\n",
             {"2:13-2:13 error closing-brace-expected: closing brace expected",
              "3:37-3:48 error unknown-style: unknown style name KivDlgBogus for KivDlgLabel"}},
        Case{"grid values outside 16 bits",
             kDialog + "KivDlgLabel L { FATHER = D; GRID = { 40000, 70000, 1, 1, KIVGRID_LEFT }; }\n",
             {"3:36-3:72 warning grid-range: grid row 40000 is outside -32768..32767: it reads as -25536",
              "3:36-3:72 warning grid-range: grid column 70000 is outside -32768..32767: it reads as 4464"}},
        Case{"head errors", "{\nKivDlgWidget W { }\nKivDlgLabel { }\nKivDlgLabel L ;\n",
             {"1:1-1:2 error unknown-type: \"{\" not a valid Dialog type",
              "2:1-2:13 error unknown-type: KivDlgWidget not a valid Dialog type",
              "3:13-3:14 error name-expected: Dialog object name expected",
              "4:15-4:16 error open-brace-expected: open brace expected"}},
        Case{"a byte that is no character", "\xFF { }\n",
             {"1:1-1:2 error unknown-type: \\xFF not a valid Dialog type"}},
        Case{"a byte order mark at the start is accepted", "\xEF\xBB\xBF" + kDialog, {}},
        Case{"no block at all", "// nothing\n", {"1:1-1:1 error no-block: no dialog block in the text"}}));

TEST(Checker, RootNamedUnlikeItsFile) {
    KivDBCheckOptions options;
    options.name = "Settings";
    EXPECT_EQ(Problems(kDialog, options),
              std::vector<std::string>{"1:14-1:15 warning root-name: the root block is named D but the description is "
                                       "Settings: its catalogs are looked up as Settings"});
}

TEST(Checker, FixItsReplaceTheNameOrInsertTheSemicolon) {
    const std::string text = kDialog + "KivDlgLabel L { FATHER = D; STYLE = KivDlgLabLeftt; WIDTH = 1 }\n";
    KivDBCheckReport report = KivDBCheckText(text.data(), text.size(), {});
    ASSERT_EQ(report.problems.size(), 2u);
    ASSERT_TRUE(report.problems[0].fixit);
    EXPECT_EQ(report.problems[0].fixit->replacement, "KivDlgLabLeft");
    EXPECT_EQ(report.problems[0].fixit->span.begin.column, 37);
    EXPECT_EQ(report.problems[0].fixit->span.end.column, 51);
    ASSERT_TRUE(report.problems[1].fixit);
    EXPECT_EQ(report.problems[1].fixit->replacement, ";");
    EXPECT_EQ(report.problems[1].fixit->span.begin.column, report.problems[1].fixit->span.end.column);
    EXPECT_EQ(report.errors, 2);
    EXPECT_EQ(report.warnings, 0);
}

// A report filled again holds what a fresh report of the new text would:
// nothing is left over from the text before.
TEST(Checker, AReportFilledAgainHoldsTheNewTextAlone) {
    const std::string faulty = kDialog + "KivDlgLabel L { FATHER = D; STYLE = KivDlgLabLeftt; WIDTH = 1 }\n";
    const std::string sound = "// one\n" + kDialog + "KivDlgLabel Other { FATHER = D; }\n";
    KivDBCheckReport report;
    for (const std::string* text : {&faulty, &sound, &faulty}) {
        KivDBCheckText(text->data(), text->size(), {}, report);
        KivDBCheckReport fresh = KivDBCheckText(text->data(), text->size(), {});
        EXPECT_EQ(Lines(report), Lines(fresh));
        EXPECT_EQ(report.errors, fresh.errors);
        EXPECT_EQ(report.warnings, fresh.warnings);
        ASSERT_EQ(report.map.Blocks().size(), fresh.map.Blocks().size());
        EXPECT_EQ(report.map.Comments().size(), fresh.map.Comments().size());
        EXPECT_EQ(report.map.LineCount(), fresh.map.LineCount());
        for (std::size_t i = 0; i < fresh.map.Blocks().size(); ++i) {
            EXPECT_EQ(report.map.Blocks()[i].name, fresh.map.Blocks()[i].name);
            EXPECT_EQ(report.map.Blocks()[i].statements.size(), fresh.map.Blocks()[i].statements.size());
        }
    }
}

TEST(Checker, DuplicateNamesGiveBothPlaces) {
    const std::string text = kDialog + "KivDlgLabel B1 { FATHER = D; }\nKivDlgLabel B1 { FATHER = D; }\n";
    KivDBCheckReport report = KivDBCheckText(text.data(), text.size(), {});
    ASSERT_EQ(report.problems.size(), 1u);
    ASSERT_EQ(report.problems[0].related.size(), 1u);
    EXPECT_EQ(report.problems[0].related[0].span.begin.line, 3);
    EXPECT_EQ(report.problems[0].related[0].span.begin.column, 13);
}

TEST(Checker, CatalogTextsThatAreMissingOrEmpty) {
    TempDir dir;
    dir.Write("D.KivMsg", "Title = \"Dialog\";\nF.Title = \"\";\nF.L.ColumnTitle1 = \"One\";\n");
    KivDBCheckOptions options;
    options.name = "D";
    options.catalogs = true;
    options.catalog_path = dir.Path();
    const std::string text = kDialog + "KivDlgFrame F { FATHER = D; }\nKivDlgPushButton B { FATHER = F; }\n" +
                             "KivDlgMultiList L { FATHER = F; CC = 2; }\n";
    const std::string file = dir.Path() + "/D.KivMsg";
    EXPECT_EQ(Problems(text, options),
              (std::vector<std::string>{"3:13-3:14 warning missing-text: \"F.Title\" is empty in " + file,
                                        "4:18-4:19 warning missing-text: no \"F.B.Title\" in " + file,
                                        "5:17-5:18 warning missing-text: no \"F.L.ColumnTitle2\" in " + file}));
    options.catalog_path = dir.Path() + "/none";
    EXPECT_EQ(Problems(text, options),
              std::vector<std::string>{"1:14-1:15 warning catalog-missing: no message catalog D.KivMsg in " +
                                       options.catalog_path + ": the dialog shows no texts"});
}

// Each code has its row, found by the code itself.
TEST(Checker, EveryCodeHasItsRow) {
    const std::vector<KivDBProblemCode>& rows = KivDBProblemCodes();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(KivDBCode::WindowSize) + 1);  // the last code
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(rows[i].id), i) << rows[i].code;
        EXPECT_EQ(&KivDBCodeRow(rows[i].id), &rows[i]) << rows[i].code;
    }
    EXPECT_EQ(KivDBCodeRow(KivDBCode::TranslationFit).code, std::string("translation-fit"));
}

TEST(Checker, EveryCodeIsListedOnce) {
    std::vector<std::string> seen;
    for (const KivDBProblemCode& c : KivDBProblemCodes()) {
        EXPECT_EQ(std::count(seen.begin(), seen.end(), c.code), 0) << c.code;
        seen.push_back(c.code);
    }
}

}  // namespace

namespace {

std::string ReadExample(const std::string& name) {
    std::ifstream in(std::string(KIVDB_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whatever the reader refuses, the checker reports as an error, and it
// reads every cut of a text without harm.
TEST(Checker, EveryCutOfAnExampleTheReaderRefusesHasAnError) {
    const std::string text = ReadExample("Settings.KivDlg");
    ASSERT_GT(text.size(), 1000u);
    KivDBCheckOptions options;
    options.name = "Settings";
    EXPECT_EQ(KivDBCheckText(text.data(), text.size(), options).problems.size(), 0u);
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        KivDBResourceParser parser;
        parser.SetMode(KivDBResourceParser::KivDBParserStructureOnly);
        const int loaded = parser.LoadDialogText(text.data(), cut, "Settings", nullptr);
        if (KivDBDialog* root = parser.GetDBDialog()) root->Release();
        const KivDBCheckReport report = KivDBCheckText(text.data(), cut, options);
        if (!loaded) {
            ASSERT_GT(report.errors, 0) << "cut at " << cut;
        }
    }
}

}  // namespace

namespace {

// The fuzz harness of the checker on the reader's corpora: the examples,
// the test fixtures and every input a reader fuzzer found crashing.
TEST(Checker, ReaderCorporaAgreeWithTheReader) {
    int inputs = 0;
    for (const char* folder : {"reader", "roundtrip"}) {
        std::error_code error;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(KIVDB_SOURCE_DIR) + "/fuzz/corpus/" + folder, error)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            SCOPED_TRACE(entry.path().string());
            kivfuzz::FuzzCheck(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++inputs;
        }
    }
    EXPECT_GT(inputs, 0);
}

}  // namespace
