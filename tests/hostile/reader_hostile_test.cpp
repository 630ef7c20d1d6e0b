// Hostile description texts: each loads soundly or fails with a clear
// error; none crashes, hangs, leaks or writes out of bounds (the suite also
// runs under the sanitizers and Valgrind).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "builder/dialog_generator.h"
#include "generator/resource_generator.h"
#include "host/application.h"
#include "host/widgets.h"
#include "model/component_node.h"
#include "model/container_node.h"
#include "tests/hostile/hostile_support.h"

namespace {

using kivhostile::LoadResult;
using kivhostile::LoadText;

enum class Outcome {
    Loads,     // a tree
    Fails,     // no tree and exactly the message
    FailsAny,  // no tree, any message
    Either,    // a tree, or no tree with a message that says why
};

struct HostileCase {
    const char* name;
    std::function<std::string()> text;
    Outcome outcome;
    const char* message = nullptr;  // Fails: the exact message; others: a prefix it must have, if set
    std::function<void(const KivDBDialog&)> check = nullptr;
    bool large = false;  // 100,000 nodes or statements
};

std::string Repeat(const std::string& piece, int count) {
    std::string text;
    text.reserve(piece.size() * count);
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

const char kDialog[] = "KivDlgDialog D\n{\n}\n";

std::string Spinner(const std::string& statement) {
    return std::string(kDialog) + "KivDlgSpinner S\n{\n  FATHER = D;\n  " + statement + "\n}\n";
}

std::string HighBytes() {
    std::string text;
    for (int c = 0x80; c <= 0xFF; ++c) text.push_back(static_cast<char>(c));
    return text;
}

std::string Siblings(int count) {
    std::string text = kDialog;
    for (int i = 0; i < count; ++i)
        text += "KivDlgPushButton B" + std::to_string(i) + " { FATHER = D; GRID = { 0, " + std::to_string(i % 100) +
                ", 1, 1, 0 }; }\n";
    return text;
}

// Frame i+1 in frame i, the first in the dialog; the blocks come deepest
// first, so that every child is filed before its father is read.
std::string Nesting(int depth) {
    std::string text;
    for (int i = depth; i >= 1; --i)
        text += "KivDlgFrame F" + std::to_string(i) + " { FATHER = " + (i == 1 ? std::string("D") : "F" + std::to_string(i - 1)) +
                "; }\n";
    return text + kDialog;
}

const KivDBComponent& FirstComponent(const KivDBDialog& root) {
    const auto* component = dynamic_cast<const KivDBComponent*>(root.GetChild(1));
    if (component == nullptr) throw std::runtime_error("no component child");
    return *component;
}

const HostileCase kCases[] = {
    {"NulEndsTheText", [] { return std::string(kDialog) + '\0' + "}}} KivDlgNothing {"; }, Outcome::Loads},
    {"NulInsideABlock", [] { return std::string("KivDlgDialog D\n{\n  WIDTH = 1") + '\0' + ";\n}\n"; }, Outcome::FailsAny},
    {"HighByteInAName", [] { return std::string("KivDlgDialog D\xE9t\n{\n}\n"); }, Outcome::Fails,
     "Line 0 : open brace expected"},
    {"EveryHighByte", [] { return HighBytes(); }, Outcome::Fails, "Line 0 :  not a valid Dialog type"},
    {"HighBytesInCommentFormatAndCode",
     [] {
         return std::string("// caf\xE9 \xFF\n") + kDialog +
                "KivDlgSpinner S { FATHER = D; FORM = \"\xE9\xFF%f\"; }\n"
                "KivDlgCustomComponent C { FATHER = D; CUSTOMCODE = { \x80\xFE }; }\n";
     },
     Outcome::Loads, nullptr,
     [](const KivDBDialog& root) {
         EXPECT_EQ(std::string(FirstComponent(root).GetValueFormat().CastToCharPtr()), "\xE9\xFF%f");
     }},
    {"CarriageReturnsAreWhiteSpace", [] { return std::string("KivDlgDialog D\r\n{\r\n  FOO = 1;\r\n}\r\n"); },
     Outcome::Fails, "Line 2 : closing brace expected"},
    {"ClassNameOf300Letters", [] { return "KivDlg" + std::string(300, 'x') + " B { }\n"; }, Outcome::FailsAny,
     "Line 0 : "},
    {"NodeNameOf300Letters", [] { return "KivDlgDialog " + std::string(300, 'N') + " { }\n"; }, Outcome::Either},
    {"NodeNameOf100000Letters", [] { return "KivDlgDialog " + std::string(100000, 'N') + " { }\n"; },
     Outcome::Either},
    {"KeywordOf100000Letters", [] { return "KivDlgDialog D { " + std::string(100000, 'K') + " = 1; }\n"; },
     Outcome::FailsAny, "Line 0 : "},
    {"FatherOf1000Letters",
     [] { return std::string(kDialog) + "KivDlgFrame F { FATHER = " + std::string(1000, 'D') + "; }\n"; },
     Outcome::Either},
    {"StyleNameOf1000Letters", [] { return "KivDlgDialog D { STYLE = " + std::string(1000, 'S') + "; }\n"; },
     Outcome::Either},
    {"JustificationOf1000Letters",
     [] { return "KivDlgDialog D { GRID = { 0, 0, 1, 1, " + std::string(1000, '_') + " }; }\n"; },
     Outcome::Either},
    {"NumberOf400Digits", [] { return "KivDlgDialog D { WIDTH = " + std::string(400, '9') + "; }\n"; },
     Outcome::Either},
    {"NumbersJustBeyondInt",
     [] { return std::string("KivDlgDialog D { WIDTH = 2147483648; HEIGHT = 4294967296; }\n"); },
     Outcome::Either},
    {"GridBeyond16Bits",
     [] { return std::string(kDialog) + "KivDlgFrame F { FATHER = D; GRID = { 70000, 32768, 99999, 65536, 0 }; }\n"; },
     Outcome::Either},
    {"IndexesOf50AndMore",
     [] {
         return "KivDlgDialog D { ROWRES = { 50, 1000 }; COLRES = { 49, " + std::string(30, '9') +
                " }; }\n"
                "KivDlgMultiList L { FATHER = D; CC = 3; COLVIS = { 50, 99999999999 }; "
                "COLWTH = { 50, 3, 99999999999, 4, 1, 99999999999 }; }\n";
     },
     Outcome::Either},
    {"RealOf400Characters", [] { return Spinner("MIN = 1" + std::string(399, '0') + ";"); }, Outcome::Either},
    {"RealsThatAreNotNumbers", [] { return Spinner("MIN = nan; MAX = inf; STEP = 1e999;"); }, Outcome::Either},
    {"RealOf100000Characters", [] { return Spinner("MIN = " + std::string(100000, '-') + ";"); },
     Outcome::Either},
    {"FormatOf100000Characters", [] { return Spinner("FORM = \"" + std::string(100000, '%') + "\";"); },
     Outcome::Either},
    {"UnterminatedQuote", [] { return Spinner("FORM = \"%5.2f;\n}\n"); }, Outcome::FailsAny},
    {"UnterminatedCodeBlock",
     [] { return std::string(kDialog) + "KivDlgCustomComponent C { FATHER = D; CUSTOMCODE = { a { b };\n}\n"; },
     Outcome::FailsAny},
    {"CodeBlockOf100000NestedBraces",
     [] {
         return std::string(kDialog) + "KivDlgCustomComponent C { FATHER = D; CUSTOMCODE = { " +
                std::string(100000, '{') + std::string(100000, '}') + " }; }\n";
     },
     Outcome::Loads, nullptr,
     [](const KivDBDialog& root) { EXPECT_EQ(FirstComponent(root).GetCustomCode().GetLengthInChar(), 200002); }},
    {"CommentAtTheEndWithoutLineFeed", [] { return std::string(kDialog) + "// the end"; }, Outcome::Loads},
    {"LoneSlashAtTheEnd", [] { return std::string(kDialog) + "/"; }, Outcome::Loads},
    {"EmptyFile", [] { return std::string(); }, Outcome::Fails, ""},
    {"OnlyCommentsAndSlashes", [] { return std::string("// a\n/ / //b\n\n"); }, Outcome::Fails, ""},
    {"DuplicateNames",
     [] {
         return std::string(kDialog) + "KivDlgFrame F { FATHER = D; }\nKivDlgFrame F { FATHER = D; }\n"
                                       "KivDlgPushButton B { FATHER = F; }\n";
     },
     Outcome::Either},
    {"NodeNamedLikeItsFather",
     [] { return std::string(kDialog) + "KivDlgFrame F { FATHER = D; }\nKivDlgFrame F { FATHER = F; }\n"; },
     Outcome::Either},
    {"FrameNamedLikeTheDialogAboveIt", [] { return std::string(kDialog) + "KivDlgFrame D { FATHER = D; }\n"; },
     Outcome::Either},
    {"FatherLoopOutsideTheTree",
     [] { return std::string(kDialog) + "KivDlgFrame A { FATHER = B; }\nKivDlgFrame B { FATHER = A; }\n"; },
     Outcome::Either, nullptr, [](const KivDBDialog& root) { EXPECT_EQ(root.GetChildCount(), 0); }},
    {"OwnFatherOnly", [] { return std::string("KivDlgDialog D { FATHER = D; }\n"); }, Outcome::FailsAny},
    {"SecondRootWithChildren",
     [] { return std::string(kDialog) + "KivDlgDialog E { }\nKivDlgPushButton B { FATHER = E; }\n"; },
     Outcome::Loads, nullptr, [](const KivDBDialog& root) { EXPECT_EQ(root.GetChildCount(), 0); }},
    {"OrphanBlocks", [] { return std::string(kDialog) + "KivDlgPushButton B { FATHER = Nobody; }\n"; },
     Outcome::Loads},
    {"FailedBlockAfterGoodOnes", [] { return std::string(kDialog) + "KivDlgFrame F { FATHER = D; }\nKivDlgFrame"; },
     Outcome::FailsAny},
    {"Siblings100000", [] { return Siblings(100000); }, Outcome::Loads, nullptr,
     [](const KivDBDialog& root) {
         EXPECT_EQ(root.GetChildCount(), 100000);
         int columns = 0, rows = 0;
         dynamic_cast<const KivDBContainer&>(root).GetLayout(columns, rows);
         EXPECT_EQ(columns, 100);
     },
     true},
    {"Nesting100000", [] { return Nesting(100000); }, Outcome::Loads, nullptr,
     [](const KivDBDialog& root) { EXPECT_EQ(kivhostile::Depth(&root), 100000); }, true},
    {"Statements100000", [] { return "KivDlgDialog D {\n" + Repeat("  WIDTH = 1;\n", 100000) + "}\n"; },
     Outcome::Loads, nullptr, [](const KivDBDialog& root) { EXPECT_EQ(root.GetWidth(), 1); }, true},
    {"DistinctFathers1000", [] { return Nesting(1000); }, Outcome::Loads, nullptr,
     [](const KivDBDialog& root) { EXPECT_EQ(kivhostile::Depth(&root), 1000); }},
};

void PrintTo(const HostileCase& row, std::ostream* out) { *out << row.name; }

class HostileText : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileText, LoadsSoundlyOrFailsClearly) {
    const HostileCase& row = GetParam();
    if (row.large && kivhostile::SkipLarge()) GTEST_SKIP() << "KIVDB_SKIP_LARGE is set";
    const LoadResult result = LoadText(row.text());

    EXPECT_LT(result.message.size(), 256u);
    EXPECT_EQ(result.loaded != 0, result.root != nullptr);
    switch (row.outcome) {
    case Outcome::Loads: ASSERT_EQ(result.loaded, 1) << result.message; break;
    case Outcome::Fails: EXPECT_EQ(result.message, row.message); [[fallthrough]];
    case Outcome::FailsAny: EXPECT_EQ(result.loaded, 0); break;
    case Outcome::Either:
        if (!result.loaded) {
            EXPECT_FALSE(result.message.empty()) << "a failure without a message";
        }
        break;
    }
    if (row.message && row.outcome != Outcome::Fails) {
        EXPECT_EQ(result.message.rfind(row.message, 0), 0u) << result.message;
    }
    if (result.root == nullptr) return;
    if (row.check) row.check(*result.root);
    // Whatever loads can be written out again and built into widgets.
    KivDBResourceGenerator generator;
    EXPECT_NE(generator.GenerateSaveFormat(result.root.get()), nullptr);
    (void)generator.GenerateCode(result.root.get());
    (void)generator.GenerateNLSResource(result.root.get());
    (void)generator.GenerateRSCResource(result.root.get());
    (void)generator.GenerateHeader(result.root.get());
    (void)generator.GenerateDestructor(result.root.get());
    KivInteractiveApplication* application = KivApplication::MainApplication();
    auto* host = new KivDlgDialog(application, KivString("Host"), 0);
    KivDBDialogGenerator widgets;
    KivDialog* built = widgets.BuildDialogChildren(result.root.get(), host);
    if (built == nullptr) built = widgets.BuildDialog(result.root.get(), host);
    (void)built;
    application->CloseAllWindows();  // windows deeper in the tree too
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileText, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

}  // namespace
