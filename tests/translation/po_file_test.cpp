#include "translation/po_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace kivdb_translation {
namespace {

std::string Saved(const std::string& text, const char* name) {
    const std::string path = testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Texts a catalog may hold, each as a unit of its own.
TranslationFile Tricky() {
    TranslationFile file{"Form", "fr", {}};
    const std::pair<const char*, const char*> texts[] = {
        {"&Save", "&Enregistrer"}, {"say \"hi\"", "dis « salut »"}, {"C:\\dir\\n", "C:\\rep"},
        {"two\nlines\n", "deux\nlignes\n"}, {"Ctrl+Q", "Ctrl+Q"}, {"%s of %d", ""}, {"\t tab ", " "},
    };
    int n = 0;
    for (auto [source, translation] : texts) {
        TranslationUnit unit;
        unit.key = "K" + std::to_string(++n) + ".Title";
        unit.source = source;
        unit.translation = translation;
        unit.fuzzy = n % 3 == 0 && !unit.translation.empty();  // gettext's fuzzy marks a translation
        if (n == 3) unit.previous_source = "C:\\old";
        unit.note = "KivDlgPushButton K: Title";
        unit.file = "dir/Form.KivDlg";
        unit.file_line = n;
        file.units.push_back(unit);
    }
    return file;
}

TEST(PoFile, ReadsBackWhatItWrites) {
    const TranslationFile written = Tricky();
    std::string text, error;
    ASSERT_TRUE(WritePo(written, text, error)) << error;
    TranslationFile read;
    std::vector<TranslationProblem> problems;
    ASSERT_TRUE(ReadPo(Saved(text, "tricky.po"), read, problems)) << (problems.empty() ? "" : problems[0].words);
    EXPECT_EQ(read.language, "fr");
    ASSERT_EQ(read.units.size(), written.units.size());
    for (std::size_t i = 0; i < read.units.size(); ++i) {
        const TranslationUnit &a = written.units[i], &b = read.units[i];
        EXPECT_EQ(b.key, a.key);
        EXPECT_EQ(b.source, a.source) << a.key;
        EXPECT_EQ(b.translation, a.translation) << a.key;
        EXPECT_EQ(b.fuzzy, a.fuzzy) << a.key;
        EXPECT_EQ(b.previous_source, a.previous_source) << a.key;
    }
    // Each unit's line is that of its msgctxt.
    std::vector<std::string> lines{""};
    for (char c : text) {
        if (c == '\n') lines.emplace_back();
        else lines.back().push_back(c);
    }
    for (const TranslationUnit& unit : read.units)
        EXPECT_EQ(lines.at(static_cast<std::size_t>(unit.line - 1)), "msgctxt \"" + unit.key + "\"");
}

struct Broken {
    const char* name;
    const char* text;
    int line;
    const char* words;
};

const Broken kBroken[] = {
    // gettext's reader, like msgfmt, counts the line after the string.
    {"an unclosed string", "msgctxt \"T\"\nmsgid \"a\nmsgstr \"b\"\n", 3, "end-of-line within string"},
    {"no context", "msgid \"\"\nmsgstr \"Language: fr\\n\"\n\nmsgid \"a\"\nmsgstr \"b\"\n", 4,
     "a message without a context: the catalog key is its msgctxt"},
    {"plural forms", "msgctxt \"T\"\nmsgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"b\"\n", 1,
     "\"T\" has plural forms, which catalogs do not hold"},
    {"another charset",
     "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\nmsgctxt \"T\"\nmsgid \"a\"\nmsgstr \"b\"\n",
     1, "the file's charset is not UTF-8"},
};

TEST(PoFile, ReportsWhatNoCatalogCanHoldAtItsLine) {
    for (const Broken& row : kBroken) {
        TranslationFile read;
        std::vector<TranslationProblem> problems;
        EXPECT_FALSE(ReadPo(Saved(row.text, "broken.po"), read, problems)) << row.name;
        ASSERT_FALSE(problems.empty()) << row.name;
        EXPECT_EQ(problems[0].line, row.line) << row.name;
        EXPECT_EQ(problems[0].words, row.words) << row.name;
    }
}

TEST(PoFile, ManyErrorsEndTheReadWithoutEndingTheProgram) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "msgid \"a\nmsgstr\n";
    TranslationFile read;
    std::vector<TranslationProblem> problems;
    EXPECT_FALSE(ReadPo(Saved(text, "many.po"), read, problems));
    EXPECT_FALSE(problems.empty());
}

}  // namespace
}  // namespace kivdb_translation
