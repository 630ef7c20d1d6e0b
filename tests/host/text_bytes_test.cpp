// The 16-byte text storage behind KivString and KivUnicodeString, checked
// against std::string around the inline limit (15 bytes) and through growth.
#include <gtest/gtest.h>

#include <string>

#include "host/strings.h"

namespace {
const std::size_t kLengths[] = {0, 1, 14, 15, 16, 17, 30, 31, 32, 100, 1000};

std::string Text(std::size_t length, char first) {
    std::string s;
    for (std::size_t i = 0; i < length; ++i) s.push_back(static_cast<char>(first + i % 23));
    return s;
}

void ExpectSame(const KivTextBytes& bytes, const std::string& expected) {
    ASSERT_EQ(bytes.size(), expected.size());
    EXPECT_EQ(bytes.view(), expected);
    EXPECT_EQ(bytes.c_str()[expected.size()], '\0');
}
}  // namespace

TEST(KivTextBytes, IsSixteenBytes) { EXPECT_EQ(sizeof(KivTextBytes), 16u); }

TEST(KivTextBytes, AssignAppendAndCopyMatchStdStringAtEveryLength) {
    for (std::size_t a : kLengths)
        for (std::size_t b : kLengths) {
            SCOPED_TRACE(std::to_string(a) + " + " + std::to_string(b));
            std::string left = Text(a, 'a'), right = Text(b, 'A');
            KivTextBytes bytes(left);
            ExpectSame(bytes, left);
            bytes.append(right.data(), right.size());
            ExpectSame(bytes, left + right);
            KivTextBytes copy(bytes);
            ExpectSame(copy, left + right);
            KivTextBytes moved(std::move(copy));
            ExpectSame(moved, left + right);
            ExpectSame(copy, "");
            bytes.assign(right.data(), right.size());  // shrinking or growing in place
            ExpectSame(bytes, right);
            copy = bytes;
            ExpectSame(copy, right);
            moved = std::move(copy);
            ExpectSame(moved, right);
        }
}

TEST(KivTextBytes, ItsOwnBytesAsSource) {
    for (std::size_t a : kLengths) {
        SCOPED_TRACE(a);
        std::string text = Text(a, 'a');
        KivTextBytes bytes(text);
        bytes.append(bytes.data(), bytes.size());
        ExpectSame(bytes, text + text);
        bytes.assign(bytes.data() + 1, bytes.size() > 0 ? bytes.size() - 1 : 0);
        ExpectSame(bytes, (text + text).substr(a > 0 ? 1 : 0));
        KivTextBytes& same = bytes;
        bytes = same;
        ExpectSame(bytes, (text + text).substr(a > 0 ? 1 : 0));
    }
}

TEST(KivTextBytes, ReplaceAcrossTheInlineLimit) {
    struct Case {
        const char* text;
        std::size_t at, count;
        const char* with;
        const char* expected;
    };
    const Case cases[] = {
        {"abc", 1, 1, "XYZ", "aXYZc"},
        {"0123456789abcde", 0, 15, "", ""},
        {"0123456789abcde", 14, 1, "<long replacement>", "0123456789abcd<long replacement>"},
        {"a fairly long text to shorten", 2, 20, "", "a shorten"},
    };
    for (const Case& c : cases) {
        KivTextBytes bytes{std::string_view(c.text)};
        bytes.replace(c.at, c.count, c.with);
        ExpectSame(bytes, c.expected);
    }
    KivUnicodeString text("Name.Title");
    EXPECT_EQ(text.ReplaceSubString("Title", "A much longer key word"), 5);
    EXPECT_EQ(text, KivUnicodeString("Name.A much longer key word"));
}
