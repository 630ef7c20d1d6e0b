// The facade end to end: a description file on the search path, a dialog
// widget, one Build call, and every child widget found by name.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "builder/dialog_builder.h"
#include "builder_fixture.h"

namespace {

namespace fs = std::filesystem;

// A temporary directory holding the test descriptions, set as the search
// path for the duration of a test.
class DescriptionPath : public testing::Test {
protected:
    void SetUp() override {
        directory_ = fs::temp_directory_path() / ("kivdb_builder_" + std::to_string(::getpid()));
        fs::create_directories(directory_);
        fs::copy_file(fs::path(KIVDB_TEST_DATA) / "builder" / "Settings.KivDlg", directory_ / "Settings.KivDlg",
                      fs::copy_options::overwrite_existing);
        if (const char* old = std::getenv("KivMsgCatalogPath")) saved_ = old;
        std::string path = "/nonexistent;" + directory_.string();
        ::setenv("KivMsgCatalogPath", path.c_str(), 1);
    }
    void TearDown() override {
        if (saved_) ::setenv("KivMsgCatalogPath", saved_->c_str(), 1);
        else ::unsetenv("KivMsgCatalogPath");
        fs::remove_all(directory_);
    }

    fs::path directory_;
    std::optional<std::string> saved_;
};

// The button's block is the first of the file, so it is the first child.
constexpr const char* kBuilt =
    "KivDlgDialog \"Settings\" 0x201: SetRectDimensions(1, 1, 200, 300, 0); SetDefaultButton(1024); "
    "SetGridRowResizable(1, 1)\n"
    "  KivDlgPushButton \"Apply\" 0x0: SetGridConstraints(1, 0, 1, 1, 4)\n"
    "  KivDlgFrame \"Options\" 0x1: SetGridConstraints(0, 0, 1, 1, 30)\n"
    "    KivDlgCheckButton \"Verbose\" 0x0: SetState(262144, 1); SetGridConstraints(0, 0, 1, 1, 2)\n"
    "    KivDlgSpinner \"Count\" 0x0: SetGridConstraints(1, 0, 1, 1, 0); SetRange(1, 9, 8, 1); "
    "SetFormat(\"%2.0f\")\n";

TEST_F(DescriptionPath, BuildFillsTheDialogAndFindsEveryChildByName) {
    auto dialog = NewWidget<KivDlgDialog>("Settings", 0x201);
    KivDialogBuilder builder("Settings");
    EXPECT_EQ(builder.GetDialog("Options"), nullptr);
    ASSERT_EQ(builder.Build(dialog.get()), 1);
    EXPECT_EQ(dialog->Dump(), kBuilt);
    for (const char* name : {"Options", "Verbose", "Count", "Apply"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(builder.GetDialog(name), nullptr);
        EXPECT_EQ(builder.GetDialog(name), dialog->FindDescendant(name));
    }
    EXPECT_EQ(builder.GetDialog("Settings"), nullptr);  // the parent is not registered
}

TEST_F(DescriptionPath, TwoBuildsShareOneNameTable) {
    auto first = NewWidget<KivDlgDialog>("Settings");
    auto second = NewWidget<KivDlgDialog>("Settings");
    KivDialogBuilder builder("Settings");
    ASSERT_EQ(builder.Build(first.get()), 1);
    KivDialog* first_apply = builder.GetDialog("Apply");
    ASSERT_EQ(builder.Build(second.get()), 1);
    EXPECT_EQ(first_apply->GetParent(), first.get());
    EXPECT_EQ(builder.GetDialog("Apply")->GetParent(), second.get());  // the newest of a name
    EXPECT_EQ(second->GetChildCount(), 2);

    // A copy shares the generator and keeps the description name.
    KivDialogBuilder copy(builder);
    EXPECT_EQ(copy.GetDialog("Apply"), builder.GetDialog("Apply"));
    auto third = NewWidget<KivDlgDialog>("Settings");
    ASSERT_EQ(copy.Build(third.get()), 1);
    EXPECT_EQ(builder.GetDialog("Count")->GetParent()->GetParent(), third.get());
}

// Build's answer stays 0 or 1; GetError says why it was 0, and is empty once
// a Build succeeds.
TEST_F(DescriptionPath, GetErrorSaysWhyBuildGaveZero) {
    fs::path broken = directory_ / "Broken.KivDlg";
    std::FILE* file = std::fopen(broken.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("KivDlgDialog Broken\n{\n  NAME = \"Broken\";\n}\n", file);  // a key the reader does not know
    std::fclose(file);
    auto dialog = NewWidget<KivDlgDialog>("D");
    auto frame = NewWidget<KivDlgFrame>("Settings");
    struct Case {
        const char* name;
        KivDialog* parent;
        const char* message;
    };
    const Case cases[] = {
        {"NotThere", dialog.get(), "Unable to access to : NotThere"},
        {"", dialog.get(), "No description name"},
        {"Settings", frame.get(), "The parent widget is not a KivDlgDialog"},
        {"Broken", dialog.get(), "Line 2 : closing brace expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KivDialogBuilder builder(c.name);
        KivString message("stale");
        EXPECT_EQ(builder.GetError(message), 0);
        EXPECT_EQ(message, "");
        EXPECT_EQ(builder.Build(c.parent), 0);
        EXPECT_EQ(builder.GetError(message), 1);
        EXPECT_EQ(message, c.message);
    }
    KivDialogBuilder builder("Settings");
    KivString message;
    ASSERT_EQ(builder.Build(frame.get()), 0);
    ASSERT_EQ(builder.Build(dialog.get()), 1);
    EXPECT_EQ(builder.GetError(message), 0);
    EXPECT_EQ(message, "");
}

TEST_F(DescriptionPath, NothingToLoadGivesZeroAndBuildsNothing) {
    auto dialog = NewWidget<KivDlgDialog>("D");
    KivDialogBuilder missing("NotThere");
    EXPECT_EQ(missing.Build(dialog.get()), 0);
    EXPECT_EQ(missing.GetDialog("Apply"), nullptr);
    KivDialogBuilder unnamed("");
    EXPECT_EQ(unnamed.Build(dialog.get()), 0);
    KivDialogBuilder by_default;
    EXPECT_EQ(by_default.Build(dialog.get()), 0);
    EXPECT_EQ(by_default.GetDialog("Apply"), nullptr);
    EXPECT_EQ(dialog->GetChildCount(), 0);
    EXPECT_TRUE(dialog->GetCalls().empty());
}

TEST_F(DescriptionPath, AParentOfAnotherClassIsRefused) {
    auto frame = NewWidget<KivDlgFrame>("Settings");
    KivDialogBuilder builder("Settings");
    EXPECT_EQ(builder.Build(frame.get()), 0);
    EXPECT_TRUE(frame->GetCalls().empty());
    EXPECT_EQ(frame->GetChildCount(), 0);
    EXPECT_EQ(builder.GetDialog("Apply"), nullptr);

    // Without a parent the load alone counts.
    EXPECT_EQ(builder.Build(nullptr), 1);
    EXPECT_EQ(builder.GetDialog("Apply"), nullptr);
}

}  // namespace
