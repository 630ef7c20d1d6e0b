#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/application.h"
#include "host/widgets.h"

namespace {
// A widget made without parent belongs to the test.
struct ReleaseWidget {
    void operator()(KivDialog* widget) const { widget->Release(); }
};
template <typename W>
using Owned = std::unique_ptr<W, ReleaseWidget>;
template <typename W>
Owned<W> Make(const char* name, std::uint64_t style = 0) {
    return Owned<W>(new W(static_cast<KivDialog*>(nullptr), name, style));
}
}  // namespace

TEST(KivDialogRecording, KeepsEveryCallInOrderWithItsArguments) {
    auto spinner = Make<KivDlgSpinner>("Spin", 0x20000);
    spinner->SetGridConstraints(1, 2, 3, 4, 30);
    spinner->SetMinMaxStep(0.0, 10.0, 2.5, 1);
    spinner->SetRange(-1.5f, 0.1f, 10.f);
    spinner->SetUnit(KivDlgControl::Meter);
    spinner->SetPrecision(3);
    spinner->SetFormat("%5.2f");
    spinner->SetFormat(nullptr);
    EXPECT_EQ(spinner->GetCallsText(),
              "SetGridConstraints(1, 2, 3, 4, 30); SetMinMaxStep(0, 10, 2.5, 1); SetRange(-1.5, 0.1, 10, 1); "
              "SetUnit(2, 0); SetPrecision(3, 0); SetFormat(\"%5.2f\"); SetFormat(null)");
    EXPECT_EQ(spinner->GetCallCount("SetFormat"), 2);
    ASSERT_TRUE(spinner->GetLastCall("SetFormat"));
    EXPECT_EQ(spinner->GetLastCall("SetFormat")->Text(), "SetFormat(null)");
    EXPECT_EQ(spinner->GetLastCall("SetRange")->arguments, (std::vector<std::string>{"-1.5", "0.1", "10", "1"}));
    // What was never called leaves no record.
    EXPECT_EQ(spinner->GetCallCount("SetMagnitude"), 0);
    EXPECT_FALSE(spinner->GetLastCall("SetMagnitude"));
    EXPECT_EQ(spinner->GetCallCount(nullptr), 0);
    EXPECT_FALSE(spinner->GetLastCall(nullptr));
    EXPECT_EQ(Make<KivDlgLabel>("L")->GetCallsText(), "");
}

TEST(KivDialogRecording, NumbersDoNotFollowTheProcessLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = previous ? previous : "C";
    bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    auto slider = Make<KivDlgSlider>("S");
    slider->SetRange(0.25f, 1e6f, 20);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(slider->GetCallsText(), "SetRange(0.25, 1e+06, 20)");
    if (!switched) GTEST_LOG_(INFO) << "no comma locale installed; checked under C only";
}

TEST(KivDialogRecording, TextsAreQuotedAndArraysBoundedByTheirCount) {
    auto notify = Make<KivDlgNotify>("N");
    notify->SetText("say \"hi\"\n\\ \x01");
    EXPECT_EQ(notify->GetCallsText(), "SetText(\"say \\\"hi\\\"\\n\\\\ \\x01\")");

    auto list = Make<KivDlgMultiList>("M");
    KivUnicodeString titles[] = {"A", "B b"};
    list->SetColumnTitles(2, titles);
    list->SetColumnTitles(2, nullptr);
    list->SetColumnTitles(-1, titles);
    EXPECT_EQ(list->GetCallsText(),
              "SetColumnTitles(2, [\"A\", \"B b\"]); SetColumnTitles(2, null); SetColumnTitles(-1, [])");
}

TEST(KivDialogHierarchy, ChildrenInOrderAndFoundByName) {
    auto dialog = Make<KivDlgDialog>("D", 1);
    auto* frame = new KivDlgFrame(dialog.get(), "F", 0);
    auto* ok = new KivDlgPushButton(frame, "OK", 0);
    auto* tabs = new KivDlgTabContainer(dialog.get(), "T", 0);
    auto* page = new KivDlgTabPage(tabs, "P", 1);
    auto* twin = new KivDlgLabel(page, "OK", 0);

    EXPECT_EQ(dialog->GetChildCount(), 2);
    EXPECT_EQ(dialog->GetChild(1), frame);
    EXPECT_EQ(dialog->GetChild(2), tabs);
    EXPECT_EQ(dialog->GetChild(0), nullptr);
    EXPECT_EQ(dialog->GetChild(3), nullptr);
    EXPECT_EQ(ok->GetParent(), frame);
    EXPECT_EQ(page->GetParent(), tabs);
    // Pre-order: the first "OK" is the button, not the later label.
    EXPECT_EQ(dialog->FindDescendant("OK"), ok);
    EXPECT_EQ(tabs->FindDescendant("OK"), twin);
    EXPECT_EQ(dialog->FindDescendant("D"), nullptr);
    EXPECT_EQ(dialog->FindDescendant("nothing"), nullptr);
}

TEST(KivDialogHierarchy, DumpShowsClassNameStyleAndCalls) {
    auto dialog = Make<KivDlgDialog>("Main", 0x201);
    dialog->SetRectDimensions(1, 1, 200, 300, 0);
    dialog->SetDefaultButton(0);
    auto* frame = new KivDlgFrame(dialog.get(), "Box", 0x1);
    frame->SetGridRowResizable(0);
    new KivDlgLabel(frame, "Text", 0x100000);
    auto* ok = new KivDlgPushButton(dialog.get(), "OK", 0);
    ok->SetGridConstraints(1, 0, 1, 1, 2);
    EXPECT_EQ(dialog->Dump(),
              "KivDlgDialog \"Main\" 0x201: SetRectDimensions(1, 1, 200, 300, 0); SetDefaultButton(0)\n"
              "  KivDlgFrame \"Box\" 0x1: SetGridRowResizable(0, 1)\n"
              "    KivDlgLabel \"Text\" 0x100000\n"
              "  KivDlgPushButton \"OK\" 0x0: SetGridConstraints(1, 0, 1, 1, 2)\n");
}

TEST(KivDialogHierarchy, ParentReleasesItsSubtreeAndAReleasedChildLeavesIt) {
    auto dialog = Make<KivDlgDialog>("D");
    auto* first = new KivDlgFrame(dialog.get(), "A", 0);
    new KivDlgLabel(first, "A1", 0);
    auto* second = new KivDlgFrame(dialog.get(), "B", 0);
    second->Release();  // its owner may also let it go early
    EXPECT_EQ(dialog->GetChildCount(), 1);
    EXPECT_EQ(dialog->FindDescendant("B"), nullptr);

    // A descendant with a reference of its own outlives the parent, detached,
    // with its own subtree.
    auto* kept = new KivDlgFrame(first, "Kept", 0);
    new KivDlgLabel(kept, "Inner", 0);
    kept->AddRef();
    dialog.reset();
    EXPECT_EQ(kept->GetParent(), nullptr);
    EXPECT_EQ(kept->GetChildCount(), 1);
    kept->Release();
}

TEST(KivDialogHierarchy, WidgetsMadeInARowLieSideBySideAndMayGoOnAnotherThread) {
    auto dialog = Make<KivDlgDialog>("D");
    std::vector<KivDialog*> made;
    for (int i = 0; i < 1000; ++i) made.push_back(new KivDlgLabel(dialog.get(), "L", 0));
    const std::ptrdiff_t slot = (sizeof(KivDlgLabel) + 63) / 64 * 64;
    int jumps = 0;
    for (std::size_t i = 1; i < made.size(); ++i)
        jumps += reinterpret_cast<char*>(made[i]) - reinterpret_cast<char*>(made[i - 1]) != slot;
    EXPECT_LE(jumps, 1000 / static_cast<int>(KivObjectPool::kSlabBytes / slot) + 1);
    std::thread([&dialog] { dialog.reset(); }).join();
}

TEST(KivDialogHierarchy, DeepChainsAreWalkedAndReleasedWithoutRecursion) {
    auto root = Make<KivDlgContainer>("root");
    KivDialog* last = root.get();
    for (int i = 0; i < 200000; ++i) last = new KivDlgContainer(last, "c", 0);
    new KivDlgLabel(last, "leaf", 0);
    EXPECT_NE(root->FindDescendant("leaf"), nullptr);
    root.reset();
}

TEST(KivDialogClasses, EveryClassKnowsItsNameAndBases) {
    KivDialog parent(static_cast<KivDialog*>(nullptr), "parent", 0);
    KivInteractiveApplication application;
    KivDlgTabContainer tabs(static_cast<KivDialog*>(nullptr), "tabs", 0);
    struct Row {
        KivDialog* widget;
        const char* name;
        const char* base;
    };
    std::vector<Row> rows = {
        {new KivDlgDocument(&application, "w", 0), "KivDlgDocument", "KivDlgWindow"},
        {new KivDlgDialog(&parent, "w", 0), "KivDlgDialog", "KivDlgWindow"},
        {new KivDlgNotify(&application, "w", 0), "KivDlgNotify", "KivDialog"},
        {new KivDlgFile(&parent, "w", 0), "KivDlgFile", "KivDialog"},
        {new KivDlgContainer(&parent, "w", 0), "KivDlgContainer", "KivDialog"},
        {new KivDlgSplitter(&parent, "w", 0), "KivDlgSplitter", "KivDialog"},
        {new KivDlgTabContainer(&parent, "w", 0), "KivDlgTabContainer", "KivDialog"},
        {new KivDlgTabPage(&tabs, "w", 0), "KivDlgTabPage", "KivDialog"},
        {new KivDlgFrame(&parent, "w", 0), "KivDlgFrame", "KivDialog"},
        {new KivDlgIconBox(&parent, "w", 0), "KivDlgIconBox", "KivDialog"},
        {new KivDlgBlackBox(&parent, "w", 0), "KivDlgBlackBox", "KivDialog"},
        {new KivDlgToolBar(&parent, "w", 0), "KivDlgToolBar", "KivDialog"},
        {new KivDlgStatusBar(&parent, "w", 0), "KivDlgStatusBar", "KivDialog"},
        {new KivDlgBarMenu(&parent, "w", 0), "KivDlgBarMenu", "KivDialog"},
        {new KivDlgSubMenu(&parent, "w", 0), "KivDlgSubMenu", "KivDialog"},
        {new KivDlgContextualMenu(&parent, "w", 0), "KivDlgContextualMenu", "KivDialog"},
        {new KivDlgPushButton(&parent, "w", 0), "KivDlgPushButton", "KivDialog"},
        {new KivDlgRadioButton(&parent, "w", 0), "KivDlgRadioButton", "KivDialog"},
        {new KivDlgCheckButton(&parent, "w", 0), "KivDlgCheckButton", "KivDialog"},
        {new KivDlgSelectorList(&parent, "w", 0), "KivDlgSelectorList", "KivDialog"},
        {new KivDlgMultiList(&parent, "w", 0), "KivDlgMultiList", "KivDialog"},
        {new KivDlgCombo(&parent, "w", 0), "KivDlgCombo", "KivDlgControl"},
        {new KivDlgEditor(&parent, "w", 0), "KivDlgEditor", "KivDlgControl"},
        {new KivDlgSpinner(&parent, "w", 0), "KivDlgSpinner", "KivDlgControl"},
        {new KivDlgSlider(&parent, "w", 0), "KivDlgSlider", "KivDialog"},
        {new KivDlgScrollBar(&parent, "w", 0), "KivDlgScrollBar", "KivDialog"},
        {new KivDlgSeparator(&parent, "w", 0), "KivDlgSeparator", "KivDialog"},
        {new KivDlgLabel(&parent, "w", 0), "KivDlgLabel", "KivDialog"},
        {new KivDlgProgress(&parent, "w", 0), "KivDlgProgress", "KivDialog"},
        {new KivDlgPushItem(&parent, "w", 0), "KivDlgPushItem", "KivDialog"},
        {new KivDlgRadioItem(&parent, "w", 0), "KivDlgRadioItem", "KivDialog"},
        {new KivDlgCheckItem(&parent, "w", 0), "KivDlgCheckItem", "KivDialog"},
        {new KivDlgSeparatorItem(&parent, "w", 0), "KivDlgSeparatorItem", "KivDialog"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(row.widget->IsA(), row.name);
        EXPECT_TRUE(row.widget->IsAKindOf(row.base));
        EXPECT_TRUE(row.widget->IsAKindOf("KivDialog"));
        EXPECT_TRUE(row.widget->IsAKindOf("KivBaseUnknown"));
        EXPECT_FALSE(row.widget->IsAKindOf("KivDlgFrame") && std::string(row.name) != "KivDlgFrame");
    }
}

TEST(KivDialogClasses, MagnitudeAndUnitTablesFollowTheEnumerations) {
    EXPECT_STREQ(KivDialog::MagnitudeName[KivDlgControl::Length], "Length");
    EXPECT_STREQ(KivDialog::MagnitudeName[KivDlgControl::Speed], "Speed");
    EXPECT_EQ(KivDialog::MagnitudeName[KivDlgControl::Speed + 1], nullptr);
    EXPECT_STREQ(KivDialog::UnitName[KivDlgControl::Millimeter], "Millimeter");
    EXPECT_STREQ(KivDialog::UnitName[KivDlgControl::Newton], "Newton");
    EXPECT_STREQ(KivDialog::UnitName[KivDlgControl::Percent], "Percent");
    EXPECT_EQ(KivDialog::UnitName[KivDlgControl::Percent + 1], nullptr);
}

TEST(KivApplication, OwnsItsWindowsUntilClosedOrDestroyed) {
    KivInteractiveApplication application;
    auto* dialog = new KivDlgDialog(&application, "D", 1);
    new KivDlgPushButton(dialog, "OK", 0);
    auto* document = new KivDlgDocument(&application, "Doc", 1);
    EXPECT_EQ(dialog->GetApplication(), &application);
    EXPECT_EQ(application.GetWindowCount(), 2);
    EXPECT_EQ(application.GetWindow(1), dialog);
    EXPECT_EQ(application.GetWindow(3), nullptr);
    EXPECT_EQ(application.CloseWindow(document), 1);
    EXPECT_EQ(application.CloseWindow(document), 0);
    EXPECT_EQ(application.CloseWindow(nullptr), 0);
    EXPECT_EQ(application.GetWindowCount(), 1);
    // The dialog and its button go with the application.
}

TEST(KivApplication, MainApplicationServesSeveralThreads) {
    KivInteractiveApplication* running = KivApplication::MainApplication();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(KivApplication::MainApplication(), running);
    int before = running->GetWindowCount();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([running] {
            for (int i = 0; i < 200; ++i) {
                auto* dialog = new KivDlgDialog(running, "D", 1);
                new KivDlgFrame(dialog, "F", 1);
                if (i % 2) running->CloseWindow(dialog);
                else dialog->Release();  // a window released by its user leaves the application too
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(running->GetWindowCount(), before);
}
