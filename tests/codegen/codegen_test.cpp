// Every example and generator fixture, built twice: by the dialog class
// made from its generated code, and by KivDialogBuilder from the same
// description and catalogs. The two widget hierarchies agree but for the
// differences of differences.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "builder/dialog_builder.h"
#include "builder/dialog_generator.h"
#include "model/dialog_node.h"
#include "reader/resource_parser.h"
#include "tests/codegen/differences.h"
#include "tests/codegen/dialog_trees.h"
#include "tests/codegen/generated_dialog.h"

namespace kivcodegen {

namespace {

// The windows made on the running application since `open` of them were
// (a document below the root is one), recorded after the dialog's widgets
// and closed.
void RecordNewWindows(int open, const KivDBDialog& tree, std::vector<WidgetRecord>& records) {
    KivApplication* application = KivApplication::MainApplication();
    while (application->GetWindowCount() > open) {
        KivDialog* window = application->GetWindow(open + 1);
        for (WidgetRecord& r : Record(*window, tree)) records.push_back(std::move(r));
        application->CloseWindow(window);
    }
}

// Builds the dialog both ways and gives the first difference outside the
// table, or "" (a failure to build is one too).
std::string Compare(const GeneratedDialog& dialog, std::vector<bool>* met) {
    // Both roads find the description and its catalogs along the search path.
    setenv("KivMsgCatalogPath", dialog.directory, 1);
    TreePtr tree = LoadStructure(dialog);
    if (!tree) return "the description does not load";
    const int open = KivApplication::MainApplication()->GetWindowCount();
    WidgetPtr built(KivDBDialogGenerator::MakeDetachedWidget(tree.get()));
    if (!built) return "the builder makes no widget for the root";
    // A tree has no description for the facade to read: its widget
    // generator builds the tree itself.
    KivDBDialogGenerator generator;
    KivDialogBuilder builder{KivString(dialog.name)};
    const bool built_all = dialog.tree_file[0] != '\0' ? generator.BuildDialogChildren(tree.get(), built.get()) != nullptr
                                                        : builder.Build(built.get()) == 1;
    if (!built_all) return "the builder does not build the description";
    std::vector<WidgetRecord> from_builder = Record(*built, *tree);
    RecordNewWindows(open, *tree, from_builder);

    WidgetPtr generated(dialog.make(KivDBDialogGenerator::GetWidgetStyle(tree.get()), nullptr));
    std::vector<WidgetRecord> from_code = Record(*generated, *tree);
    RecordNewWindows(open, *tree, from_code);
    Reconcile(from_code, from_builder, met);
    // The destruction code runs with the dialog's destructor; the toolkit
    // releases the widgets (asan and valgrind see any that stays).
    generated.reset();
    return FirstDifference(from_code, from_builder);
}

class Generated : public testing::TestWithParam<GeneratedDialog> {};

TEST_P(Generated, BuildsWhatTheBuilderBuilds) {
    const GeneratedDialog& dialog = GetParam();
    EXPECT_EQ(Compare(dialog, nullptr), "") << dialog.set << "/" << dialog.name;
}

// A difference that no description shows is no longer tested, or no
// longer there.
TEST(Differences, EachIsMetByADescription) {
    std::vector<bool> met(Differences().size(), false);
    for (const GeneratedDialog& dialog : Sorted()) Compare(dialog, &met);
    for (std::size_t i = 0; i < met.size(); ++i) EXPECT_TRUE(met[i]) << Differences()[i].reason;
}

INSTANTIATE_TEST_SUITE_P(Descriptions, Generated, testing::ValuesIn(Sorted()),
                         [](const testing::TestParamInfo<GeneratedDialog>& info) {
                             return std::string(info.param.set) + "_" + info.param.name;
                         });

}  // namespace
}  // namespace kivcodegen

namespace kivcodegen {
namespace {

// A difference outside the table names the widget and the call.
TEST(Comparison, NamesTheFirstDifferingWidgetAndCall) {
    WidgetRecord root{"KivDlgDialog", "D", "", 1, 2, true, false, {}};
    WidgetRecord button{"KivDlgPushButton", "Ok", "D", 0, 101, false, false, {{"SetGridConstraints", {"0", "0", "1", "1", "2"}}}};
    std::vector<WidgetRecord> generated{root, button}, built{root, button};
    built[1].calls.push_back({"SetSensitivity", {"16"}});
    Reconcile(generated, built);
    EXPECT_EQ(FirstDifference(generated, built),
              "widget \"Ok\" (KivDlgPushButton): call 2: generated (none), builder SetSensitivity(16)\n"
              "  generated: SetGridConstraints(0, 0, 1, 1, 2)\n"
              "  builder:   SetGridConstraints(0, 0, 1, 1, 2); SetSensitivity(16)");
    built[1].calls.pop_back();
    built[1].class_name = "KivDlgLabel";
    EXPECT_EQ(FirstDifference(generated, built), "widget \"Ok\" (KivDlgLabel): generated class KivDlgPushButton");
    built.pop_back();
    EXPECT_EQ(FirstDifference(generated, built), "the generated code has a further widget \"Ok\"");
}

// A row of the table reconciles only its kinds: a progress bar's
// sensitivity is expected, a push button's is not.
TEST(Comparison, DifferencesApplyToTheirKindsOnly) {
    WidgetRecord progress{"KivDlgProgress", "Busy", "D", 0, 123, false, false, {}};
    std::vector<WidgetRecord> generated{progress}, built{progress};
    built[0].calls.push_back({"SetSensitivity", {"16"}});
    Reconcile(generated, built);
    EXPECT_EQ(FirstDifference(generated, built), "");
    generated[0].kind = built[0].kind = 101;
    built[0].calls.push_back({"SetSensitivity", {"16"}});
    Reconcile(generated, built);
    EXPECT_NE(FirstDifference(generated, built), "");
}

}  // namespace
}  // namespace kivcodegen
