#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/component_node.h"

namespace {
std::vector<int> Visibility(const KivDBComponent& c, int room) {
    std::vector<int> out(static_cast<std::size_t>(room), -1);
    c.GetColumnVisibility(out.data());
    return out;
}
std::vector<int> Widths(const KivDBComponent& c, int room) {
    std::vector<int> out(static_cast<std::size_t>(room), -1);
    c.GetColumnTextWidths(out.data());
    return out;
}
std::vector<std::string> Titles(const KivDBComponent& c, int room) {
    std::vector<KivUnicodeString> out(static_cast<std::size_t>(room), KivUnicodeString("untouched"));
    c.GetColumnTitles(out.data());
    std::vector<std::string> texts;
    for (const auto& t : out) texts.emplace_back(t.CastToCharPtr());
    return texts;
}
}  // namespace

TEST(ComponentNode, NewComponentHasDefaults) {
    KivDBComponent c;
    EXPECT_EQ(c.GetState(), 0x80000u);
    EXPECT_EQ(c.GetBoxSize(), 10);
    EXPECT_EQ(c.GetIntRangeMin(), 0);
    EXPECT_EQ(c.GetIntRangeMax(), 100);
    EXPECT_EQ(c.GetIntRangeStep(), 10);
    EXPECT_EQ(c.GetIntRangeStepCount(), 10);
    EXPECT_FLOAT_EQ(c.GetFloatRangeMin(), 0.0f);
    EXPECT_FLOAT_EQ(c.GetFloatRangeMax(), 100.0f);
    EXPECT_FLOAT_EQ(c.GetFloatRangeStepCount(), 10.0f);
    EXPECT_EQ(c.GetColumnCount(), 0);
    EXPECT_TRUE(c.GetValUnit().IsEmpty());
    EXPECT_TRUE(c.GetValMagnitude().IsEmpty());
    EXPECT_TRUE(c.GetValueFormat().IsEmpty());
    EXPECT_TRUE(c.GetCustomCode().IsEmpty());
    EXPECT_EQ(Visibility(c, 2), (std::vector<int>{-1, -1}));  // no arrays yet
    EXPECT_EQ(Titles(c, 1), (std::vector<std::string>{"untouched"}));
    EXPECT_STREQ(c.IsA(), "KivDBComponent");
    EXPECT_TRUE(c.IsAKindOf("KivDBDialog"));
    c.SetIntRangeMin(50);
    c.SetIntRangeMax(5);  // stored unchecked
    EXPECT_EQ(c.GetIntRangeMin(), 50);
    EXPECT_EQ(c.GetIntRangeMax(), 5);
}

TEST(ComponentNode, ColumnCountGrowsTheArrays) {
    KivDBComponent c;
    c.SetColumnCount(3);
    EXPECT_EQ(Visibility(c, 3), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(Widths(c, 3), (std::vector<int>{0, 0, 0}));
    int visibility[] = {0, 1, 0};
    c.SetColumnVisibility(visibility);
    c.SetColumnCount(5);
    EXPECT_EQ(Visibility(c, 5), (std::vector<int>{0, 1, 0, 1, 1}));
    EXPECT_EQ(Widths(c, 5), (std::vector<int>{0, 0, 0, 0, 0}));
    c.SetColumnCount(2);  // only the count changes
    EXPECT_EQ(Visibility(c, 3), (std::vector<int>{0, 1, -1}));
    int widths[] = {7, 8};
    c.SetColumnTextWidths(widths);
    EXPECT_EQ(Widths(c, 3), (std::vector<int>{7, 8, -1}));
}

// A negative count is stored as it is and touches no array; growing again
// from it starts the columns afresh.
TEST(ComponentNode, NegativeColumnCountTouchesNoArray) {
    KivDBComponent c;
    c.SetColumnCount(-4);
    EXPECT_EQ(c.GetColumnCount(), -4);
    c.SetColumnCount(-1);
    EXPECT_EQ(c.GetColumnCount(), -1);
    EXPECT_EQ(Visibility(c, 1), (std::vector<int>{-1}));
    int flags[] = {0, 0, 0};
    c.SetColumnVisibility(flags);
    KivUnicodeString titles[] = {"A"};
    c.SetColumnTitles(titles);
    EXPECT_EQ(Titles(c, 1), (std::vector<std::string>{"untouched"}));
    c.SetColumnCount(3);
    c.SetColumnVisibility(flags);
    c.SetColumnCount(-2);
    EXPECT_EQ(Visibility(c, 1), (std::vector<int>{-1}));
    c.SetColumnCount(2);
    EXPECT_EQ(Visibility(c, 2), (std::vector<int>{1, 1}));
}

// Titles keep the length they were set with; columns added later read as
// empty texts, never past the stored titles.
TEST(ComponentNode, TitlesBeyondTheirLengthReadEmpty) {
    KivDBComponent c;
    c.SetColumnCount(2);
    KivUnicodeString titles[] = {"Name", "Size"};
    c.SetColumnTitles(titles);
    c.SetColumnCount(4);
    EXPECT_EQ(Titles(c, 4), (std::vector<std::string>{"Name", "Size", "", ""}));
    KivDBComponent copy(c);
    EXPECT_EQ(Titles(copy, 4), (std::vector<std::string>{"Name", "Size", "", ""}));
    c.SetColumnCount(1);
    EXPECT_EQ(Titles(c, 2), (std::vector<std::string>{"Name", "untouched"}));
}

TEST(ComponentNode, CopiesOwnTheirColumns) {
    KivDBComponent source;
    source.SetKind(105);
    source.SetName("List");
    source.SetColumnCount(2);
    KivUnicodeString titles[] = {"A", "B"};
    int visibility[] = {1, 0};
    int widths[] = {10, 20};
    source.SetColumnTitles(titles);
    source.SetColumnVisibility(visibility);
    source.SetColumnTextWidths(widths);
    source.SetFloatRangeMax(5.5f);
    source.SetValueFormat("%5.2f");
    source.SetValUnit("Meter");
    source.SetState(KivDBComponent::kChecked);
    source.SetCustomCode("int x;");

    KivDBComponent copy(source);
    KivDBComponent assigned;
    assigned.SetColumnCount(7);
    assigned = source;
    for (KivDBComponent* c : {&copy, &assigned}) {
        EXPECT_EQ(c->GetName(), "List");
        EXPECT_EQ(c->GetColumnCount(), 2);
        EXPECT_EQ(Titles(*c, 2), (std::vector<std::string>{"A", "B"}));
        EXPECT_EQ(Visibility(*c, 2), (std::vector<int>{1, 0}));
        EXPECT_EQ(Widths(*c, 2), (std::vector<int>{10, 20}));
        EXPECT_FLOAT_EQ(c->GetFloatRangeMax(), 5.5f);
        EXPECT_EQ(c->GetValueFormat(), "%5.2f");
        EXPECT_EQ(c->GetValUnit(), "Meter");
        EXPECT_EQ(c->GetState(), 0x40000u);
        EXPECT_EQ(c->GetCustomCode(), "int x;");
        int changed[] = {0, 0};
        c->SetColumnVisibility(changed);
    }
    EXPECT_EQ(Visibility(source, 2), (std::vector<int>{1, 0}));

    KivDBComponent bare;
    KivDBComponent bare_copy(bare);
    EXPECT_EQ(Visibility(bare_copy, 1), (std::vector<int>{-1}));
}
