#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/hash_table.h"

namespace {
struct Item {
    std::uint32_t key;
    int tag;
};
std::uint32_t HashOf(const void* p) { return static_cast<const Item*>(p)->key; }
int CompareItems(const void* a, const void* b) {
    if (!a || !b) return 0;
    return static_cast<const Item*>(a)->key == static_cast<const Item*>(b)->key ? 0 : 1;
}
}  // namespace

TEST(KivHashTable, RefusesNullAndFindsByHashAndCompare) {
    KivHashTable table(&HashOf, &CompareItems, 4);
    EXPECT_EQ(table.Insert(nullptr), 0);
    std::vector<Item> items;
    for (std::uint32_t i = 0; i < 1000; ++i) items.push_back({i * 7919u, static_cast<int>(i)});
    for (auto& item : items) EXPECT_EQ(table.Insert(&item), 1);
    EXPECT_EQ(table.Size(), 1000);
    for (auto& item : items) {
        int bucket = 0, position = 0;
        EXPECT_EQ(table.KeyLocatePosition(item.key, bucket, position), &item);
        EXPECT_EQ(table.Locate(&item), &item);
    }
    Item absent{5u, -1};
    EXPECT_EQ(table.Locate(&absent), nullptr);
}

TEST(KivHashTable, NewestOfAHashComesFirstAndNextWalksTheBucket) {
    KivHashTable table(&HashOf, &CompareItems, 0);
    Item first{42u, 1}, second{42u, 2}, other{43u, 3};
    table.Insert(&first);
    table.Insert(&other);
    table.Insert(&second);
    int bucket = 0, position = 0;
    EXPECT_EQ(table.KeyLocatePosition(42u, bucket, position), &second);
    int found_bucket = bucket;
    std::vector<void*> seen;
    while (void* e = table.Next(bucket, position)) {
        if (bucket != found_bucket) break;
        seen.push_back(e);
    }
    EXPECT_NE(std::find(seen.begin(), seen.end(), &first), seen.end());
}

TEST(KivHashTable, IteratorVisitsEveryElementOnceAndCopiesShareElements) {
    KivHashTable table(&HashOf, &CompareItems, 50);
    std::vector<Item> items(60);
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        items[i] = {i, 0};
        table.Insert(&items[i]);
    }
    KivHashTable copy = table;
    KivHashCodeIter it(copy);
    int visited = 0;
    while (void* e = it++) {
        ++static_cast<Item*>(e)->tag;
        ++visited;
    }
    EXPECT_EQ(visited, 60);
    for (auto& item : items) EXPECT_EQ(item.tag, 1);
    EXPECT_EQ(copy[it], nullptr);
    KivHashTable moved = std::move(copy);
    EXPECT_EQ(moved.Size(), 60);
}
