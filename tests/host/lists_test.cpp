#include <gtest/gtest.h>

#include "host/lists.h"

TEST(KivRawCollint, PositionsCountFromOne) {
    KivRawCollint list;
    EXPECT_EQ(list.Append(10), 1);
    EXPECT_EQ(list.Append(30), 2);
    EXPECT_EQ(list.InsertAt(2, 20), 3);
    EXPECT_EQ(list[1], 10);
    EXPECT_EQ(list[2], 20);
    EXPECT_EQ(list[3], 30);
    EXPECT_EQ(list.RemoveValue(20), 2);
    EXPECT_EQ(list.RemovePosition(1, 1u), 1);
    EXPECT_EQ(list[1], 30);
    list.Append(40);
    EXPECT_EQ(list.RemovePosition(1, 5u), 0);  // a count past the end stops there
}

TEST(KivRawCollint, OutOfRangeTouchesNothing) {
    KivRawCollint list;
    list.Append(1);
    EXPECT_EQ(list[0], 0);
    EXPECT_EQ(list[2], 0);
    list[7] = 99;  // the scratch slot, not the list
    EXPECT_EQ(list.Size(), 1);
    EXPECT_EQ(list[1], 1);
    EXPECT_EQ(list.InsertAt(0, 5), 0);
    EXPECT_EQ(list.InsertAt(3, 5), 0);
    EXPECT_EQ(list.RemovePosition(9, 1u), 1);
    EXPECT_EQ(list.RemoveValue(42), 1);
    const KivRawCollint& view = list;
    EXPECT_EQ(view[-1], 0);
}

TEST(KivRawCollPV, CopiesCompareAndSort) {
    int a = 0, b = 0;
    KivRawCollPV list;
    list.Append(&b);
    list.Append(&a);
    KivRawCollPV copy(list);
    EXPECT_FALSE(copy != list);
    copy.QuickSort([](void* x, void* y) { return x < y ? -1 : (x > y ? 1 : 0); });
    EXPECT_EQ(copy[1], static_cast<void*>(std::min(&a, &b)));
    copy.QuickSort(nullptr);
    list = list;
    EXPECT_EQ(list.Size(), 2);
}
