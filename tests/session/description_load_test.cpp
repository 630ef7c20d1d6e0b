// A description that does not load gives its first problem as data: the
// code, the place and the words, never the reader's "Line %d : " prefix.
#include "session/description_load.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One text that must fail to load, with the problem expected for it. The flag is copied into the
// request and decides who places the problem: the checker's rows expect a code, the reader's rows
// an empty one.
struct ProblemRow {
    const char* name;
    std::string text;
    bool placed_by_checker;
    const char* code;
    int line;
    const char* message;
};

// GoogleTest finds this overload through the row's namespace and prints the name instead of the
// raw bytes of the struct.
void PrintTo(const ProblemRow& row, std::ostream* os) { *os << row.name; }

const ProblemRow kRows[] = {
    {"MissingSemicolonByTheChecker", "KivDlgDialog D {\n WIDTH = 5\n}\n", true, "semicolon-expected", 2,
     "semi-column expected"},
    // The reader places it where it stopped: the end of the text.
    {"MissingSemicolonByTheReader", "KivDlgDialog D {\n WIDTH = 5\n}\n", false, "", 4, "semi-column expected"},
    {"UnknownTypeByTheChecker", "\n\nKivDlgFoo B { }", true, "unknown-type", 3, "KivDlgFoo not a valid Dialog type"},
    {"NoBlockByTheChecker", "// nothing\n", true, "no-block", 1, "no dialog block in the text"},
    {"NoBlockByTheReader", "// nothing\n", false, "", 0, "no dialog could be assembled from the text"},
};

class LoadProblems : public testing::TestWithParam<ProblemRow> {};

TEST_P(LoadProblems, GiveCodePlaceAndWords) {
    const ProblemRow& row = GetParam();
    kivdb_session::LoadRequest request;
    request.name = "D";
    request.search_path = std::string();
    request.placed_by_checker = row.placed_by_checker;
    kivdb_session::LoadedDescription loaded = kivdb_session::LoadText(row.text, request);
    EXPECT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.problem.code, row.code);
    EXPECT_EQ(loaded.problem.line, row.line);
    EXPECT_EQ(loaded.problem.message, row.message);
}

// The row names become part of the test names, so they have to be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, LoadProblems, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<ProblemRow>& info) { return info.param.name; });

TEST(LoadText, GivesTheTreeAndItsMap) {
    kivdb_session::LoadRequest request;
    request.name = "D";
    request.search_path = std::string();
    request.with_map = true;
    kivdb_session::LoadedDescription loaded =
        kivdb_session::LoadText("KivDlgDialog D\n{\n}\n\nKivDlgPushButton B\n{\n  FATHER = D;\n}\n", request);
    ASSERT_TRUE(loaded.ok());
    ASSERT_NE(loaded.map, nullptr);
    const KivDBBlockSpan* block = loaded.map->BlockNamed("B");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->block.begin.line, 5);
}

}  // namespace
