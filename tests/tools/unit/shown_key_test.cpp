// How a finding shows a catalog key: whole up to its bound, else its start
// and end around the number of bytes left out, never a piece of a UTF-8
// sequence.
#include <string>

#include <gtest/gtest.h>

#include "tools/catalog_keys.h"

namespace kivdb_tool {
namespace {

TEST(ShownKey, KeepsAShortKeyAndBoundsALongOne) {
    const std::string bound(kShownKeyBytes - 5, 'a');
    EXPECT_EQ(ShownKey(bound, "Title"), bound + "Title");

    std::string deep;
    for (int i = 1; i <= 20000; ++i) deep += "F" + std::to_string(i) + ".";
    const std::string shown = ShownKey(deep, "Title");
    EXPECT_LE(shown.size(), kShownKeyBytes);
    EXPECT_EQ(shown.substr(0, 9), "F1.F2.F3.");
    EXPECT_EQ(shown.substr(shown.size() - 12), "F20000.Title");
    const std::size_t marker = shown.find("[... ");
    ASSERT_NE(marker, std::string::npos);
    const std::size_t end = shown.find(" bytes ...]", marker);
    ASSERT_NE(end, std::string::npos);
    const std::size_t left_out = std::stoul(shown.substr(marker + 5, end - marker - 5));
    EXPECT_EQ(marker + left_out + (shown.size() - end - 11), deep.size() + 5);

    // Two-byte letters on both sides of each cut: the shown text keeps
    // whole letters only.
    std::string letters;
    for (int i = 0; i < 1000; ++i) letters += "\xC3\xA9";
    const std::string cut = ShownKey(letters);
    const std::size_t at = cut.find("[... "), after = cut.find(" ...]") + 5;
    EXPECT_EQ(at % 2, 0u);
    EXPECT_EQ((cut.size() - after) % 2, 0u);
    EXPECT_NE(static_cast<unsigned char>(cut[after]) & 0xC0, 0x80);
}

}  // namespace
}  // namespace kivdb_tool
