#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "host/environment.h"
#include "host/object_base.h"

namespace {
int destroyed = 0;
class Counted : public KivBaseUnknown {
public:
    ~Counted() override { ++destroyed; }
};
}  // namespace

TEST(KivBaseUnknown, LastReleaseDestroys) {
    destroyed = 0;
    auto* object = new Counted;
    EXPECT_EQ(object->AddRef(), 2);
    EXPECT_EQ(object->Release(), 1);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(object->Release(), 0);
    EXPECT_EQ(destroyed, 1);
}

TEST(KivMetaClass, RegisteredOnceUnderConcurrentFirstUse) {
    std::vector<const KivMetaClass*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] {
            seen[i] = KivMetaClass::Register("ConcurrentProbe", KivBaseUnknown::MetaObject(), 1, "KivNull",
                                             "Dialog", nullptr);
        });
    for (auto& t : threads) t.join();
    for (auto* meta : seen) EXPECT_EQ(meta, seen[0]);
    EXPECT_EQ(KivMetaClass::Find("ConcurrentProbe"), seen[0]);
    EXPECT_TRUE(seen[0]->IsAKindOf("KivBaseUnknown"));
    EXPECT_FALSE(seen[0]->IsAKindOf("Other"));
    EXPECT_FALSE(seen[0]->IsAKindOf(nullptr));
}

TEST(KivToken, SplitsAtSeparatorsAndEndsWithTheEmptyPiece) {
    KivToken token(";a;;b c;", 0);
    EXPECT_EQ(token.GetNextToken(";"), "a");
    EXPECT_EQ(token.GetNextToken(";"), "b c");
    EXPECT_EQ(token.GetNextToken(";"), "");
    EXPECT_EQ(token.GetNextToken(";"), "");
    KivToken none(nullptr);
    EXPECT_EQ(none.GetNextToken(";"), "");
}

TEST(KivGetEnv, AnswersNullWhenUnset) {
    EXPECT_EQ(KivGetEnv(nullptr), nullptr);
    EXPECT_EQ(KivGetEnv("KIVDB_SURELY_UNSET_VARIABLE"), nullptr);
}
