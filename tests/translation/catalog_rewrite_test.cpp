#include "translation/catalog_rewrite.h"

#include <gtest/gtest.h>

namespace kivdb_translation {
namespace {

struct Row {
    const char* name;
    std::string catalog;
    std::vector<CatalogChange> changes;
    std::string written;
};

const Row kRows[] = {
    {"value replaced, the rest of its line kept", "A = \"a\";\n  B  =  \"b\" ;  \n",
     {{"B", "bee", false, "b", 1}}, "A = \"a\";\n  B  =  \"bee\" ;  \n"},
    {"a line the catalogs skip is no entry", "B = \"b\"; // x\n", {{"B", "bee", false, "b", 1}},
     "B = \"b\"; // x\nB = \"bee\";\n"},
    {"the last entry of a key is the one read", "A = \"1\";\nA = \"2\";\n", {{"A", "3", false, "", 1}},
     "A = \"1\";\nA = \"3\";\n"},
    {"a value over two lines becomes one", "T = \"one\r\ntwo\";\r\nU = \"u\";\r\n", {{"T", "un\ndeux", false, "", 1}},
     "T = \"un\\ndeux\";\r\nU = \"u\";\r\n"},
    {"quotes and backslashes go as they are", "T = \"\";\n", {{"T", "say \"hi\" C:\\x", false, "", 1}},
     "T = \"say \"hi\" C:\\x\";\n"},
    {"to review: a marker above, in the file's line ends", "// c\r\nT = \"t\";\r\n", {{"T", "u", true, "", 1}},
     "// c\r\n// fuzzy: marked in a translator's file\r\nT = \"u\";\r\n"},
    {"already to review: the marker stays", "// fuzzy: from Old.T\nT = \"t\";\n", {{"T", "u", true, "", 1}},
     "// fuzzy: from Old.T\nT = \"u\";\n"},
    {"reviewed: the marker goes", "X = \"x\";\n// fuzzy: from Old.T\nT = \"t\";\n", {{"T", "t", false, "", 1}},
     "X = \"x\";\nT = \"t\";\n"},
    {"reviewed: markers one above another all go", "// fuzzy: a\r\n// fuzzy: b\r\nT = \"t\";\r\n",
     {{"T", "t", false, "", 1}}, "T = \"t\";\r\n"},
    {"a line of the value before is no marker", "A = \"a\n// fuzzy: x\";\nT = \"t\";\n", {{"T", "u", false, "", 1}},
     "A = \"a\n// fuzzy: x\";\nT = \"u\";\n"},
    {"reviewed: the source note follows the source", "  // source: Old\n// fuzzy: x\nT = \"t\";\n",
     {{"T", "t2", false, "New\r\nline", 1}}, "  // source: New\\nline\nT = \"t2\";\n"},
    {"a note that matches stays", "// source: S\nT = \"\";\n", {{"T", "s", false, "S", 1}},
     "// source: S\nT = \"s\";\n"},
    {"a key not there goes at the end", "A = \"a\";", {{"B", "b", true, "", 1}},
     "A = \"a\";\n// fuzzy: marked in a translator's file\nB = \"b\";\n"},
    {"into an empty catalog", "", {{"B", "b", false, "", 1}}, "B = \"b\";\n"},
    {"a commented-out entry is not the one read", "// T = \"old\";\n", {{"T", "new", false, "", 1}},
     "// T = \"old\";\nT = \"new\";\n"},
};

TEST(CatalogRewrite, WritesOnlyWhatChanges) {
    for (const Row& row : kRows) {
        std::string written;
        std::vector<TranslationProblem> problems;
        EXPECT_TRUE(RewriteCatalog(row.catalog, row.changes, written, problems)) << row.name;
        EXPECT_EQ(written, row.written) << row.name;
        EXPECT_TRUE(problems.empty()) << row.name;
    }
}

TEST(CatalogRewrite, RefusesATextTheCatalogWouldReadOtherwise) {
    std::string written = "untouched";
    std::vector<TranslationProblem> problems;
    EXPECT_FALSE(RewriteCatalog("T = \"t\";\n", {{"T", "a \\n b", false, "", 7}}, written, problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 7);
    EXPECT_EQ(problems[0].words,
              "the text of \"T\" cannot be written to a catalog: a backslash before \"n\" reads as a line break");
}

}  // namespace
}  // namespace kivdb_translation
