#include <gtest/gtest.h>

#include "host/strings.h"

TEST(KivString, NullGivesEmptyAndNeverAnswersNull) {
    KivString s(static_cast<const char*>(nullptr));
    EXPECT_EQ(s.GetLengthInChar(), 0);
    ASSERT_NE(s.CastToCharPtr(), nullptr);
    EXPECT_STREQ(s.CastToCharPtr(), "");
}

TEST(KivString, AppendsTextsAndDecimalIntegers) {
    KivString key("F1.");
    key += "ColumnTitle";
    key += 12;
    key += -3;
    EXPECT_EQ(key, "F1.ColumnTitle12-3");
    EXPECT_EQ("F1.ColumnTitle12-3", key);
    EXPECT_EQ(KivString("a").Compare("b"), -1);
    EXPECT_EQ(KivString("b").Compare("b"), 0);
}

TEST(KivUnicodeString, KeepsUtf8BytesThroughEveryOperation) {
    KivUnicodeString text("Réglages — ✓");
    KivUnicodeString copy;
    for (char c : text.View()) copy += KivUnicodeChar(c);
    EXPECT_EQ(copy, text);
    EXPECT_STREQ(copy.ConvertToChar(), "Réglages — ✓");
    EXPECT_EQ(text.SubString(0, 3), KivUnicodeString("Ré"));
}

TEST(KivUnicodeString, SearchAndReplace) {
    KivUnicodeString code("a$$X$$b$$Y$$");
    EXPECT_EQ(code.SearchSubString("$$", 0), 1);
    EXPECT_EQ(code.SearchSubString("$$", 2), 4);
    EXPECT_EQ(code.SearchSubString("$$", 100), -1);
    EXPECT_EQ(code.SearchSubString("", 0), -1);
    EXPECT_EQ(code.ReplaceSubString("$$X$$", "_x"), 1);
    EXPECT_EQ(code, "a_xb$$Y$$");
    EXPECT_EQ(code.ReplaceSubString("zz", "q"), -1);
    EXPECT_EQ(code.SubString(-1, 2), KivUnicodeString());
    EXPECT_EQ(code.SubString(7, 100), KivUnicodeString("$$"));
}
