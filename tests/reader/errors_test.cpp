// Every way a description text is refused, with its exact message and the
// line counter after the load.
#include <string>

#include "reader_support.h"

namespace {
struct ErrorRow {
    const char* name;
    std::string text;
    const char* message;
    int line;
};

void PrintTo(const ErrorRow& row, std::ostream* os) { *os << row.name; }

const std::string kLongWord(256, 'a');

const ErrorRow kRows[] = {
    {"NoObjectName", "KivDlgPushButton { }", "Line 0 : Dialog object name expected", 0},
    {"UnknownType", "KivDlgFoo B1 { }", "Line 0 : KivDlgFoo not a valid Dialog type", 0},
    {"EmptyType", "\n{ }", "Line 1 :  not a valid Dialog type", 1},
    {"NoOpenBrace", "KivDlgPushButton B1\n X }", "Line 1 : open brace expected", 1},
    {"UnknownKeyword", "KivDlgPushButton B1 {\n FOO = 1;\n}", "Line 1 : closing brace expected", 1},
    {"NoEqual", "KivDlgPushButton B1 { WIDTH 5; }", "Line 0 : closing brace expected", 0},
    {"KeyNotForKind", "KivDlgPushButton B1 { STATE = KivDlgCheck; }", "Line 0 : closing brace expected", 0},
    {"CaseOfKey", "KivDlgEditor E { MAXCHARW = 3; }", "Line 0 : closing brace expected", 0},
    {"RowResOnContainer", "KivDlgContainer C { ROWRES = { 1 }; }", "Line 0 : closing brace expected", 0},
    {"NoSemiColumnAtEnd", "KivDlgDialog D {\n WIDTH = 5\n}", "Line 2 : semi-column expected", 2},
    {"DecPointOnSpinner", "KivDlgSpinner S { DECPOINT = 2; }", "Line 0 : closing brace expected", 0},
    {"EmptyForm", "KivDlgSpinner S { FORM = \"\"; }", "Line 0 : closing brace expected", 0},
    {"NegativeWithoutDigit", "KivDlgDialog D { WIDTH = -; }", "Line 0 : closing brace expected", 0},
    {"NoClosingBraceAtEnd", "KivDlgDialog D { WIDTH = 1;", "", 0},
    {"EmptyText", "", "", 0},
    {"OnlyComments", "// x\n/ \n", "", 2},
    {"NoRoot", "KivDlgPushButton B { FATHER = X; }", "", 0},
    // Refused with messages of their own.
    {"QuotedTextNotClosed", "KivDlgSpinner S {\n FORM = \"abc\n", "Line 1 : quoted text not closed before the end of the text", 2},
    {"CodeNotClosed", "KivDlgCustomComponent C {\n CUSTOMCODE = { a { b }\n",
     "Line 1 : code block not closed before the end of the text", 2},
    {"WordTooLong", "KivDlgPushButton " + kLongWord + " { }", "Line 0 : word longer than 255 characters", 0},
    {"KeywordTooLong", "KivDlgPushButton B {\n" + kLongWord + " = 1; }", "Line 1 : word longer than 255 characters", 1},
    {"NumberTooLong", "KivDlgDialog D { WIDTH = " + std::string(300, '1') + "; }",
     "Line 0 : number longer than 255 characters", 0},
    {"RealTooLong", "KivDlgSpinner S { MIN = 1" + std::string(300, '0') + "; }",
     "Line 0 : number longer than 255 characters", 0},
    {"QuotedTextTooLong", "KivDlgSpinner S { FORM = \"" + kLongWord + "\"; }",
     "Line 0 : quoted text longer than 255 characters", 0},
    {"IntTooLarge", "KivDlgDialog D { WIDTH = 2147483648; }", "Line 0 : integer value out of range", 0},
    {"IntTooSmall", "KivDlgDialog D { HEIGHT = -2147483649; }", "Line 0 : integer value out of range", 0},
    {"IntTooLargeInList", "KivDlgFrame F { ROWRES = { 1, 99999999999 }; }", "Line 0 : integer value out of range", 0},
    {"IntTooLargeInGrid", "KivDlgFrame F { GRID = { 0, 0, 1, 99999999999, 0 }; }",
     "Line 0 : integer value out of range", 0},
    {"ColumnCountTooLarge", "KivDlgMultiList L { CC = 40000; }", "Line 0 : integer value out of range", 0},
    {"DuplicateName",
     "KivDlgDialog D { }\nKivDlgPushButton B { FATHER = D; }\nKivDlgPushButton B { FATHER = D; }",
     "Line 2 : B already defined at line 1", 2},
    {"DuplicateRoot", "KivDlgDialog D { }\n\nKivDlgDialog D { }", "Line 2 : D already defined at line 0", 2},
    {"OwnFather", "KivDlgDialog D { }\nKivDlgFrame A {\n FATHER = A; }", "Line 1 : A is its own ancestor", 1},
    {"FatherLoop",
     "KivDlgDialog D { }\nKivDlgFrame B { FATHER = C; }\nKivDlgFrame A { FATHER = B; }\n"
     "KivDlgFrame C { FATHER = A; }\nKivDlgFrame E { FATHER = A; }",
     "Line 1 : B is its own ancestor", 1},
};

class ReaderErrors : public testing::TestWithParam<ErrorRow> {};

TEST_P(ReaderErrors, RefusesWithExactMessageAndLine) {
    const ErrorRow& row = GetParam();
    Loaded loaded;
    LoadText(loaded, row.text);
    EXPECT_EQ(loaded.ok, 0);
    EXPECT_EQ(loaded.root, nullptr);
    EXPECT_EQ(loaded.error, row.message);
    EXPECT_EQ(loaded.line, row.line);
    // The same message as data: the words after the prefix and the line it names.
    std::string prefix = loaded.words_line < 0 ? "" : "Line " + std::to_string(loaded.words_line) + " : ";
    EXPECT_EQ(prefix + loaded.words, row.message);
}

INSTANTIATE_TEST_SUITE_P(Rows, ReaderErrors, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<ErrorRow>& info) { return info.param.name; });

// A statement that fails right before the closing brace keeps its message,
// and the load goes on.
TEST(ReaderErrors, ListMessageStaysAfterASuccessfulLoad) {
    Loaded loaded;
    LoadText(loaded, "KivDlgFrame F {\n ROWRES = { 0, 2 };\n}");
    EXPECT_EQ(loaded.ok, 1);
    EXPECT_EQ(loaded.error, "Line 1 : coma expected");
    EXPECT_EQ(loaded.line, 2);
}

// The line of the data is the one the message names, not the counter's.
TEST(ReaderErrors, WordsNameTheLineOfTheirMessage) {
    Loaded loaded;
    LoadText(loaded, "KivDlgDialog D {\n WIDTH = 5\n}\n\n");
    EXPECT_EQ(loaded.words, "semi-column expected");
    EXPECT_EQ(loaded.words_line, 2);
    KivDBResourceParser parser;
    EXPECT_EQ(parser.LoadDialogResources(KivString("Missing"), "/nonexistent"), 0);
    KivString words;
    EXPECT_EQ(parser.GetErrorWords(words), -1);
    EXPECT_STREQ(words.CastToCharPtr(), "Unable to access to : Missing");
}

TEST(ReaderErrors, WordsOf255CharactersAreRead) {
    Loaded loaded;
    LoadText(loaded, "KivDlgDialog " + std::string(255, 'n') + " { }");
    ASSERT_EQ(loaded.ok, 1);
    EXPECT_EQ(loaded.root->GetName().GetLengthInChar(), 255);
}
}  // namespace
