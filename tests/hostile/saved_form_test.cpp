// Inputs the round-trip fuzzer found whose save did not read back as it was
// loaded: load, save, load again, save again must give the same text.
#include <gtest/gtest.h>

#include <string>

#include "generator/resource_generator.h"
#include "tests/hostile/hostile_support.h"

namespace {

struct SavedFormCase {
    const char* name;
    const char* text;
    const char* line;  // a line the save must hold
};

void PrintTo(const SavedFormCase& row, std::ostream* out) { *out << row.name; }

const SavedFormCase kCases[] = {
    // The writer's default precision is 5, a missing PREC reads as 0.
    {"ComboPrecisionFive",
     "KivDlgDialog D { }\nKivDlgCombo C { FATHER = D; STYLE = KivDlgCmbDouble; PREC = 5; }\n", "  PREC = 5;\n"},
    {"EditorPrecisionFive",
     "KivDlgDialog D { }\nKivDlgEditor E { FATHER = D; STYLE = KivDlgEdtDouble; PREC = 5; }\n", "  PREC = 5;\n"},
    // A bar's or a menu's GRID is not saved, so it sizes no grid: the rows
    // it would add (and their stretch flags) would be gone after a save.
    {"ToolBarTakesNoRows",
     "KivDlgDocument D { ROWRES = { 0, 1 }; }\nKivDlgToolBar T { FATHER = D; GRID = { 2, 0, 2, 1, 0 }; }\n",
     "  ROWRES = { 0 };\n"},
    {"SubMenuTakesNoColumns",
     "KivDlgDialog D { COLRES = { 0, 1 }; }\nKivDlgSubMenu S { FATHER = D; GRID = { 0, 3, 1, 1, 0 }; }\n",
     "  COLRES = { 0 };\n"},
    // The writer puts ROWRES before COLRES whatever the file's order.
    {"ChildlessFrameColumnsListedFirst",
     "KivDlgDialog D { }\nKivDlgFrame F { FATHER = D; COLRES = { 0 }; ROWRES = { 0, 2 }; }\n",
     "  ROWRES = { 0, 2 };\n"},
};

std::string Save(KivDBDialog* root) {
    KivDBResourceGenerator generator;
    const char* text = generator.GenerateSaveFormat(root);
    return text ? text : "";
}

class SavedForm : public testing::TestWithParam<SavedFormCase> {};

TEST_P(SavedForm, ReadsBackAsItWasLoaded) {
    const kivhostile::LoadResult first = kivhostile::LoadText(GetParam().text);
    ASSERT_EQ(first.loaded, 1) << first.message;
    const std::string saved = Save(first.root.get());
    EXPECT_NE(saved.find(GetParam().line), std::string::npos) << saved;
    const kivhostile::LoadResult second = kivhostile::LoadText(saved);
    ASSERT_EQ(second.loaded, 1) << second.message;
    EXPECT_EQ(Save(second.root.get()), saved);
}

INSTANTIATE_TEST_SUITE_P(Found, SavedForm, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SavedFormCase>& info) { return info.param.name; });

}  // namespace
