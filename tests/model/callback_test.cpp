#include <gtest/gtest.h>

#include "model/callback.h"
#include "model/dialog_node.h"
#include "model/node_lists.h"

TEST(Callback, NamesAndCopies) {
    KivDBCallback empty;
    EXPECT_TRUE(empty.GetCppMethod().IsEmpty());
    EXPECT_TRUE(empty.GetNotification().IsEmpty());
    KivDBCallback callback;
    callback.SetCppMethod("OnPush");
    callback.SetNotification("Activate");
    KivDBCallback copy(callback);
    EXPECT_EQ(copy.GetCppMethod(), "OnPush");
    EXPECT_EQ(copy.GetNotification(), "Activate");
    empty = callback;
    EXPECT_EQ(empty.GetCppMethod(), "OnPush");
    EXPECT_EQ(empty.GetNotification(), "Activate");
    EXPECT_STREQ(callback.IsA(), "KivDBCallback");
    EXPECT_TRUE(callback.IsAKindOf("KivBaseUnknown"));
    EXPECT_FALSE(callback.IsAKindOf("KivDBDialog"));
    EXPECT_EQ(KivDBCallback::MetaObject()->GetBase(), KivBaseUnknown::MetaObject());
    EXPECT_STREQ(KivDBCallback::MetaObject()->GetName3(), "Dialog");
    EXPECT_EQ(KivDBCallback::CreateItself(), nullptr);
}

TEST(NodeLists, HoldPointersWithoutOwningThem) {
    KivDBDialog a, b;
    {
        KivListPtrKivDBDialog list;
        list.Append(&a);
        EXPECT_EQ(list.Append(&b), 2);
        EXPECT_EQ(list[1], &a);
        EXPECT_EQ(list.Size(), 2);
        KivListPtrKivDBDialog copy(list);
        EXPECT_TRUE(copy == list);
        copy = copy;
        EXPECT_EQ(copy.Size(), 2);
        copy.RemoveValue(&a);
        EXPECT_TRUE(copy != list);
        EXPECT_EQ(list.InsertAt(1, &b), 3);
        list.RemovePosition(1);
        EXPECT_EQ(list[1], &a);
    }  // destroying the lists leaves the nodes alone
    EXPECT_EQ(a.GetReferenceCount(), 1);

    KivDBCallback x, y;
    x.SetNotification("b");
    y.SetNotification("a");
    KivListPtrKivDBCallback callbacks;
    callbacks.Append(&x);
    callbacks.Append(&y);
    callbacks.QuickSort([](KivDBCallback* l, KivDBCallback* r) {
        return l->GetNotification().Compare(r->GetNotification());
    });
    EXPECT_EQ(callbacks[1], &y);
}
