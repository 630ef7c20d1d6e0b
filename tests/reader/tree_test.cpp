// Tree assembly: parents found by name in any order, children in file
// order, resizable containers sized from their children, any depth.
#include <string>
#include <vector>

#include "model/container_node.h"
#include "reader_support.h"

namespace {
std::vector<std::string> ChildNames(KivDBDialog* node) {
    std::vector<std::string> names;
    for (int i = 1; i <= node->GetChildCount(); ++i) names.push_back(node->GetChild(i)->GetName().CastToCharPtr());
    return names;
}

std::vector<int> GridSize(KivDBDialog* node) {
    int columns = 0, rows = 0;
    static_cast<KivDBContainer*>(node)->GetLayout(columns, rows);
    return {columns, rows};
}

TEST(Tree, ChildBeforeItsFatherIsAttachedTheSame) {
    for (const char* text : {"KivDlgPushButton B { FATHER = F1; }\nKivDlgFrame F1 { FATHER = D; }\nKivDlgDialog D { }",
                             "KivDlgDialog D { }\nKivDlgFrame F1 { FATHER = D; }\nKivDlgPushButton B { FATHER = F1; }"}) {
        Loaded loaded;
        LoadText(loaded, text);
        ASSERT_EQ(loaded.ok, 1);
        EXPECT_EQ(loaded.root->GetName(), "D");
        ASSERT_EQ(ChildNames(loaded.root), std::vector<std::string>{"F1"});
        KivDBDialog* frame = loaded.root->GetChild(1);
        EXPECT_EQ(frame->GetParent(), loaded.root);
        EXPECT_EQ(ChildNames(frame), std::vector<std::string>{"B"});
        EXPECT_EQ(frame->GetChild(1)->GetParent(), frame);
    }
}

TEST(Tree, ChildrenKeepFileOrderWithContextualMenusLast) {
    Loaded loaded;
    LoadText(loaded,
             "KivDlgDialog D { }\nKivDlgContextualMenu M { FATHER = D; }\nKivDlgLabel A { FATHER = D; }\n"
             "KivDlgLabel B { FATHER = D; }\nKivDlgLabel C { FATHER = D; }");
    ASSERT_EQ(loaded.ok, 1);
    EXPECT_EQ(ChildNames(loaded.root), (std::vector<std::string>{"A", "B", "C", "M"}));
}

TEST(Tree, ResizableContainersSpanTheirChildren) {
    Loaded loaded;
    LoadText(loaded,
             "KivDlgDialog D { ROWRES = { 4 }; }\nKivDlgFrame F { FATHER = D; }\n"
             "KivDlgLabel A { FATHER = F; GRID = { 0, 0, 1, 1, 0 }; }\n"
             "KivDlgLabel B { FATHER = F; GRID = { 1, 0, 3, 2, 0 }; }\n"
             "KivDlgLabel C { FATHER = F; GRID = { 9, 9, 0, 1, 0 }; }\n"
             "KivDlgFrame G { ROWRES = { 0, 1 }; FATHER = D; }\nKivDlgContainer H { FATHER = D; }\n"
             "KivDlgLabel I { FATHER = H; GRID = { 5, 5, 1, 1, 0 }; }");
    ASSERT_EQ(loaded.ok, 1);
    EXPECT_EQ(GridSize(FindNode(loaded.root, "F")), (std::vector<int>{3, 3}));
    EXPECT_EQ(GridSize(loaded.root), (std::vector<int>{1, 1}));        // children without GRID
    EXPECT_EQ(GridSize(FindNode(loaded.root, "G")), (std::vector<int>{1, 2}));  // no child: its ROWRES
    EXPECT_EQ(GridSize(FindNode(loaded.root, "H")), (std::vector<int>{0, 0}));  // not resizable
}

TEST(Tree, BlocksOutsideTheFirstTreeAreLeftOut) {
    Loaded loaded;
    LoadText(loaded,
             "KivDlgDialog D { }\nKivDlgLabel Lost { FATHER = Nobody; }\nKivDlgLabel Below { FATHER = Lost; }\n"
             "KivDlgDialog Second { }\nKivDlgLabel S1 { FATHER = Second; }\nKivDlgLabel A { FATHER = D; }");
    ASSERT_EQ(loaded.ok, 1);
    EXPECT_EQ(loaded.root->GetName(), "D");
    EXPECT_EQ(ChildNames(loaded.root), std::vector<std::string>{"A"});
}

TEST(Tree, FatherNamesWithTheSameWordXorStaySeparate) {
    Loaded loaded;
    LoadText(loaded,
             "KivDlgDialog D { }\nKivDlgFrame abcdefgh { FATHER = D; }\nKivDlgFrame efghabcd { FATHER = D; }\n"
             "KivDlgLabel X { FATHER = abcdefgh; }\nKivDlgLabel Y { FATHER = efghabcd; }");
    ASSERT_EQ(loaded.ok, 1);
    EXPECT_EQ(ChildNames(FindNode(loaded.root, "abcdefgh")), std::vector<std::string>{"X"});
    EXPECT_EQ(ChildNames(FindNode(loaded.root, "efghabcd")), std::vector<std::string>{"Y"});
}

TEST(Tree, HundredThousandNestedBlocks) {
    const int n = 100000;
    std::string text = "KivDlgDialog N0 { }\n";
    for (int i = 1; i < n; ++i)
        text += "KivDlgFrame N" + std::to_string(i) + " { FATHER = N" + std::to_string(i - 1) + "; }\n";
    Loaded loaded;
    LoadText(loaded, text);
    ASSERT_EQ(loaded.ok, 1) << loaded.error;
    int depth = 0;
    for (KivDBDialog* node = loaded.root; node; node = node->GetChild(1)) {
        EXPECT_EQ(node->GetName(), ("N" + std::to_string(depth)).c_str());
        ++depth;
        if (node->GetChildCount() != (depth < n ? 1 : 0)) FAIL() << "at depth " << depth;
    }
    EXPECT_EQ(depth, n);
}

TEST(Tree, HundredThousandSiblings) {
    const int n = 100000;
    std::string text = "KivDlgDialog D { }\n";
    for (int i = 0; i < n; ++i)
        text += "KivDlgPushButton B" + std::to_string(i) + " { FATHER = D; GRID = { " + std::to_string(i % 1000) +
                ", 0, 1, 1, 0 }; }\n";
    Loaded loaded;
    LoadText(loaded, text);
    ASSERT_EQ(loaded.ok, 1) << loaded.error;
    ASSERT_EQ(loaded.root->GetChildCount(), n);
    EXPECT_EQ(loaded.root->GetChild(1)->GetName(), "B0");
    EXPECT_EQ(loaded.root->GetChild(n)->GetName(), ("B" + std::to_string(n - 1)).c_str());
    EXPECT_EQ(GridSize(loaded.root), (std::vector<int>{1, 1000}));
}
}  // namespace
