#include "tools/key_index.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kivdb_tool {
namespace {

// Grows from its smallest table through many collisions: every key keeps
// its own number, a later Set replaces it and answers the one it had, Add
// never does.
TEST(KeyIndex, KeepsEveryKeyThroughGrowth) {
    std::vector<std::string> keys;
    for (int i = 0; i < 10000; ++i) keys.push_back("Section" + std::to_string(i % 100) + ".Entry" + std::to_string(i));
    KeyIndex index;
    for (int i = 0; i < 10000; ++i) EXPECT_FALSE(index.Set(keys[i], i));
    for (int i = 0; i < 10000; i += 2) EXPECT_EQ(index.Set(keys[i], -i), i);
    for (int i = 1; i < 10000; i += 2) EXPECT_FALSE(index.Add(keys[i], 0));
    for (int i = 0; i < 10000; ++i) {
        const int* found = index.Find(keys[i]);
        ASSERT_NE(found, nullptr) << keys[i];
        EXPECT_EQ(*found, i % 2 == 0 ? -i : i);
    }
    for (const char* absent : {"", "Section1.", "Section1.Entry1.", "Section1.Entry10000"})
        EXPECT_EQ(index.Find(absent), nullptr) << absent;
    EXPECT_TRUE(index.Add("", 7));
    EXPECT_EQ(*index.Find(""), 7);
}

}  // namespace
}  // namespace kivdb_tool
