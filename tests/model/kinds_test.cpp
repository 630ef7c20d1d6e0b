#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/component_node.h"
#include "model/container_node.h"
#include "model/kinds.h"

namespace {

struct Releaser {
    void operator()(KivBaseUnknown* object) const { object->Release(); }
};
using Node = std::unique_ptr<KivDBDialog, Releaser>;

// A node of that kind holding children of the given kinds (added in order).
Node MakeNode(int kind, std::vector<int> children = {}) {
    Node node(kind > 100 ? static_cast<KivDBDialog*>(new KivDBComponent) : new KivDBContainer);
    node->SetKind(kind);
    for (int child_kind : children) {
        KivDBDialog* child = child_kind > 100 ? static_cast<KivDBDialog*>(new KivDBComponent) : new KivDBContainer;
        child->SetKind(child_kind);
        node->AddChild(child);
    }
    return node;
}

KivKindGroup GroupOfRange(int code) {
    if (code <= 4) return KivKindGroup::Window;
    if (code <= 19) return KivKindGroup::Container;
    if (code <= 22) return KivKindGroup::Bar;
    if (code <= 33) return KivKindGroup::Menu;
    if (code <= 112) return KivKindGroup::Control;
    if (code <= 123) return KivKindGroup::PassiveControl;
    return KivKindGroup::MenuItem;
}

}  // namespace

// Walks every code from below the table to above it: the table is sorted,
// each kind is found by its code, and its facts agree with the code ranges
// and with the free functions.
TEST(Kinds, TableIsCompleteAndConsistent) {
    const std::set<int> expected = {1,   2,   3,   4,   11,  12,  13,  14,  15,  16,  19,  21,
                                    22,  31,  32,  33,  101, 102, 103, 104, 105, 106, 107, 108,
                                    109, 110, 111, 112, 121, 122, 123, 131, 132, 133, 134};
    ASSERT_EQ(KindCount(), static_cast<int>(expected.size()));
    std::set<std::string> class_names;
    for (int i = 1; i < KindCount(); ++i) EXPECT_LT(AllKinds()[i - 1].code, AllKinds()[i].code);
    for (int code : {255, 256, 100000, -100000}) {
        EXPECT_EQ(FindKind(code), nullptr) << code;
        EXPECT_EQ(KindClassName(code), "Unknown") << code;
    }
    for (int code = -3; code <= 140; ++code) {
        SCOPED_TRACE(code);
        const KivKindInfo* kind = FindKind(code);
        ASSERT_EQ(kind != nullptr, expected.count(code) == 1);
        EXPECT_EQ(IsDLGContainer(code), code < 100 && code != 0 ? 1 : 0);
        EXPECT_EQ(IsDLGComponent(code), code > 100 ? 1 : 0);
        if (!kind) {
            EXPECT_EQ(GetDLGString(code), "Unknown");
            EXPECT_EQ(KindClassName(code), "Unknown");
            EXPECT_EQ(GetDLGIcon(code), "Unknown");
            EXPECT_FALSE(IsNonLayoutKind(code));
            continue;
        }
        EXPECT_EQ(kind->code, code);
        EXPECT_EQ(kind->group, GroupOfRange(code));
        EXPECT_EQ(kind->layout_child, !(code == 21 || code == 22 || code == 31 || code == 33));
        EXPECT_EQ(IsNonLayoutKind(code), !kind->layout_child);
        EXPECT_EQ(GetDLGString(code), kind->class_name);
        EXPECT_EQ(KindClassName(code), kind->class_name);
        EXPECT_EQ(GetDLGIcon(code), kind->icon_name);
        EXPECT_TRUE(class_names.insert(kind->class_name).second);
        // The icon name is the lower-case class name without its prefix,
        // except for the contextual menu's historical spelling.
        std::string icon = std::string(kind->class_name).substr(3);
        for (char& ch : icon) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(code == 33 ? "dlgcontextuammenu" : icon, kind->icon_name);
        EXPECT_EQ(MakeNode(code)->GetDialogClass(), code == 111 || code == 112 ? "" : kind->class_name);
        EXPECT_EQ(kind->maker != KivKindMaker::Toolkit, code == 111 || code == 112);
        // Only containers lay out a grid of their own or are sized from one.
        EXPECT_TRUE(!(kind->own_grid || kind->sized_by_children) || IsDLGContainer(code));
    }
    EXPECT_EQ(GetDLGString(112), "KivDlgLitteralEditor");
    EXPECT_EQ(IsDLGContainer(-1), 1);
    EXPECT_EQ(IsDLGContainer(100) + IsDLGComponent(100), 0);
    EXPECT_EQ(GetDLGString(200), "Unknown");
    EXPECT_EQ(MakeNode(0)->GetDialogClass(), "");
    EXPECT_EQ(MakeNode(5)->GetDialogClass(), "");
    EXPECT_FALSE(KindOrNone(5).own_grid);
    EXPECT_EQ(KindOrNone(5).maker, KivKindMaker::Toolkit);
}

TEST(Kinds, EveryNodeAcceptsKindZero) {
    for (int code = -1; code <= 140; ++code) EXPECT_EQ(MakeNode(code)->CanHaveSuchAChild(0), 1) << code;
}

struct AllowedCase {
    int parent;
    std::vector<int> children;  // kinds already held
    int child;
    int expected;
};

class AllowedChildren : public testing::TestWithParam<AllowedCase> {};

TEST_P(AllowedChildren, Answers) {
    const AllowedCase& c = GetParam();
    EXPECT_EQ(MakeNode(c.parent, c.children)->CanHaveSuchAChild(c.child), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AllowedChildren,
    testing::Values(
        // contextual menus: everywhere but tab containers, menus and menu items
        AllowedCase{101, {}, 33, 1}, AllowedCase{101, {}, 101, 0}, AllowedCase{200, {}, 33, 1},
        AllowedCase{0, {}, 33, 1}, AllowedCase{13, {}, 33, 0}, AllowedCase{13, {}, 14, 1},
        AllowedCase{13, {}, 15, 0}, AllowedCase{31, {}, 33, 0}, AllowedCase{32, {}, 33, 0},
        AllowedCase{33, {}, 33, 0}, AllowedCase{131, {}, 33, 0}, AllowedCase{134, {}, 131, 0},
        AllowedCase{3, {}, 33, 1}, AllowedCase{3, {}, 101, 0}, AllowedCase{4, {}, 15, 0},
        AllowedCase{19, {}, 101, 0},
        // windows and panes
        AllowedCase{2, {}, 21, 0}, AllowedCase{2, {}, 22, 0}, AllowedCase{2, {}, 31, 0},
        AllowedCase{2, {}, 112, 1}, AllowedCase{2, {}, 123, 1}, AllowedCase{2, {}, 14, 0},
        AllowedCase{2, {}, 131, 0}, AllowedCase{1, {}, 21, 1}, AllowedCase{1, {}, 22, 0},
        AllowedCase{14, {}, 16, 1}, AllowedCase{15, {}, 19, 1}, AllowedCase{21, {}, 101, 1},
        AllowedCase{21, {}, 21, 0},
        // a container holds one layout child, a splitter two
        AllowedCase{11, {}, 15, 1}, AllowedCase{11, {}, 101, 0}, AllowedCase{11, {15}, 15, 0},
        AllowedCase{11, {15}, 33, 1}, AllowedCase{11, {33}, 15, 1}, AllowedCase{12, {}, 122, 1},
        AllowedCase{12, {}, 121, 0}, AllowedCase{12, {101}, 11, 1}, AllowedCase{12, {101, 102}, 101, 0},
        AllowedCase{12, {101, 102}, 33, 1}, AllowedCase{12, {101, 21}, 101, 1},
        // small families
        AllowedCase{16, {}, 101, 1}, AllowedCase{16, {}, 102, 0}, AllowedCase{22, {}, 103, 1},
        AllowedCase{22, {}, 104, 0}, AllowedCase{22, {}, 121, 1}, AllowedCase{31, {}, 32, 1},
        AllowedCase{31, {}, 131, 0}, AllowedCase{32, {}, 32, 1}, AllowedCase{32, {}, 134, 1},
        AllowedCase{33, {}, 132, 1}, AllowedCase{33, {}, 101, 0}, AllowedCase{7, {}, 101, 0},
        AllowedCase{25, {}, 33, 1}));
