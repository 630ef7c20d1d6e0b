// The generator object: its text buffer, the entry points' pointer rules,
// the kind dispatch, numbers under a foreign locale and very deep trees.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

#include "generator/generator_private.h"
#include "generator/resource_generator.h"
#include "model/kinds.h"
#include "tests/support/tree_builder.h"

namespace {

using kivtest::BuildTree;
using kivtest::TreePtr;

TEST(TextBuffer, GrowsByDoublingWhenTheTextReachesTheCapacity) {
    KivDBTextBuffer text;
    EXPECT_EQ(text.Text(), nullptr);
    EXPECT_EQ(text.Capacity(), 256);
    text.Append(std::string(255, 'a'));
    EXPECT_EQ(text.Capacity(), 256);
    text.Append("b");
    EXPECT_EQ(text.Capacity(), 512);
    text.Append(std::string(2000, 'c'));
    EXPECT_EQ(text.Capacity(), 4096);
    EXPECT_EQ(text.Length(), 2256u);
    EXPECT_EQ(std::strlen(text.Text()), 2256u);
    text.Clear();
    EXPECT_STREQ(text.Text(), "");
    EXPECT_EQ(text.Capacity(), 4096);
}

TEST(TextBuffer, FormatsTextIntegersAndReals) {
    KivDBTextBuffer text;
    text.Format("%s=%d, %f, %f %f 100%%", {"x", -12, 0.5, -2.25, 1e10});
    EXPECT_STREQ(text.Text(), "x=-12, 0.500000, -2.250000 10000000000.000000 100%");
}

TEST(EntryPoints, NullUntilTextWasEverProducedThenEmpty) {
    TreePtr lone = BuildTree("5 Nothing\n");
    TreePtr dialog = BuildTree("2 D\n101 b D\n");
    KivDBResourceGenerator generator;
    EXPECT_EQ(generator.GenerateCode(lone.get()), nullptr);
    EXPECT_EQ(generator.GenerateHeader(dialog.get()), std::string(" KivDlgPushButton*      _b;\n"));
    EXPECT_STREQ(generator.GenerateCode(lone.get()), "");
    EXPECT_STREQ(generator.GenerateSaveFormat(nullptr), "");
    EXPECT_EQ(generator.GetMode(), KivDBResourceGenerator::Mode::Code);
}

TEST(EntryPoints, RepeatedCallsGiveTheSameTextAndCopiesKeepTheirs) {
    TreePtr root = BuildTree("2 D\n  Title T\n101 b D\n  Title B\n");
    std::string saved;
    KivDBResourceGenerator* copy = nullptr;
    {
        KivDBResourceGenerator generator;
        const std::string first = generator.GenerateCode(root.get());
        EXPECT_EQ(first, generator.GenerateCode(root.get()));
        saved = generator.GenerateNLSResource(root.get());
        copy = new KivDBResourceGenerator(generator);
    }
    const char* kept = copy->GenerateNLSResource(nullptr);  // empties it
    EXPECT_STREQ(kept, "");
    KivDBResourceGenerator other;
    other.GenerateNLSResource(root.get());
    *copy = other;
    other.GenerateCode(root.get());
    EXPECT_EQ(std::string(copy->GenerateNLSResource(root.get())), saved);
    delete copy;
}

TEST(Dispatch, EveryKindHasABuilderAndWritesItsBlock) {
    for (int i = 0; i < KindCount(); ++i) {
        const KivKindInfo& kind = AllKinds()[i];
        EXPECT_TRUE(KivDBHasBuilder(kind.code)) << kind.class_name;
        TreePtr root = BuildTree(std::to_string(kind.code) + " N\n");
        KivDBResourceGenerator generator;
        const char* text = generator.GenerateSaveFormat(root.get());
        ASSERT_NE(text, nullptr) << kind.class_name;
        EXPECT_EQ(std::string(text).rfind(std::string(kind.class_name) + " N\n{\n", 0), 0u) << text;
    }
    EXPECT_FALSE(KivDBHasBuilder(0));
    EXPECT_FALSE(KivDBHasBuilder(5));
    EXPECT_FALSE(KivDBHasBuilder(135));
}

TEST(Dispatch, ChildrenOfAKindWithoutBuilderAreStillWalked) {
    TreePtr root = BuildTree("2 D\n17 odd D\n101 b odd\n");
    KivDBResourceGenerator generator;
    EXPECT_STREQ(generator.GenerateCode(root.get()), " _b = new KivDlgPushButton(_odd, \"b\");\n");
}

// A node whose class does not match its kind is written from what it has.
TEST(Dispatch, MismatchedNodeClassIsSafe) {
    TreePtr root = BuildTree("2 D\n");
    auto* wrong = new KivDBContainer();
    wrong->SetKind(105);
    wrong->SetName("l");
    wrong->SetParent(root.get());
    root->AddChild(wrong);
    KivDBResourceGenerator generator;
    EXPECT_NE(std::string(generator.GenerateSaveFormat(root.get())).find("KivDlgMultiList l\n{\n  FATHER = D;\n}\n"),
              std::string::npos);
}

TEST(Numbers, UseAPointWhateverTheLocale) {
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8"};
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const char* found = nullptr;
    for (const char* name : names)
        if (std::setlocale(LC_ALL, name)) {
            found = name;
            break;
        }
    if (!found) GTEST_SKIP() << "no comma-decimal locale installed";
    const std::string active = std::setlocale(LC_ALL, nullptr);
    TreePtr root = BuildTree("2 D\n109 s D\n  FloatRangeMin 0.5\n");
    KivDBResourceGenerator generator;
    const std::string saved = generator.GenerateSaveFormat(root.get());
    const std::string code = generator.GenerateCode(root.get());
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), active);
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_NE(saved.find("  MIN = 0.500000;\n"), std::string::npos);
    EXPECT_NE(code.find("SetRange(0.500000, 100.000000, 10)"), std::string::npos);
}

// 100,000 levels: the walks and the catalog prefixes cost no call stack and
// no more than the text they write.
TEST(Walks, DeepTreeInPreOrder) {
    constexpr int kDepth = 100000;
    TreePtr root = BuildTree("2 D\n");
    KivDBDialog* parent = root.get();
    for (int i = 0; i < kDepth; ++i) {
        auto* frame = new KivDBContainer();
        frame->SetKind(15);
        frame->SetName(KivString(("f" + std::to_string(i)).c_str()));
        frame->SetParent(parent);
        parent->AddChild(frame);
        parent = frame;
    }
    parent->SetTitle("Deepest");
    KivDBResourceGenerator generator;
    const std::string save = generator.GenerateSaveFormat(root.get());
    EXPECT_NE(save.find("KivDlgFrame f99999\n{\n  FATHER = f99998;\n"), std::string::npos);
    EXPECT_LT(save.find("f0\n"), save.find("f1\n"));
    const std::string nls = generator.GenerateNLSResource(root.get());
    EXPECT_EQ(nls.rfind("f0.f1.f2.", 0), 0u);
    EXPECT_EQ(nls.substr(nls.size() - 26), "f99999.Title = \"Deepest\";\n");
    EXPECT_NE(generator.GenerateCode(root.get()), nullptr);
    EXPECT_NE(generator.GenerateHeader(root.get()), nullptr);
    EXPECT_NE(generator.GenerateDestructor(root.get()), nullptr);
}

}  // namespace
