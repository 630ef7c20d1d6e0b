// The reader's list of catalog keys per kind, as tools see it.
#include <gtest/gtest.h>

#include <string>

#include "reader/catalog_keys.h"

namespace {
std::string Words(int kind) {
    std::string all;
    for (int i = 0; i < KivDBCatalogKeyCount(kind); ++i) {
        KivDBCatalogKey key = KivDBCatalogKeyAt(kind, i);
        all += (key.resource ? "rsc:" : "msg:") + std::string(key.word) + " ";
    }
    return all;
}
}  // namespace

TEST(CatalogKeys, ListsEachKindsLookupsInOrder) {
    EXPECT_EQ(Words(101),
              "rsc:Icon rsc:IconSel rsc:IconFocus rsc:IconDisabled rsc:IconType msg:Title msg:Help msg:ShortHelp "
              "msg:LongHelp ");
    EXPECT_EQ(Words(2), "msg:BOK msg:BCancel msg:BHelp msg:BApply msg:Title msg:BFilter ");
    EXPECT_EQ(Words(33), "");
    EXPECT_EQ(Words(0), "");
    EXPECT_TRUE(KivDBReadsColumnTitles(105));
    EXPECT_FALSE(KivDBReadsColumnTitles(104));
    EXPECT_EQ(KivDBCatalogKeyAt(101, 99).word, nullptr);
    EXPECT_EQ(KivDBCatalogKeyAt(101, -1).word, nullptr);
}
