// The fast path: which block heads and statements it takes, and that the
// text it takes or leaves reads exactly as the exact road reads it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

#include "fuzz/fast_statements_target.h"
#include "model/kinds.h"
#include "reader/parser_private.h"

namespace {

struct Case {
    const char* kind;       // the block's class name
    const char* statement;  // one line of its body
    bool fast;              // the fast path takes it
};

// A block of that kind holding the statement, below a dialog so that a
// component has a father.
std::string BlockText(const Case& c) {
    return std::string("KivDlgDialog D\n{\n  WIDTH = 100;\n}\n\n") + c.kind + " X\n{\n  FATHER = D;\n" + c.statement +
           "\n  HEIGHT = 7;\n}\n";
}

const Case kCases[] = {
    {"KivDlgLabel", "  WIDTH = 20;", true},
    {"KivDlgLabel", "  WIDTH=-20 ;", true},
    {"KivDlgLabel", "\tWIDTH\t=\t20\t;", true},
    {"KivDlgLabel", "  WIDTH = 123456789;", true},
    {"KivDlgLabel", "  WIDTH = 1234567890;", false},    // may leave the int range
    {"KivDlgLabel", "  WIDTH = 99999999999;", false},   // out of range: a message
    {"KivDlgLabel", "  WIDTH = ;", false},              // no digits read as 0
    {"KivDlgLabel", "  WIDTH = - 5;", false},
    {"KivDlgLabel", "  WIDTH = 20abc;", false},         // a message
    {"KivDlgLabel", "  WIDTH = 20 // note\n;", false},
    {"KivDlgLabel", "  WIDTH\n= 20;", false},
    {"KivDlgLabel", "  WIDTH = 20", false},             // no ";": a message
    {"KivDlgLabel", "  WIDTH = 20;  // trailing", true},
    {"KivDlgLabel", "  STYLE = KivDlgLabLeft;", true},
    {"KivDlgLabel", "  STYLE = KivDlgLabLeft | KivDlgLabRight|Unknown;", true},
    {"KivDlgLabel", "  STYLE = |KivDlgLabLeft;", false},
    {"KivDlgLabel", "  STYLE = KivDlgLabLeft||KivDlgLabRight;", false},
    {"KivDlgLabel", "  GRID = { 0, 1, 1, 1, KIVGRID_LEFT };", true},
    {"KivDlgLabel", "  GRID = {-1,-2,3,4,KIVGRID_LEFT|KIVGRID_RIGHT};", true},
    {"KivDlgLabel", "  GRID = { 0, 1, 1, 1, 0 };", true},
    {"KivDlgLabel", "  GRID = { 0, 1, 1, 1 };", false},
    {"KivDlgLabel", "  GRID = { 0, 1, 1, 1, };", false},
    {"KivDlgLabel", "  GRID = { 0, 1, 1, 1, KIVGRID_LEFT;", false},
    {"KivDlgLabel", "  CUSTOMCODE = {x};", false},     // not a key of labels
    {"KivDlgLabel", "  ROWRES = { 0 };", false},       // passed over silently
    {"KivDlgLabel", "  NOSUCHKEY = 1;", false},
    {"KivDlgLabel", "  AVERYLONGKEYWORDINDEED = 1;", false},
    {"KivDlgLabel", "  WIDTHS = 1;", false},          // a key and more
    {"KivDlgLabel", "  WIDT = 1;", false},            // less than a key
    {"KivDlgLabel", "  WIDTH\t= 20;", true},
    {"KivDlgLabel", "  WIDTH  =  20;", true},
    {"KivDlgEditor", "  MaxCharW = 64;", true},       // a key of eight bytes
    {"KivDlgEditor", "  MaxCharWi = 64;", false},
    {"KivDlgEditor", "  MaxChar = 64;", false},
    {"KivDlgSpinner", "  MIN = 0.000000;", true},
    {"KivDlgSpinner", "  MAX = 1000.000000;", true},
    {"KivDlgSpinner", "  STEP = -0.100000;", true},
    {"KivDlgSpinner", "  MIN = 16777217.5;", true},     // beyond the exact floats: the C library's conversion
    {"KivDlgSpinner", "  MIN = 0.1234567891234;", true},
    {"KivDlgSpinner", "  MIN = 3.4e38;", true},
    {"KivDlgSpinner", "  MIN = -0.0;", true},
    {"KivDlgSpinner", "  MIN = 1.;", true},
    {"KivDlgSpinner", "  MIN = .5;", true},
    {"KivDlgSpinner", "  MIN = 0x10;", true},
    {"KivDlgSpinner", "  MIN = nan;", true},
    {"KivDlgSpinner", "  MIN = 1-2;", true},
    {"KivDlgSpinner", "  FORM = \"%4.0f\";", true},
    {"KivDlgSpinner", "  FORM = \"\";", false},
    {"KivDlgSpinner", "  FORM = \"two\nlines\";", false},
    {"KivDlgSpinner", "  FORM = \"open;", false},
    {"KivDlgSpinner", "  TW = 6;", true},
    {"KivDlgCombo", "  UNIT = Millimeter;", true},
    {"KivDlgCombo", "  PREC = 3;", true},
    {"KivDlgCheckButton", "  STATE = KivDlgCheck;", true},
    {"KivDlgDialog", "  DEFAULTBUTTON = KivDlgWndOK;", true},
    {"KivDlgMultiList", "  CC = 32767;", true},
    {"KivDlgMultiList", "  CC = 32768;", false},        // above the key's limit: a message
    {"KivDlgMultiList", "  COLWTH = { 0, 10 };", false},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.kind << " \"" << c.statement << "\""; }

class CanonicalStatement : public testing::TestWithParam<Case> {};

TEST_P(CanonicalStatement, ReadsAsTheExactRoad) {
    const std::string text = BlockText(GetParam());
    EXPECT_EQ(kivfuzz::StatementPathsDifference(text), "") << text;
}

TEST_P(CanonicalStatement, TakesOnlyTheWritersShape) {
    const Case& c = GetParam();
    const std::string text = std::string(c.kind) + " X\n{\n" + c.statement + "\n}\n";
    KivDBParserState s;
    KivDBTakeText(s, text.data(), text.size());
    KivDBStartText(s, KivString("T"), nullptr);
    ASSERT_EQ(KivDBExpectBlockHead(s), 1);
    EXPECT_EQ(KivDBTakeCanonicalStatement(s), c.fast ? 1 : 0) << c.statement;
    KivDBReleaseNodes(s);
}

INSTANTIATE_TEST_SUITE_P(Statements, CanonicalStatement, testing::ValuesIn(kCases));

struct HeadCase {
    const char* text;
    int taken;  // what the fast path answers
};

const HeadCase kHeads[] = {
    {"KivDlgDialog D\n{\n}\n", 1},
    {"KivDlgDialog D {\n}\n", 1},
    {"KivDlgDialog\tD\t\n\t{}", 1},
    {"KivDlgDialog D{}", 1},
    {"KivDlgDialog D\n\n{\n}\n", 0},
    {"KivDlgDialog D // the dialog\n{\n}\n", 0},
    {"KivDlgDialog\nD\n{\n}\n", 0},
    {"KivDlgDialog D", 0},
    {"KivDlgDialog {\n}\n", 0},
    {"KivDlgNoSuchKind D\n{\n}\n", 0},
    {"KivDlgDialogD\n{\n}\n", 0},
};

TEST(FastPathHead, TakesOnlyTheWritersShape) {
    for (const HeadCase& c : kHeads) {
        KivDBParserState s;
        KivDBTakeText(s, c.text, std::strlen(c.text));
        KivDBStartText(s, KivString("T"), nullptr);
        EXPECT_EQ(KivDBTakeCanonicalHead(s), c.taken) << c.text;
        KivDBReleaseNodes(s);
        EXPECT_EQ(kivfuzz::StatementPathsDifference(c.text), "") << c.text;
    }
}

// A second head of a name taken is told as the exact road tells it.
TEST(FastPathHead, ANameTakenIsToldAfterTheName) {
    const char* text = "KivDlgDialog D\n{\n}\nKivDlgLabel D\n{\n}\n";
    KivDBParserState s;
    KivDBTakeText(s, text, std::strlen(text));
    KivDBStartText(s, KivString("T"), nullptr);
    ASSERT_EQ(KivDBExpectDialogType(s), 1);
    EXPECT_EQ(KivDBTakeCanonicalHead(s), -1);
    EXPECT_EQ(static_cast<std::size_t>(s.pos - s.text.get()), std::strlen("KivDlgDialog D\n{\n}\nKivDlgLabel D"));
    KivDBReleaseNodes(s);
    EXPECT_EQ(kivfuzz::StatementPathsDifference(text), "");
}

// Every class name finds its kind, and a name that differs from one in a
// single byte, anywhere, finds only the kind of that name (if any).
TEST(FastPathHead, ClassNamesFindTheirKindExactly) {
    KivDBParserState s;
    // Null, or a kind of exactly that name.
    auto finds_only_its_own = [&](const std::string& name) {
        const KivKindInfo* found = KivDBKindOfClass(s, name);
        return !found || std::string_view(found->class_name) == name;
    };
    for (int i = 0; i < KindCount(); ++i) {
        const std::string name(AllKinds()[i].class_name);
        const KivKindInfo* found = KivDBKindOfClass(s, name);
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(std::string_view(found->class_name), name);
        for (std::size_t at = 0; at < name.size(); ++at) {
            std::string other = name;
            other[at] = other[at] == 'x' ? 'y' : 'x';
            EXPECT_TRUE(finds_only_its_own(other)) << other;
        }
        EXPECT_TRUE(finds_only_its_own(name + "x")) << name;
        EXPECT_TRUE(finds_only_its_own(name.substr(0, name.size() - 1))) << name;
    }
}

// Whole descriptions in the writer's form, with comments and odd spacing
// among the statements, read alike on both roads.
TEST(CanonicalStatement, WholeDescriptionsReadAlike) {
    const char* texts[] = {
        "KivDlgDialog D\n{\n  STYLE = KivDlgWndModal|KivDlgWndOK;\n  HEIGHT = 600;\n  WIDTH = 800;\n"
        "  DEFAULTBUTTON = KivDlgWndOK;\n  COLRES = { 0, 1 };\n}\n\nKivDlgFrame F\n{\n  FATHER = D;\n"
        "  STYLE = KivDlgGridLayout;\n  GRID = { 0, 0, 1, 1, KIVGRID_4SIDES };\n}\n\nKivDlgSpinner S\n{\n"
        "  FATHER = F; // the frame\n  MIN = 0.000000;\n  MAX = 1000.000000;\n  STEP = 100.000000;\n"
        "  FORM = \"%4.0f\";\n  TW = 6;\n  GRID = { 0, 0, 1, 1, KIVGRID_LEFT };\n}\n",
        "KivDlgDialog D\r\n{\r\n  WIDTH = 8;\r\n  HEIGHT = 9;\r\n}\r\n",
        "KivDlgDialog D { WIDTH = 8; HEIGHT = 9; } KivDlgLabel L { FATHER = D; WIDTH = 1; WIDTH = 2; }",
        "KivDlgDialog D\n{\n  WIDTH = 8;\n  HEIGHT = 9;\n}\nKivDlgLabel D\n{\n  FATHER = D;\n}\n",
        "KivDlgDialog D\n{\n  WIDTH = 8;\n  HEIGHT = 99999999999;\n}\n",
    };
    for (const char* text : texts) EXPECT_EQ(kivfuzz::StatementPathsDifference(text), "") << text;
}

// Reals as the writer writes them, and near the edges of the exact floats,
// convert on the fast path as the C library converts them.
TEST(CanonicalStatement, RealsConvertAsTheCLibrary) {
    std::string text = "KivDlgDialog D\n{\n  WIDTH = 1;\n}\n";
    unsigned seed = 12345;
    for (int i = 0; i < 4000; ++i) {
        seed = seed * 1103515245u + 12345u;
        const unsigned r = seed >> 4;
        const char* sign = i % 7 == 0 ? "-" : "";
        char value[64];
        switch (i % 4) {
        case 0: std::snprintf(value, sizeof value, "%s%u.%03u000", sign, r % 100, r / 100 % 1000); break;
        case 1: std::snprintf(value, sizeof value, "%s%u.000000", sign, 16777000u + r % 500); break;
        case 2: std::snprintf(value, sizeof value, "%s0.%010u", sign, r % 16777216u); break;
        default: std::snprintf(value, sizeof value, "%s%u.%0*u", sign, r % 20000, 1 + i % 9, r % 1000000u); break;
        }
        text += "KivDlgSpinner S" + std::to_string(i) + "\n{\n  FATHER = D;\n  MIN = " + value + ";\n}\n";
    }
    EXPECT_EQ(kivfuzz::StatementPathsDifference(text), "");
}

}  // namespace
