// The widget generator's frame: dispatch by kind, the walk, the name table.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "builder/dialog_generator.h"
#include "builder/kind_table_private.h"
#include "builder/name_table_private.h"
#include "builder_fixture.h"

namespace {

std::vector<std::string> ChildNames(const KivDialog* widget) {
    std::vector<std::string> names;
    for (int i = 1; i <= widget->GetChildCount(); ++i) names.emplace_back(widget->GetChild(i)->GetName().View());
    return names;
}

}  // namespace

TEST(WidgetKinds, EveryKindButTheCustomOnesHasItsWidgetClass) {
    int count = 0;
    const KivDBWidgetKind* rows = AllWidgetKinds(count);
    int expected = 0;
    for (int code = -5; code <= 200; ++code) {
        SCOPED_TRACE(code);
        const KivDBWidgetKind* row = FindWidgetKind(code);
        const bool has_widget = FindKind(code) && code != 111 && code != 112;
        ASSERT_EQ(row != nullptr, has_widget);
        if (!row) continue;
        ++expected;
        EXPECT_EQ(GetDLGString(code), row->widget_class()->GetName());
        ASSERT_NE(row->build, nullptr);

        // Built for real under a parent it may take.
        Owned<KivDBDialog> node(NewNode(code, "w"));
        node->SetStyle(KivDlgCtrHorizontal);
        auto frame = NewWidget<KivDlgFrame>("parent");
        auto tabs = NewWidget<KivDlgTabContainer>("tabs");
        KivDialog* parent = code == 14 ? static_cast<KivDialog*>(tabs.get()) : frame.get();
        KivDialog* widget = row->build(node.get(), parent);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(GetDLGString(code), widget->IsA());
        // A dialog of the kind, made on nothing, has the same class and style.
        KivDialog* detached = KivDBDialogGenerator::MakeDetachedWidget(node.get());
        ASSERT_NE(detached, nullptr);
        EXPECT_STREQ(detached->IsA(), widget->IsA());
        EXPECT_EQ(detached->GetStyle(), widget->GetStyle());
        EXPECT_EQ(KivDBDialogGenerator::GetWidgetStyle(node.get()), widget->GetStyle());
        EXPECT_EQ(detached->GetParent(), nullptr);
        EXPECT_EQ(detached->GetApplication(), nullptr);
        EXPECT_EQ(detached->GetCallCount("SetGridConstraints") + detached->GetChildCount(), 0);
        detached->Release();
        if (widget->GetApplication()) CloseOnApplication(widget);
    }
    EXPECT_EQ(count, expected);
    for (int i = 1; i < count; ++i) EXPECT_LT(rows[i - 1].code, rows[i].code);
}

TEST(DialogGenerator, RefusesNullNodesUnknownKindsAndMissingParents) {
    KivDBDialogGenerator generator;
    auto frame = NewWidget<KivDlgFrame>("F");
    EXPECT_EQ(generator.BuildDialog(nullptr, frame.get()), nullptr);
    for (int kind : {0, 5, 100, 111, 112, 200, -1}) {
        Owned<KivDBDialog> node(NewNode(kind, "X"));
        EXPECT_EQ(generator.BuildDialog(node.get(), frame.get()), nullptr) << kind;
    }
    Owned<KivDBDialog> button(NewNode(101, "B"));
    EXPECT_EQ(generator.BuildDialog(button.get(), nullptr), nullptr);
    // A tab page needs a tab container.
    Owned<KivDBDialog> page(NewNode(14, "P"));
    EXPECT_EQ(generator.BuildDialog(page.get(), frame.get()), nullptr);
    EXPECT_EQ(frame->GetChildCount(), 0);
    EXPECT_EQ(generator.GetRegisteredCount(), 0);
    EXPECT_EQ(generator.GetCapacity(), 0);
    EXPECT_EQ(generator.GetDialog("B"), nullptr);
    EXPECT_EQ(generator.GetDialog(""), nullptr);
}

TEST(DialogGenerator, TopLevelWindowWithoutParentIsMadeOnTheRunningApplication) {
    Owned<KivDBDialog> dialog(NewNode(2, "D"));
    AddNode(AddNode(dialog.get(), 15, "F"), 101, "OK");
    KivDBDialogGenerator generator;
    KivDialog* window = generator.BuildDialog(dialog.get(), nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetApplication(), KivApplication::MainApplication());
    EXPECT_EQ(generator.GetDialog("D"), window);
    EXPECT_EQ(generator.GetDialog("OK")->GetParent(), generator.GetDialog("F"));
    EXPECT_EQ(generator.GetDialog("F")->GetParent(), window);
    CloseOnApplication(window);

    // A document is made on the application even when given a parent.
    Owned<KivDBDialog> document(NewNode(1, "Doc"));
    auto frame = NewWidget<KivDlgFrame>("F");
    KivDialog* made = generator.BuildDialog(document.get(), frame.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetParent(), nullptr);
    EXPECT_EQ(made->GetApplication(), KivApplication::MainApplication());
    CloseOnApplication(made);
}

TEST(DialogGenerator, BuildsInPreOrderSkippingKindsWithoutWidget) {
    Owned<KivDBDialog> root(NewNode(15, "Root"));
    AddNode(root.get(), 122, "A");
    KivDBDialog* custom = AddNode(root.get(), 111, "Custom");
    AddNode(custom, 122, "Hidden");
    KivDBDialog* box = AddNode(root.get(), 15, "B");
    AddNode(box, 101, "B1");
    AddNode(box, 101, "B2");
    AddNode(root.get(), 33, "Menu");
    AddNode(root.get(), 122, "C");

    KivDBDialogGenerator generator;
    auto parent = NewWidget<KivDlgFrame>("parent");
    KivDialog* built = generator.BuildDialog(root.get(), parent.get());
    ASSERT_NE(built, nullptr);
    // The contextual menu stays behind the layout children, as in the node.
    EXPECT_EQ(ChildNames(built), (std::vector<std::string>{"A", "B", "C", "Menu"}));
    EXPECT_EQ(ChildNames(generator.GetDialog("B")), (std::vector<std::string>{"B1", "B2"}));
    EXPECT_EQ(generator.GetDialog("Custom"), nullptr);
    EXPECT_EQ(generator.GetDialog("Hidden"), nullptr);
    EXPECT_EQ(generator.GetRegisteredCount(), 7);
    EXPECT_EQ(parent->Dump(),
              "KivDlgFrame \"parent\" 0x0\n"
              "  KivDlgFrame \"Root\" 0x1\n"
              "    KivDlgLabel \"A\" 0x0\n"
              "    KivDlgFrame \"B\" 0x1\n"
              "      KivDlgPushButton \"B1\" 0x0\n"
              "      KivDlgPushButton \"B2\" 0x0\n"
              "    KivDlgLabel \"C\" 0x0\n"
              "    KivDlgContextualMenu \"Menu\" 0x0\n");
}

TEST(DialogGenerator, BuildDialogChildrenConfiguresTheParentAndRegistersOnlyTheChildren) {
    Owned<KivDBDialog> root(NewNode(2, "Main"));
    root->SetHeight(10);
    root->SetWidth(20);
    AddNode(root.get(), 122, "L");
    KivDBDialogGenerator generator;
    auto dialog = NewWidget<KivDlgDialog>("Main", 1);
    EXPECT_EQ(generator.BuildDialogChildren(root.get(), dialog.get()), dialog.get());
    EXPECT_EQ(dialog->GetCallsText(), "SetRectDimensions(1, 1, 10, 20, 0); SetDefaultButton(0)");
    EXPECT_EQ(generator.GetDialog("Main"), nullptr);
    EXPECT_EQ(generator.GetDialog("L")->GetParent(), dialog.get());

    EXPECT_EQ(generator.BuildDialogChildren(root.get(), nullptr), nullptr);
    EXPECT_EQ(generator.BuildDialogChildren(nullptr, dialog.get()), nullptr);
    // Kind 0: nothing applied, nothing built.
    Owned<KivDBDialog> blank(NewNode(0, "blank"));
    AddNode(blank.get(), 122, "Never");
    EXPECT_EQ(generator.BuildDialogChildren(blank.get(), dialog.get()), dialog.get());
    EXPECT_EQ(generator.GetDialog("Never"), nullptr);
    // A kind without settings goes straight to its children.
    Owned<KivDBDialog> menu(NewNode(31, "Bar"));
    AddNode(menu.get(), 32, "File");
    auto bar = NewWidget<KivDlgBarMenu>("Bar");
    EXPECT_EQ(generator.BuildDialogChildren(menu.get(), bar.get()), bar.get());
    EXPECT_NE(generator.GetDialog("File"), nullptr);
}

TEST(DialogGenerator, RefusesNodesAndWidgetsOfTheWrongClass) {
    KivDBDialogGenerator generator;
    // A dialog description applied to a frame: nothing applied, nothing built.
    Owned<KivDBDialog> root(NewNode(2, "Main"));
    AddNode(root.get(), 122, "L");
    auto frame = NewWidget<KivDlgFrame>("F");
    EXPECT_EQ(generator.BuildDialogChildren(root.get(), frame.get()), nullptr);
    EXPECT_EQ(frame->GetCalls().size(), 0u);
    EXPECT_EQ(frame->GetChildCount(), 0);
    EXPECT_EQ(generator.GetDialog("L"), nullptr);

    // Plain description nodes where container or component settings are read.
    auto dialog = NewWidget<KivDlgDialog>("D");
    auto spinner = NewWidget<KivDlgSpinner>("S");
    for (auto [kind, widget] : {std::pair<int, KivDialog*>{2, dialog.get()}, {108, spinner.get()}}) {
        SCOPED_TRACE(kind);
        Owned<KivDBDialog> plain(new KivDBDialog);
        plain->SetKind(kind);
        plain->SetName("Plain");
        EXPECT_EQ(generator.BuildDialog(plain.get(), frame.get()), nullptr);
        EXPECT_EQ(generator.BuildDialogChildren(plain.get(), widget), nullptr);
        EXPECT_EQ(widget->GetCalls().size(), 0u);
    }
    EXPECT_EQ(frame->GetChildCount(), 0);
    // Kinds that read only the common settings take a plain node.
    Owned<KivDBDialog> label(new KivDBDialog);
    label->SetKind(122);
    label->SetName("Plain");
    label->SetItemLayout(0, 0, 1, 1, 0);
    KivDialog* made = generator.BuildDialog(label.get(), frame.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetCallsText(), "SetGridConstraints(0, 0, 1, 1, 0)");
}

TEST(DialogGenerator, DeepTreesBuildWithoutRecursion) {
    Owned<KivDBDialog> root(NewNode(11, "level"));
    KivDBDialog* last = root.get();
    for (int i = 0; i < 100000; ++i) last = AddNode(last, 11, "level");
    AddNode(last, 122, "bottom");
    auto parent = NewWidget<KivDlgFrame>("parent");
    KivDBDialogGenerator generator;
    ASSERT_NE(generator.BuildDialog(root.get(), parent.get()), nullptr);
    KivDialog* bottom = generator.GetDialog("bottom");
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->GetParent(), generator.GetDialog("level"));  // the newest "level" is the deepest
    EXPECT_EQ(generator.GetRegisteredCount(), 100002);
}

TEST(NameTable, NameHashXorsLittleEndianWords) {
    EXPECT_EQ(KivDBNameHash(""), 0x0u);
    EXPECT_EQ(KivDBNameHash("abc"), 0x636261u);
    EXPECT_EQ(KivDBNameHash("abcde"), 0x64636204u);
    EXPECT_EQ(KivDBNameHash("abcdefgh"), KivDBNameHash("efghabcd"));
}

TEST(NameTable, GrowsInStepsOfFiftyAndFindsEveryName) {
    KivDBDialogGenerator generator;
    auto parent = NewWidget<KivDlgFrame>("parent");
    std::vector<Owned<KivDBDialog>> nodes;
    auto add = [&](const std::string& name) {
        nodes.emplace_back(NewNode(122, name.c_str()));
        return generator.BuildDialog(nodes.back().get(), parent.get());
    };
    for (int i = 0; i < 50; ++i) add("n" + std::to_string(i));
    EXPECT_EQ(generator.GetCapacity(), 50);
    add("n50");
    EXPECT_EQ(generator.GetCapacity(), 100);
    for (int i = 51; i < 101; ++i) add("n" + std::to_string(i));
    EXPECT_EQ(generator.GetCapacity(), 150);
    for (int i = 0; i < 101; ++i) {
        KivDialog* found = generator.GetDialog(("n" + std::to_string(i)).c_str());
        ASSERT_NE(found, nullptr) << i;
        EXPECT_EQ(found->GetName(), ("n" + std::to_string(i)).c_str());
    }
    EXPECT_EQ(generator.GetDialog("n101"), nullptr);
}

// A generator that builds a frame of each name given under one parent.
class NameTableFrames : public ::testing::Test {
protected:
    KivDialog* add(const char* name) {
        nodes.emplace_back(NewNode(122, name));
        return generator.BuildDialog(nodes.back().get(), parent.get());
    }

    KivDBDialogGenerator generator;
    Owned<KivDlgFrame> parent = NewWidget<KivDlgFrame>("parent");
    std::vector<Owned<KivDBDialog>> nodes;
};

TEST_F(NameTableFrames, SharedHashesAndRepeatedNames) {
    KivDialog* first = add("abcdefgh");
    KivDialog* second = add("efghabcd");
    KivDialog* third = add("ghabcdef");  // same words in another order
    EXPECT_EQ(generator.GetDialog("abcdefgh"), first);
    EXPECT_EQ(generator.GetDialog("efghabcd"), second);
    EXPECT_EQ(generator.GetDialog("ghabcdef"), third);
    EXPECT_EQ(generator.GetDialog("cdefghab"), nullptr);  // same hash, never registered

    KivDialog* again = add("abcdefgh");
    EXPECT_EQ(generator.GetDialog("abcdefgh"), again);  // the newest of a name
    EXPECT_EQ(generator.GetRegisteredCount(), 4);
}

// Lookups in registration order take a shortcut; a name registered again
// after the one the shortcut would take must still give its newest widget.
TEST_F(NameTableFrames, InOrderLookupsStillFindTheNewest) {
    KivDialog* a = add("a");
    KivDialog* b = add("b");
    EXPECT_EQ(generator.GetDialog("a"), a);
    EXPECT_EQ(generator.GetDialog("b"), b);
    EXPECT_EQ(generator.GetDialog("a"), a);  // out of order
    EXPECT_EQ(generator.GetDialog("c"), nullptr);
    KivDialog* a2 = add("a");
    EXPECT_EQ(generator.GetDialog("a"), a2);
    EXPECT_EQ(generator.GetDialog("b"), b);
    EXPECT_EQ(generator.GetDialog("a"), a2);
}

TEST(DialogGenerator, CopiesShareOneNameTable) {
    auto parent = NewWidget<KivDlgFrame>("parent");
    Owned<KivDBDialog> a(NewNode(122, "A"));
    Owned<KivDBDialog> b(NewNode(122, "B"));
    auto original = std::make_unique<KivDBDialogGenerator>();
    KivDBDialogGenerator copy(*original);
    KivDialog* made_a = original->BuildDialog(a.get(), parent.get());
    KivDialog* made_b = copy.BuildDialog(b.get(), parent.get());
    EXPECT_EQ(copy.GetDialog("A"), made_a);
    EXPECT_EQ(original->GetDialog("B"), made_b);

    KivDBDialogGenerator assigned;
    assigned = *original;
    original.reset();  // the table lives on with its other holders
    EXPECT_EQ(assigned.GetDialog("A"), made_a);
    EXPECT_EQ(copy.GetDialog("B"), made_b);
    assigned = assigned;
    EXPECT_EQ(assigned.GetRegisteredCount(), 2);
}

TEST(DialogGenerator, ThreadsBuildTheirOwnDialogsOnTheRunningApplication) {
    std::vector<std::thread> threads;
    std::vector<int> found(8, 0);
    for (std::size_t t = 0; t < found.size(); ++t)
        threads.emplace_back([&found, t] {
            for (int i = 0; i < 50; ++i) {
                Owned<KivDBDialog> dialog(NewNode(2, "D"));
                AddNode(AddNode(dialog.get(), 15, "F"), 101, "OK");
                KivDBDialogGenerator generator;
                KivDialog* window = generator.BuildDialog(dialog.get(), nullptr);
                if (window && generator.GetDialog("OK") && generator.GetDialog("OK")->GetParent() == generator.GetDialog("F"))
                    ++found[t];
                CloseOnApplication(window);
            }
        });
    for (auto& thread : threads) thread.join();
    for (int count : found) EXPECT_EQ(count, 50);
}
