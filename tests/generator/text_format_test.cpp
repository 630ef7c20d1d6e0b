// The text buffer's formatter: the measured one-copy form and the general
// form it falls back to (many directives, long numbers) give the same text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "generator/text_buffer.h"

namespace {
std::string Formatted(std::string_view format, std::initializer_list<KivDBArg> args) {
    KivDBTextBuffer text;
    text.Format(format, args);
    return text.Text() ? std::string(text.Text()) : std::string("<null>");
}
}  // namespace

TEST(TextFormat, DirectivesPercentSignsAndMissingArguments) {
    const std::string long_piece(40, 'x');
    EXPECT_EQ(Formatted("no directive\n", {}), "no directive\n");
    EXPECT_EQ(Formatted(" %sSetRange(%d, %f);\n", {"_a -> ", -12, 2.5}), " _a -> SetRange(-12, 2.500000);\n");
    EXPECT_EQ(Formatted("100%% of %s", {"it"}), "100% of it");
    EXPECT_EQ(Formatted("ends in %", {"unused"}), "ends in %");
    EXPECT_EQ(Formatted("[%s|%d]", {"only"}), "[only|]");
    EXPECT_EQ(Formatted("%s%s", {"", ""}), "<null>");
    EXPECT_EQ(Formatted("%s!", {std::string_view(long_piece)}), long_piece + "!");
    // More numbers, longer numbers or more pieces than the one-copy form holds.
    EXPECT_EQ(Formatted("%d %d %d %d %d %d %d %d %d", {1, 2, 3, 4, 5, 6, 7, 8, 9}), "1 2 3 4 5 6 7 8 9");
    EXPECT_EQ(Formatted("%f", {1e60}), "999999999999999949387135297074018866963645011013410073083904.000000");
    EXPECT_EQ(Formatted("%s%s%s%s%s%s%s%s%s%s%s%s%s%s%s%s%s%s%s%s%s",
                        {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r",
                         "s", "t", "u"}),
              "abcdefghijklmnopqrstu");
}

TEST(TextFormat, GrowsAsPieceByPieceAppendsWould) {
    KivDBTextBuffer text;
    const std::string a(200, 'a'), b(55, 'b'), c(1000, 'c');
    text.Format("%s", {std::string_view(a)});
    EXPECT_EQ(text.Capacity(), 256);
    text.Format("%s%d", {std::string_view(b), 7});  // length 256: the capacity doubles once
    EXPECT_EQ(text.Length(), 256u);
    EXPECT_EQ(text.Capacity(), 512);
    text.Format("%s", {std::string_view(c)});
    EXPECT_EQ(text.Capacity(), 2048);
}

// A written line is given room for its longest form (a real's is hundreds of
// bytes), yet the capacity follows the text actually held.
TEST(TextFormat, WrittenLinesGrowTheCapacityByTheirText) {
    KivDBTextBuffer text;
    text.Append(std::string(200, 'a'));
    text.Write<" = %f;">(0.5);
    text.Write<"%s|%d">(std::string_view("xy"), 12345);
    EXPECT_EQ(text.Length(), 200u + 12 + 8);
    EXPECT_EQ(text.Capacity(), 256);
    text.Write<"%s.">(std::string_view(std::string(35, 'b')));  // length 256
    EXPECT_EQ(text.Capacity(), 512);
    EXPECT_EQ(std::string(text.Text()), std::string(200, 'a') + " = 0.500000;xy|12345" + std::string(35, 'b') + ".");
}

// A format split when the program is compiled writes what the same format
// split when it is used writes, the formats too long for the split form
// included.
TEST(TextFormat, FormatsSplitAtCompileTimeWriteTheSame) {
    auto both = [](const KivDBLineFormat& compiled, std::initializer_list<KivDBArg> args) {
        KivDBTextBuffer a, b;
        a.Format(compiled, args);
        b.Format(std::string_view(compiled.text()), args);
        EXPECT_EQ(std::string(a.Text() ? a.Text() : ""), std::string(b.Text() ? b.Text() : "")) << compiled.text();
        return std::string(a.Text() ? a.Text() : "");
    };
    EXPECT_EQ(both(" _%s = new %s(%s%s, \"%s\", %s);\n", {"a", "K", "_", "p", "a", "S"}),
              " _a = new K(_p, \"a\", S);\n");
    EXPECT_EQ(both("  GRID = { %d, %d, %d, %d, %s };\n", {1, -2, 3, 4, "L"}), "  GRID = { 1, -2, 3, 4, L };\n");
    EXPECT_EQ(both("  MIN = %f;\n", {0.5}), "  MIN = 0.500000;\n");
    EXPECT_EQ(both("100%% of %s%", {"it"}), "100% of it%");
    EXPECT_EQ(both("[%s|%d]", {"only"}), "[only|]");
    EXPECT_EQ(both("%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}),
              "1234567891011121314151617");
    EXPECT_FALSE(KivDBLineFormat("%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d").split());
    EXPECT_TRUE(KivDBLineFormat(" _%s = new %s(%s%s, \"%s\", %s);\n").split());
}

// A line written by code made for its format writes what the format read
// when it is used writes, numbers at their extremes included.
TEST(TextFormat, WrittenFormatsWriteWhatFormatWrites) {
    auto same = [](auto write, std::string_view format, std::initializer_list<KivDBArg> args) {
        KivDBTextBuffer written, formatted;
        write(written);
        formatted.Format(format, args);
        EXPECT_EQ(std::string(written.Text()), std::string(formatted.Text())) << format;
    };
    const std::string long_name(300, 'n');
    same([](KivDBTextBuffer& t) { t.Write<" _%s = new %s(%s%s, \"%s\", %s);\n">("a", "K", "_", "p", "a", "S"); },
         " _%s = new %s(%s%s, \"%s\", %s);\n", {"a", "K", "_", "p", "a", "S"});
    same([](KivDBTextBuffer& t) {
             t.Write<"  GRID = { %d, %d, %d, %d, %s };\n">(0, short{-32768}, 2147483647, -2147483647 - 1, "");
         },
         "  GRID = { %d, %d, %d, %d, %s };\n", {0, -32768, 2147483647, -2147483647 - 1, ""});
    same([](KivDBTextBuffer& t) { t.Write<"%f %f %f %f\n">(-0.0, 1e300, 1.0f, -1e-7); }, "%f %f %f %f\n",
         {-0.0, 1e300, 1.0, -1e-7});
    same([&](KivDBTextBuffer& t) { t.Write<"100%% of %s%">(std::string_view(long_name)); }, "100%% of %s%",
         {std::string_view(long_name)});
    same([](KivDBTextBuffer& t) { t.Write<"%s;%s\n">(static_cast<const char*>(nullptr), "x"); }, "%s;%s\n",
         {static_cast<const char*>(nullptr), "x"});
    same([](KivDBTextBuffer& t) { t.Write<"  COLVIS = { %d">(3, 0); }, "  COLVIS = { %d", {3, 0});
}

// Reals are written as "%f" writes them in the "C" locale, those the writer
// works out with integers (whole millionths) and the rest alike.
TEST(TextFormat, RealsAsPrintfWritesThem) {
    std::vector<double> values = {0.0, -0.0, 0.5, -12.5, 100.0, 1e-6, -1e-6, 5e-7, 4.9999995e-7, 0.1, 2.675,
                                  1125899906.842623, 1125899906.842625, 1e15, -1e15, 123456.654321, 1e-300};
    std::mt19937_64 random(7);
    for (int i = 0; i < 2000; ++i) {
        const double whole = static_cast<double>(static_cast<long long>(random() % 2000000000) - 1000000000);
        values.push_back(whole / 1e6);
        values.push_back(whole / 64.0);
        values.push_back(whole * 1e-9);
        values.push_back(std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 80) - 60));
    }
    for (double v : values) {
        char expected[512];
        std::snprintf(expected, sizeof expected, "%f", v);
        ASSERT_EQ(Formatted("%f", {v}), expected) << v;
        ASSERT_EQ(Formatted("[%f]", {v}), "[" + std::string(expected) + "]") << v;
        std::string nine;  // more numbers than the one-copy form holds
        for (int i = 0; i < 9; ++i) nine += expected;
        ASSERT_EQ(Formatted("%f%f%f%f%f%f%f%f%f", {v, v, v, v, v, v, v, v, v}), nine) << v;
    }
}

// Room reserved up front holds a long text where it was first written, and
// the capacity still follows the text.
TEST(TextFormat, ReservedRoomKeepsTheTextInPlace) {
    KivDBTextBuffer text;
    text.ReserveRoom(100000);
    EXPECT_EQ(text.Length(), 0u);
    EXPECT_EQ(text.Capacity(), 256);
    const char* start = text.Text();
    for (int i = 0; i < 2000; ++i) text.Write<"  GRID = { %d, %d };\n">(i, -i);
    EXPECT_EQ(text.Text(), start);
    std::int64_t capacity = 256;
    while (static_cast<std::int64_t>(text.Length()) >= capacity) capacity *= 2;
    EXPECT_EQ(text.Capacity(), capacity);
    EXPECT_EQ(std::string(text.Text()).substr(0, 39), "  GRID = { 0, 0 };\n  GRID = { 1, -1 };\n");
}
