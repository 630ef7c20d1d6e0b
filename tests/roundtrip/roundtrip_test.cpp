// Round trips through the reader: a description read with its catalogs,
// saved with its catalog texts, reads back into an equal tree, and saving
// that tree again gives the same text.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "generator/resource_generator.h"
#include "model/component_node.h"
#include "reader/resource_parser.h"
#include "session/tree_ptr.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tree_equal.h"

namespace {

namespace fs = std::filesystem;
const fs::path kFixtures = fs::path(KIVDB_TEST_DATA) / "generator" / "roundtrip";

using Tree = kivdb_session::TreePtr;

Tree Load(const std::string& name, const fs::path& directory, KivDBResourceParser::KivDBParserMode mode) {
    KivDBResourceParser parser;
    parser.SetMode(mode);
    if (!parser.LoadDialogResources(KivString(name.c_str()), directory.c_str())) {
        KivString message;
        const int line = parser.GetError(message);
        ADD_FAILURE() << name << " in " << directory << ": line " << line << ": " << message.CastToCharPtr();
        return nullptr;
    }
    return Tree(parser.GetDBDialog());
}

void Write(const fs::path& path, const char* text) { std::ofstream(path, std::ios::binary) << (text ? text : ""); }


// Saves the tree, its message and its resource catalog texts under the name.
void SaveAll(KivDBDialog* root, const fs::path& directory, const std::string& name) {
    KivDBResourceGenerator generator;
    Write(directory / (name + ".KivDlg"), generator.GenerateSaveFormat(root));
    Write(directory / (name + ".KivMsg"), generator.GenerateNLSResource(root));
    Write(directory / (name + ".KivRsc"), generator.GenerateRSCResource(root));
}

std::string Saved(KivDBDialog* root) {
    KivDBResourceGenerator generator;
    const char* text = generator.GenerateSaveFormat(root);
    return text ? text : "";
}

// The shipped examples make a trip too.
const fs::path kExamples = fs::path(KIVDB_SOURCE_DIR) / "examples";

std::vector<std::string> Examples() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kExamples))
        if (entry.path().extension() == ".KivDlg") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

void TripWithCatalogs(const std::string& name, const fs::path& directory) {
    Tree first = Load(name, directory, KivDBResourceParser::KivDBParserWithCatalogs);
    ASSERT_TRUE(first);
    TempDir scratch;
    ASSERT_FALSE(scratch.Path().empty());
    SaveAll(first.get(), fs::path(scratch.Path()), name);
    Tree second = Load(name, fs::path(scratch.Path()), KivDBResourceParser::KivDBParserWithCatalogs);
    ASSERT_TRUE(second);
    EXPECT_EQ(kivtest::TreeDifference(first.get(), second.get()), "");
    EXPECT_EQ(Saved(first.get()), Saved(second.get()));
}

class ExampleTrip : public testing::TestWithParam<std::string> {};
TEST_P(ExampleTrip, ReadsBackEqual) { TripWithCatalogs(GetParam(), kExamples); }

// Creation code, declarations, destruction code and the description hold no
// catalog text, so a load without the catalogs (which `kivdb generate`
// makes for them) writes them alike.
TEST_P(ExampleTrip, OutputsWithoutTextsNeedNoCatalogs) {
    const std::string name = GetParam();
    Tree with = Load(name, kExamples, KivDBResourceParser::KivDBParserWithCatalogs);
    Tree without = Load(name, kExamples, KivDBResourceParser::KivDBParserStructureOnly);
    ASSERT_TRUE(with && without);
    using Output = const char* (KivDBResourceGenerator::*)(KivDBDialog*);
    for (Output output : {&KivDBResourceGenerator::GenerateCode, &KivDBResourceGenerator::GenerateHeader,
                          &KivDBResourceGenerator::GenerateDestructor, &KivDBResourceGenerator::GenerateSaveFormat}) {
        KivDBResourceGenerator a, b;
        EXPECT_STREQ((a.*output)(with.get()), (b.*output)(without.get()));
    }
}
INSTANTIATE_TEST_SUITE_P(Examples, ExampleTrip, testing::ValuesIn(Examples()));

class RoundTrip : public testing::TestWithParam<std::string> {};

TEST_P(RoundTrip, SaveAndCatalogsReadBackEqual) { TripWithCatalogs(GetParam(), kFixtures); }

TEST_P(RoundTrip, StructureAloneReadsBackEqual) {
    const std::string name = GetParam();
    Tree first = Load(name, kFixtures, KivDBResourceParser::KivDBParserStructureOnly);
    ASSERT_TRUE(first);
    TempDir scratch;
    SaveAll(first.get(), fs::path(scratch.Path()), name);
    Tree second = Load(name, fs::path(scratch.Path()), KivDBResourceParser::KivDBParserStructureOnly);
    ASSERT_TRUE(second);
    EXPECT_EQ(kivtest::TreeDifference(first.get(), second.get()), "");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RoundTrip, testing::Values("Settings", "Editor", "Styles"));

// Bits set through names the writing lists lack are named in the saved
// description after the written names, so reopening it keeps them.
TEST(RoundTripStyle, ReaderOnlyNamesAreSaved) {
    Tree tree = Load("Styles", kFixtures, KivDBResourceParser::KivDBParserStructureOnly);
    ASSERT_TRUE(tree);
    const std::string saved = Saved(tree.get());
    for (const char* line : {"  STYLE = KivDlgWndModal|KivDlgGridLayout|KivDlgNoExternResource|KivDlgShow;\n",
                             "  STYLE = KivDlgCmbDropDown|KivDlgCmbUpSort|KivDlgCmbBitmap;\n",
                             "  STYLE = KivDlgEdtMultiline|KivDlgEdtWrap|KivDlgDisable;\n",
                             "  STYLE = KivDlgSpnUserIncrement;\n", "  STYLE = KivDlgUncheck|KivDlgHide;\n",
                             "  STYLE = KivDlgCtrVertical;\n",
                             "  STYLE = KivDlgEnable|KivDlgUndefined|KivDlgPowerInputLink;\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line << "in:\n" << saved;
    KivDBResourceGenerator code;
    const std::string creation = code.GenerateCode(tree.get());
    EXPECT_EQ(creation.find("KivDlgCmbUpSort"), std::string::npos) << "creation code keeps its style text";
}

// The check state used to be dropped by saving; now a checked toggle stays
// checked and an unchecked one unchecked.
TEST(RoundTripState, CheckedTogglesStayChecked) {
    Tree tree = Load("Settings", kFixtures, KivDBResourceParser::KivDBParserStructureOnly);
    ASSERT_TRUE(tree);
    KivDBDialog* frame = tree->GetChild(1);
    ASSERT_NE(frame, nullptr);
    auto* fast = dynamic_cast<KivDBComponent*>(frame->GetChild(2));
    auto* safe = dynamic_cast<KivDBComponent*>(frame->GetChild(3));
    ASSERT_TRUE(fast && safe);
    EXPECT_EQ(fast->GetState(), KivDBComponent::kChecked);
    EXPECT_EQ(safe->GetState(), KivDBComponent::kUnchecked);
    safe->SetState(KivDBComponent::kChecked);
    fast->SetState(KivDBComponent::kUnchecked);
    TempDir scratch;
    SaveAll(tree.get(), fs::path(scratch.Path()), "Settings");
    Tree again = Load("Settings", fs::path(scratch.Path()), KivDBResourceParser::KivDBParserStructureOnly);
    ASSERT_TRUE(again);
    EXPECT_EQ(kivtest::TreeDifference(tree.get(), again.get()), "");
}

// The tree-equality helper names the first differing field by its path.
TEST(TreeDifference, NamesThePathAndTheField) {
    Tree a = Load("Settings", kFixtures, KivDBResourceParser::KivDBParserWithCatalogs);
    Tree b = Load("Settings", kFixtures, KivDBResourceParser::KivDBParserWithCatalogs);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(kivtest::TreeDifference(a.get(), b.get()), "");
    b->GetChild(1)->GetChild(1)->SetTitle("Okay");
    EXPECT_EQ(kivtest::TreeDifference(a.get(), b.get()), "Settings/General[1]/Ok[1]: Title: \"OK\" != \"Okay\"");
    static_cast<KivDBComponent*>(b->GetChild(2))->SetFloatRangeMin(1.0f);
    EXPECT_EQ(kivtest::TreeDifference(a.get(), b.get()), "Settings/General[1]/Ok[1]: Title: \"OK\" != \"Okay\"");
    EXPECT_EQ(kivtest::TreeDifference(a->GetChild(3), b->GetChild(3)), "");
    EXPECT_NE(kivtest::TreeDifference(a.get(), nullptr), "");
}

}  // namespace
