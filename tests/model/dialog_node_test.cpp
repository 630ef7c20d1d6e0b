#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/callback.h"
#include "model/container_node.h"
#include "model/dialog_node.h"

namespace {

struct Releaser {
    void operator()(KivBaseUnknown* object) const { object->Release(); }
};
using Node = std::unique_ptr<KivDBDialog, Releaser>;

KivDBDialog* NewNode(int kind, const char* name = "") {
    auto* node = new KivDBDialog;
    node->SetKind(kind);
    node->SetName(name);
    return node;
}

std::string ChildNames(const KivDBDialog& node) {
    std::string names;
    for (int i = 1; i <= node.GetChildCount(); ++i) names += std::string(i > 1 ? "," : "") + node.GetChild(i)->GetName().CastToCharPtr();
    return names;
}

}  // namespace

TEST(DialogNode, NewNodeHasDefaults) {
    KivDBDialog node;
    EXPECT_EQ(node.GetKind(), 0);
    EXPECT_EQ(node.GetStyle(), 0u);
    EXPECT_TRUE(node.GetName().IsEmpty());
    EXPECT_TRUE(node.GetTitle().IsEmpty());
    EXPECT_TRUE(node.GetIconDisabledName().IsEmpty());
    EXPECT_EQ(node.GetParent(), nullptr);
    EXPECT_EQ(node.GetChildCount(), 0);
    EXPECT_EQ(node.GetChild(1), nullptr);
    EXPECT_EQ(node.GetCallbackCount(), 0);
    EXPECT_EQ(node.isUserModifiable(), 1);
    short row = 1, column = 1, column_span = 1, row_span = 1;
    unsigned justification = 1;
    node.GetItemLayout(row, column, column_span, row_span, justification);
    EXPECT_EQ(row | column | column_span | row_span, 0);
    EXPECT_EQ(justification, 0u);
    node.SetItemLayout(2, 3, 4, 5, 30);
    node.GetItemLayout(row, column, column_span, row_span, justification);
    EXPECT_EQ((std::vector<int>{row, column, column_span, row_span, static_cast<int>(justification)}),
              (std::vector<int>{2, 3, 4, 5, 30}));
}

TEST(DialogNode, MetaObjectIdentity) {
    KivDBContainer container;
    EXPECT_STREQ(container.IsA(), "KivDBContainer");
    EXPECT_TRUE(container.IsAKindOf("KivDBContainer"));
    EXPECT_TRUE(container.IsAKindOf("KivDBDialog"));
    EXPECT_TRUE(container.IsAKindOf("KivBaseUnknown"));
    EXPECT_FALSE(container.IsAKindOf("KivDBComponent"));
    const KivMetaClass* meta = KivDBDialog::MetaObject();
    EXPECT_STREQ(meta->GetName(), "KivDBDialog");
    EXPECT_EQ(meta->GetBase(), KivBaseUnknown::MetaObject());
    EXPECT_EQ(meta->GetType(), 1);
    EXPECT_STREQ(meta->GetName2(), "KivNull");
    EXPECT_STREQ(meta->GetName3(), "Dialog");
    EXPECT_EQ(KivDBContainer::MetaObject()->GetBase(), meta);
    EXPECT_EQ(container.GetMetaObject(), KivDBContainer::MetaObject());
    EXPECT_EQ(KivDBDialog::ClassId(), meta->GetClassId());
    EXPECT_NE(KivDBDialog::ClassId(), KivDBContainer::ClassId());
    EXPECT_EQ(KivDBDialog::CreateItself(), nullptr);
    EXPECT_EQ(KivDBContainer::CreateItself(), nullptr);
}

struct OrderCase {
    const char* label;
    std::vector<int> kinds;  // added in this order, named a, b, c, ...
    const char* order;
    int layout_count;
};

class ChildOrder : public testing::TestWithParam<OrderCase> {};

// Layout children stay ahead of tool bars, status bars and bar and
// contextual menus, each group in the order it was added.
TEST_P(ChildOrder, KeepsLayoutChildrenFirst) {
    const OrderCase& c = GetParam();
    KivDBDialog parent;
    std::string name = "a";
    for (int kind : c.kinds) {
        parent.AddChild(NewNode(kind, name.c_str()));
        ++name[0];
    }
    EXPECT_EQ(ChildNames(parent), c.order);
    EXPECT_EQ(parent.GetChildInLayoutCount(), c.layout_count);
}

INSTANTIATE_TEST_SUITE_P(DialogNode, ChildOrder,
                         testing::Values(OrderCase{"StatusFramePushContext", {22, 15, 101, 33}, "b,c,a,d", 2},
                                         OrderCase{"BarsOnly", {21, 31}, "a,b", 0},
                                         OrderCase{"FrameAfterBars", {21, 31, 15}, "c,a,b", 1},
                                         OrderCase{"SubMenuIsLayout", {31, 32, 32}, "b,c,a", 2},
                                         OrderCase{"UnknownKindIsLayout", {33, 0, 999}, "b,c,a", 2}),
                         [](const auto& info) { return info.param.label; });

TEST(DialogNode, AddAndRemoveChildren) {
    KivDBDialog parent;
    EXPECT_EQ(parent.RemoveChild(nullptr), 0);
    EXPECT_EQ(parent.AddChild(nullptr), 0);
    EXPECT_EQ(parent.GetChildCount(), 0);
    KivDBDialog* child = NewNode(101);
    EXPECT_EQ(parent.AddChild(child), 1);
    KivDBDialog stranger;
    EXPECT_EQ(parent.RemoveChild(&stranger), 1);
    EXPECT_EQ(parent.GetChild(0), nullptr);
    EXPECT_EQ(parent.GetChild(2), nullptr);
    child->SetParent(&parent);
    // Removing hands the parent's reference back to the caller.
    EXPECT_EQ(parent.RemoveChild(child), 0);
    EXPECT_EQ(child->GetParent(), &parent);
    EXPECT_EQ(child->GetReferenceCount(), 1);
    child->Release();
}

TEST(DialogNode, Callbacks) {
    KivDBCallback first, second, other;
    first.SetNotification("Activate");
    first.SetCppMethod("OnFirst");
    second.SetNotification("Activate");
    other.SetNotification("Select");
    KivDBDialog node;
    EXPECT_EQ(node.AddCallback(nullptr), 0);
    EXPECT_EQ(node.AddCallback(&first), 1);
    EXPECT_EQ(node.AddCallback(&second), 2);
    EXPECT_EQ(node.AddCallback(&other), 3);
    EXPECT_EQ(node.GetCallback(KivString("Activate")), &first);
    EXPECT_EQ(node.GetCallback(KivString("Missing")), nullptr);
    EXPECT_EQ(node.GetCallback(1), &first);
    EXPECT_EQ(node.GetCallback(0), nullptr);
    EXPECT_EQ(node.GetCallback(4), nullptr);
    other.GetNotification() = "Renamed";
    EXPECT_EQ(node.GetCallback(KivString("Renamed")), &other);
    EXPECT_EQ(node.RemoveCallback(nullptr), 3);
    EXPECT_EQ(node.RemoveCallback(&first), 2);
    EXPECT_EQ(node.GetCallback(KivString("Activate")), &second);
}

TEST(DialogNode, CopySharesChildrenAndEveryField) {
    KivDBCallback callback;
    auto source = Node(NewNode(2, "Main"));
    source->SetTitle("Title");
    source->SetIconFocusName("focus");
    source->SetStyle(0x200);
    source->SetItemLayout(1, 2, 3, 4, 30);
    source->SetWidth(300);
    source->setUserModifiable(0);
    source->AddCallback(&callback);
    KivDBDialog* a = NewNode(101, "a");
    KivDBDialog* b = NewNode(22, "b");
    source->AddChild(a);
    source->AddChild(b);
    a->SetParent(source.get());

    auto copy = Node(new KivDBDialog(*source));
    EXPECT_EQ(copy->GetName(), "Main");
    EXPECT_EQ(copy->GetTitle(), "Title");
    EXPECT_EQ(copy->GetIconFocusName(), "focus");
    EXPECT_EQ(copy->GetStyle(), 0x200u);
    EXPECT_EQ(copy->GetWidth(), 300);
    EXPECT_EQ(copy->isUserModifiable(), 0);
    EXPECT_EQ(copy->GetCallback(1), &callback);
    EXPECT_EQ(copy->GetReferenceCount(), 1);
    EXPECT_EQ(ChildNames(*copy), "a,b");
    EXPECT_EQ(a->GetReferenceCount(), 2);
    // Own lists: adding to the copy leaves the source alone.
    copy->AddChild(NewNode(101, "c"));
    EXPECT_EQ(ChildNames(*source), "a,b");

    // The children outlive the source while the copy holds them; the one
    // that named the source as parent forgets it.
    source.reset();
    EXPECT_EQ(a->GetReferenceCount(), 1);
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(ChildNames(*copy), "a,c,b");

    KivDBDialog without_children;
    KivDBDialog copy_without(without_children);
    EXPECT_EQ(copy_without.GetChildCount(), 0);
}

TEST(DialogNode, AssignmentReleasesFormerChildrenOnce) {
    auto source = Node(NewNode(15, "source"));
    KivDBDialog* shared = NewNode(101, "shared");
    source->AddChild(shared);
    auto destination = Node(NewNode(2, "destination"));
    destination->AddChild(NewNode(101, "former"));  // destroyed by the assignment
    KivDBDialog* kept = NewNode(101, "kept");
    kept->AddRef();  // also held by this test
    destination->AddChild(kept);

    *destination = *source;
    EXPECT_EQ(destination->GetName(), "source");
    EXPECT_EQ(ChildNames(*destination), "shared");
    EXPECT_EQ(shared->GetReferenceCount(), 2);
    EXPECT_EQ(kept->GetReferenceCount(), 1);
    kept->Release();

    *destination = *destination;  // self-assignment changes nothing
    EXPECT_EQ(ChildNames(*destination), "shared");
    EXPECT_EQ(shared->GetReferenceCount(), 2);

    // Assigning twice over shared children keeps the count right.
    *destination = *source;
    EXPECT_EQ(shared->GetReferenceCount(), 2);
}

// Assigning a copy back to its source: the children are the same, held
// twice now, and still name the source as their parent.
TEST(DialogNode, AssignBackFromCopyKeepsParents) {
    auto source = Node(NewNode(15, "source"));
    KivDBDialog* child = NewNode(101, "child");
    source->AddChild(child);
    child->SetParent(source.get());
    auto copy = Node(new KivDBDialog(*source));
    *source = *copy;
    EXPECT_EQ(child->GetReferenceCount(), 2);
    EXPECT_EQ(child->GetParent(), source.get());
    copy.reset();
    EXPECT_EQ(child->GetParent(), source.get());
    EXPECT_EQ(child->GetReferenceCount(), 1);
}

// The source may be a child that only the destination holds: it is read
// in full before the destination lets go of it.
TEST(DialogNode, AssignFromOwnChild) {
    auto parent = Node(new KivDBContainer);
    auto* child = new KivDBContainer;
    child->SetName("child");
    child->SetText("message");
    child->SetLayout(3, 2);
    child->AddChild(NewNode(101, "grandchild"));
    parent->AddChild(child);
    auto& target = static_cast<KivDBContainer&>(*parent);
    target = *child;
    EXPECT_EQ(target.GetName(), "child");
    EXPECT_EQ(target.GetText(), "message");
    EXPECT_EQ(ChildNames(target), "grandchild");
}

TEST(DialogNode, DeepTreeIsDestroyedWithoutRecursion) {
    constexpr int kDepth = 100000;
    auto root = Node(NewNode(2));
    KivDBDialog* tip = root.get();
    for (int i = 0; i < kDepth; ++i) {
        KivDBDialog* child = i % 2 ? NewNode(15) : static_cast<KivDBDialog*>(new KivDBContainer);
        tip->AddChild(child);
        child->SetParent(tip);
        tip = child;
    }
    // A copy of a node in the middle shares its subtree, which survives the root.
    auto middle = Node(new KivDBDialog(*root->GetChild(1)->GetChild(1)));
    root.reset();
    int depth = 0;
    for (KivDBDialog* n = middle.get(); n->GetChildCount() > 0; n = n->GetChild(1)) ++depth;
    EXPECT_EQ(depth, kDepth - 2);
    middle.reset();
}
