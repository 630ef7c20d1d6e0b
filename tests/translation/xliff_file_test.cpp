#include "translation/xliff_file.h"

#include <gtest/gtest.h>

namespace kivdb_translation {
namespace {

TEST(XliffFile, ReadsBackWhatItWrites) {
    TranslationFile written{"Form", "fr", {}};
    const std::pair<const char*, const char*> texts[] = {
        {"&Save <now>", "&Enregistrer"}, {"two\nlines\n", "deux\r\nlignes\r"}, {"  blanks  ", " "}, {"none", ""},
    };
    int n = 0;
    for (auto [source, translation] : texts) {
        TranslationUnit unit;
        unit.key = "K" + std::to_string(++n);
        unit.source = source;
        unit.translation = translation;
        unit.fuzzy = n == 2;
        unit.note = "note";
        unit.file = "Form.KivDlg";
        unit.file_line = n;
        written.units.push_back(unit);
    }
    TranslationFile read;
    std::vector<TranslationProblem> problems;
    ASSERT_TRUE(ReadXliff(WriteXliff(written), read, problems)) << problems[0].words;
    EXPECT_EQ(read.language, "fr");
    ASSERT_EQ(read.units.size(), written.units.size());
    for (std::size_t i = 0; i < read.units.size(); ++i) {
        EXPECT_EQ(read.units[i].key, written.units[i].key);
        EXPECT_EQ(read.units[i].source, written.units[i].source);
        EXPECT_EQ(read.units[i].translation, written.units[i].translation);
        EXPECT_EQ(read.units[i].fuzzy, written.units[i].fuzzy) << written.units[i].key;
    }
}

struct Row {
    const char* name;
    const char* text;
    int line;
    const char* words;
};

const Row kRows[] = {
    {"not XML", "<xliff version=\"1.2\">\n<file>\n", 2, "not well-formed XML: Start-end tags mismatch"},
    {"not XLIFF", "<html/>", 1, "not an XLIFF file: no <xliff> element"},
    {"XLIFF 2.0", "<xliff version=\"2.0\"/>", 1, "XLIFF version \"2.0\" is not read: export and import XLIFF 1.2"},
    {"no id", "<xliff version=\"1.2\"><file><body>\n<trans-unit><source>a</source></trans-unit></body></file></xliff>",
     2, "a trans-unit without an id: the catalog key is its id"},
    {"inline markup",
     "<xliff version=\"1.2\"><file><body>\n<trans-unit id=\"T\"><source>a</source>\n<target>b<g id=\"1\">c</g></target>"
     "</trans-unit></body></file></xliff>",
     3, "\"T\" holds <g>: catalogs hold plain texts, without inline markup"},
};

TEST(XliffFile, ReportsBrokenFilesAtTheirLine) {
    for (const Row& row : kRows) {
        TranslationFile read;
        std::vector<TranslationProblem> problems;
        EXPECT_FALSE(ReadXliff(row.text, read, problems)) << row.name;
        ASSERT_EQ(problems.size(), 1u) << row.name;
        EXPECT_EQ(problems[0].line, row.line) << row.name;
        EXPECT_EQ(problems[0].words, row.words) << row.name;
    }
}

TEST(XliffFile, GroupsNestedDeepAreRead) {
    std::string text = "<xliff version=\"1.2\"><file><body>";
    for (int i = 0; i < 200000; ++i) text += "<group>";
    text += "<trans-unit id=\"T\"><source>a</source></trans-unit>";
    for (int i = 0; i < 200000; ++i) text += "</group>";
    text += "<trans-unit id=\"U\"><source>b</source></trans-unit></body></file></xliff>";
    TranslationFile read;
    std::vector<TranslationProblem> problems;
    ASSERT_TRUE(ReadXliff(text, read, problems));
    ASSERT_EQ(read.units.size(), 2u);
    EXPECT_EQ(read.units[0].key, "T");
    EXPECT_EQ(read.units[1].key, "U");
}

TEST(XliffFile, ReviewStatesOfOtherTools) {
    const struct {
        const char* unit;
        bool fuzzy;
    } states[] = {
        {"<trans-unit id=\"T\"><source>a</source><target state=\"needs-review-l10n\">b</target></trans-unit>", true},
        {"<trans-unit id=\"T\" approved=\"no\"><source>a</source><target>b</target></trans-unit>", true},
        {"<trans-unit id=\"T\"><source>a</source><target state=\"final\">b</target></trans-unit>", false},
        {"<trans-unit id=\"T\" approved=\"no\"><source>a</source><target state=\"new\"></target></trans-unit>", false},
    };
    for (const auto& s : states) {
        TranslationFile read;
        std::vector<TranslationProblem> problems;
        const std::string text = std::string("<xliff version=\"1.2\"><file><body>") + s.unit + "</body></file></xliff>";
        ASSERT_TRUE(ReadXliff(text, read, problems)) << s.unit;
        EXPECT_EQ(read.units.at(0).fuzzy, s.fuzzy) << s.unit;
    }
}

}  // namespace
}  // namespace kivdb_translation
