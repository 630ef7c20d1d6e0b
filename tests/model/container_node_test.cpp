#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "model/container_node.h"

namespace {
// The flags as the container hands them out, in arrays sized by its grid.
std::pair<std::vector<int>, std::vector<int>> Flags(const KivDBContainer& c) {
    int columns = 0, rows = 0;
    c.GetLayout(columns, rows);
    std::vector<int> column_flags(static_cast<std::size_t>(std::max(columns, 0)), -1);
    std::vector<int> row_flags(static_cast<std::size_t>(std::max(rows, 0)), -1);
    c.GetResizeability(column_flags.data(), row_flags.data());
    return {column_flags, row_flags};
}
std::vector<int> ColumnFlags(const KivDBContainer& c) { return Flags(c).first; }
std::vector<int> RowFlags(const KivDBContainer& c) { return Flags(c).second; }
KivDBDialog* NewChild(int kind) {
    auto* node = new KivDBDialog;
    node->SetKind(kind);
    return node;
}
}  // namespace

TEST(ContainerNode, NewContainerHasDefaults) {
    KivDBContainer c;
    int columns = -1, rows = -1;
    c.GetLayout(columns, rows);
    EXPECT_EQ(columns, 0);
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(c.GetOKTitle().IsEmpty());
    EXPECT_TRUE(c.GetBFilter().IsEmpty());
    EXPECT_TRUE(c.GetText().IsEmpty());
    EXPECT_EQ(c.GetDefaultButton(), 0);
    EXPECT_EQ(c.GetActiveTabPage(), 0);
    EXPECT_STREQ(c.IsA(), "KivDBContainer");
}

TEST(ContainerNode, StretchFlagsFollowTheGridSize) {
    KivDBContainer c;
    c.SetLayout(2, 3);
    int column_flags[] = {1, 0};
    int row_flags[] = {0, 1, 1};
    c.SetResizeability(column_flags, row_flags);
    EXPECT_EQ(ColumnFlags(c), (std::vector<int>{1, 0}));
    EXPECT_EQ(RowFlags(c), (std::vector<int>{0, 1, 1}));
    c.SetLayout(4, 3);
    EXPECT_EQ(ColumnFlags(c), (std::vector<int>{1, 0, 0, 0}));
    int new_rows[] = {1, 1, 0};
    c.SetResizeability(nullptr, new_rows);  // only the row flags change
    EXPECT_EQ(ColumnFlags(c), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(RowFlags(c), (std::vector<int>{1, 1, 0}));
    c.SetLayout(1, 1);
    c.GetResizeability(nullptr, nullptr);  // null arrays are not written
    c.SetLayout(4, 3);  // the lists kept their length
    EXPECT_EQ(ColumnFlags(c), (std::vector<int>{1, 0, 0, 0}));
    c.SetLayout(-2, 0);
    EXPECT_TRUE(ColumnFlags(c).empty());
    EXPECT_TRUE(RowFlags(c).empty());
}

TEST(ContainerNode, ActiveTabPage) {
    KivDBContainer tabs;
    tabs.SetKind(13);
    tabs.AddChild(NewChild(14));
    EXPECT_EQ(tabs.GetActiveTabPage(), 1);  // a single page is always active
    tabs.AddChild(NewChild(14));
    tabs.AddChild(NewChild(14));
    EXPECT_EQ(tabs.GetActiveTabPage(), 0);
    tabs.SetActiveTabPage(2);
    EXPECT_EQ(tabs.GetActiveTabPage(), 2);
    tabs.SetActiveTabPage(4);
    tabs.SetActiveTabPage(0);
    EXPECT_EQ(tabs.GetActiveTabPage(), 2);
    tabs.SetKind(15);
    EXPECT_EQ(tabs.GetActiveTabPage(), 0);
}

TEST(ContainerNode, CopyAndAssignmentCopyBothParts) {
    KivDBContainer source;
    source.SetName("Box");
    source.SetKind(15);
    source.SetStyle(0x40000);
    source.SetItemLayout(1, 2, 1, 1, 30);
    source.SetLayout(2, 1);
    int columns[] = {1, 1};
    int rows[] = {1};
    source.SetResizeability(columns, rows);
    source.SetOKTitle("OK");
    source.SetFilesLabel("Files");
    source.SetDefaultButton(0x800);
    source.AddChild(NewChild(101));

    KivDBContainer copy(source);
    KivDBContainer assigned;
    assigned.AddChild(NewChild(101));
    assigned = source;
    for (const KivDBContainer* c : {&copy, &assigned}) {
        EXPECT_EQ(c->GetName(), "Box");
        EXPECT_EQ(c->GetKind(), 15);
        EXPECT_EQ(c->GetStyle(), 0x40000u);
        short row, column, column_span, row_span;
        unsigned justification;
        c->GetItemLayout(row, column, column_span, row_span, justification);
        EXPECT_EQ(column, 2);
        EXPECT_EQ(justification, 30u);
        EXPECT_EQ(ColumnFlags(*c), (std::vector<int>{1, 1}));
        EXPECT_EQ(c->GetOKTitle(), "OK");
        EXPECT_EQ(c->GetFilesLabel(), "Files");
        EXPECT_EQ(c->GetDefaultButton(), 0x800);
        EXPECT_EQ(c->GetChild(1), source.GetChild(1));
    }
    EXPECT_EQ(source.GetChild(1)->GetReferenceCount(), 3);
}
