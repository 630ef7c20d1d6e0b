#include "lsp/position_map.h"

#include <gtest/gtest.h>

namespace {

using kivdb_lsp::Position;
using kivdb_lsp::PositionEncoding;
using kivdb_lsp::PositionMap;

// "é" is 2 bytes and 1 UTF-16 unit, "😀" 4 bytes and 2 units (a surrogate
// pair), "\xff" a byte that is no UTF-8 and counts as one unit.
const std::string kText = "a\xc3\xa9" "b\r\n\xf0\x9f\x98\x80x\n\xff" "y\rz";

TEST(PositionMap, OffsetsAndPositionsInEachEncoding) {
    PositionMap map(kText);
    struct Row {
        std::size_t offset;
        Position utf16, utf8, utf32;
    } rows[] = {
        {0, {0, 0}, {0, 0}, {0, 0}},   {3, {0, 2}, {0, 3}, {0, 2}},   {4, {0, 3}, {0, 4}, {0, 3}},
        {6, {1, 0}, {1, 0}, {1, 0}},   {10, {1, 2}, {1, 4}, {1, 1}},  {11, {1, 3}, {1, 5}, {1, 2}},
        {13, {2, 1}, {2, 1}, {2, 1}},  {14, {2, 2}, {2, 2}, {2, 2}},  {15, {3, 0}, {3, 0}, {3, 0}},
        {16, {3, 1}, {3, 1}, {3, 1}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(map.At(row.offset, PositionEncoding::Utf16), row.utf16) << row.offset;
        EXPECT_EQ(map.At(row.offset, PositionEncoding::Utf8), row.utf8) << row.offset;
        EXPECT_EQ(map.At(row.offset, PositionEncoding::Utf32), row.utf32) << row.offset;
        EXPECT_EQ(map.Offset(row.utf16, PositionEncoding::Utf16), row.offset) << row.offset;
        EXPECT_EQ(map.Offset(row.utf8, PositionEncoding::Utf8), row.offset) << row.offset;
        EXPECT_EQ(map.Offset(row.utf32, PositionEncoding::Utf32), row.offset) << row.offset;
    }
    EXPECT_EQ(map.LineCount(), 4);
}

// Each break, "\r\n" split over two words included, at every place in the
// eight-byte words the scan steps over.
TEST(PositionMap, LineBreaksAtEveryPlaceOfAWord) {
    for (const std::string brk : {"\n", "\r\n", "\r"})
        for (std::size_t before = 0; before < 17; ++before) {
            const std::string text = std::string(before, 'a') + brk + "\tb" + brk + std::string(20, 'c') + brk;
            PositionMap map(text);
            ASSERT_EQ(map.LineCount(), 4) << before;
            EXPECT_EQ(map.LineStart(1), before + brk.size()) << before;
            EXPECT_EQ(map.LineStart(2), before + 2 + 2 * brk.size()) << before;
            EXPECT_EQ(map.LineStart(3), text.size()) << before;
        }
}

TEST(PositionMap, PositionsOutsideTheTextAreClamped) {
    PositionMap map(kText);
    // Inside the surrogate pair: the start of the character.
    EXPECT_EQ(map.Offset({1, 1}, PositionEncoding::Utf16), 6u);
    // Past the end of a line: before its "\r\n".
    EXPECT_EQ(map.Offset({0, 99}, PositionEncoding::Utf16), 4u);
    EXPECT_EQ(map.Offset({99, 0}, PositionEncoding::Utf16), kText.size());
    EXPECT_EQ(map.Offset({-1, 5}, PositionEncoding::Utf16), 0u);
    EXPECT_EQ(map.At(999, PositionEncoding::Utf16), (Position{3, 1}));
}

TEST(PositionMap, TruncatedAndOverlongSequencesAreSingleBytes) {
    for (std::string text : {std::string("\xf0\x9f\x98"), std::string("\xe0\x80\x80"), std::string("\xed\xa0\x80")}) {
        PositionMap map(text);
        EXPECT_EQ(map.At(text.size(), PositionEncoding::Utf16), (Position{0, 3})) << text.size();
    }
}

}  // namespace
