// The benchmark dialogs are what the benchmarks rely on: the writer's canonical
// form (a load and a save give the text back byte for byte), N nodes, and
// catalogs that fill the nodes that read them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/dialog_maker.h"
#include "generator/resource_generator.h"
#include "model/component_node.h"
#include "model/dialog_node.h"
#include "reader/resource_parser.h"

namespace {

class DialogMakerTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        std::string base = (std::filesystem::temp_directory_path() / "kivdb_maker_XXXXXX").string();
        ASSERT_NE(::mkdtemp(base.data()), nullptr);
        directory_ = base;
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    KivDBDialog* Load(const KivBenchDialog& d, const std::string& name, KivDBResourceParser::KivDBParserMode mode) {
        EXPECT_TRUE(WriteBenchDialog(d, directory_, name));
        KivDBResourceParser parser;
        parser.SetMode(mode);
        if (!parser.LoadDialogResources(KivString(name.c_str()), directory_.c_str())) {
            KivString message;
            int line = parser.GetError(message);
            ADD_FAILURE() << "line " << line << ": " << message.CastToCharPtr();
            return nullptr;
        }
        return parser.GetDBDialog();
    }

    std::string directory_;
};

int CountNodes(const KivDBDialog* node) {
    int count = 1;
    for (int i = 1; i <= node->GetChildCount(); ++i) count += CountNodes(node->GetChild(i));
    return count;
}

TEST_P(DialogMakerTest, LoadAndSaveGiveTheTextBack) {
    KivBenchDialog d = MakeBenchDialog("Form", GetParam());
    KivDBDialog* root = Load(d, "Form", KivDBResourceParser::KivDBParserStructureOnly);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(CountNodes(root), d.widgets);
    EXPECT_EQ(static_cast<int>(d.names.size()) + 1, d.widgets);
    KivDBResourceGenerator writer;
    const char* saved = writer.GenerateSaveFormat(root);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(std::string(saved), d.description);
    root->Release();
}

TEST_P(DialogMakerTest, CatalogsFillTitlesHelpsAndIcons) {
    KivBenchDialog d = MakeBenchDialog("Form", GetParam());
    KivDBDialog* root = Load(d, "Form", KivDBResourceParser::KivDBParserWithCatalogs);
    ASSERT_NE(root, nullptr);
    EXPECT_NE(std::string(root->GetTitle().View()), "");
    const KivDBDialog* frame = root->GetChild(1);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(std::string(frame->GetTitle().View()), "Section 1");
    if (frame->GetChildCount() >= 8) {
        EXPECT_EQ(std::string(frame->GetChild(1)->GetTitle().View()), "Label 1.1");    // label
        EXPECT_EQ(std::string(frame->GetChild(2)->GetHelp().View()), "Value 1 of section 1");  // editor
        EXPECT_EQ(std::string(frame->GetChild(8)->GetTitle().View()), "Apply 1.2");    // push button
        EXPECT_EQ(std::string(frame->GetChild(8)->GetIconName().View()), "apply_1");
    }
    root->Release();
}

INSTANTIATE_TEST_SUITE_P(Sizes, DialogMakerTest, testing::Values(2, 3, 26, 100, 1000));

TEST(DialogMaker, CountsFramesAndNames) {
    KivBenchDialog d = MakeBenchDialog("Form", 100);
    EXPECT_EQ(d.widgets, 100);
    EXPECT_EQ(d.frames, 4);  // 4 + 95 controls: 24, 24, 24 and 23
    EXPECT_EQ(d.names.front(), "Section1");
    EXPECT_EQ(d.names.back(), "Amount4x6");  // row 6 holds a spinner
}

}  // namespace
