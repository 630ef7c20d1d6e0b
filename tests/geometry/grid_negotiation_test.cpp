// One dimension of a grid: lines from requests, then allocation.
#include <gtest/gtest.h>

#include <vector>

#include "geometry/grid_negotiation.h"

namespace {

struct Case {
    const char* name;
    int count;
    std::vector<bool> resizable;
    std::vector<KivGeoRequest> requests;
    int available;
    std::vector<int> sizes;
    std::vector<int> starts;
};

const Case kCases[] = {
    {"naturals when there is room and nothing grows", 2, {}, {{0, 1, 10, 40}, {1, 1, 10, 60}}, 300, {40, 60}, {0, 46}},
    {"the extra goes to the resizable line", 2, {false, true}, {{0, 1, 10, 40}, {1, 1, 10, 60}}, 300, {40, 254}, {0, 46}},
    {"extra shared equally, leftover pixels first", 3, {true, false, true}, {{0, 1, 0, 10}, {1, 1, 0, 10}, {2, 1, 0, 10}},
     55, {17, 10, 16}, {0, 23, 39}},
    {"minimums first, the closest to natural filled first", 2, {}, {{0, 1, 10, 50}, {1, 1, 10, 20}}, 56, {30, 20}, {0, 36}},
    {"below the minimums every line keeps its minimum", 2, {true, true}, {{0, 1, 30, 50}, {1, 1, 30, 50}}, 20, {30, 30}, {0, 36}},
    {"a span wider than its lines widens the resizable one", 2, {false, true}, {{0, 1, 0, 40}, {1, 1, 0, 40}, {0, 2, 0, 200}},
     0, {0, 0}, {0, 6}},
    {"a span with no resizable line spreads over all", 2, {}, {{0, 1, 40, 40}, {1, 1, 60, 60}, {0, 2, 200, 200}}, 200,
     {87, 107}, {0, 93}},
    {"empty lines get no size and no spacing", 3, {true, true, true}, {{2, 1, 10, 10}}, 10, {0, 0, 10}, {0, 0, 0}},
    {"a request past the count widens the grid", 1, {}, {{0, 1, 5, 5}, {2, 1, 5, 5}}, 100, {5, 0, 5}, {0, 5, 11}},
};

TEST(GridNegotiation, Table) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        KivGeoLines lines = KivGeoMeasureLines(c.count, c.resizable, c.requests, 6);
        KivGeoAllocateLines(lines, c.available, 6);
        std::vector<int> sizes, starts;
        for (const KivGeoLine& line : lines.lines) {
            sizes.push_back(line.size);
            starts.push_back(line.start);
        }
        EXPECT_EQ(sizes, c.sizes);
        EXPECT_EQ(starts, c.starts);
    }
}

TEST(GridNegotiation, LinesExplainTheirSize) {
    // Column 1 resizable: the span's missing 94 px go there, the rest of
    // the 300 px beyond natural too.
    KivGeoLines lines =
        KivGeoMeasureLines(2, {false, true}, {{0, 1, 40, 40, 1}, {1, 1, 60, 60, 2}, {0, 2, 200, 200, 3}}, 6);
    EXPECT_EQ(lines.minimum, 200);
    EXPECT_EQ(lines.natural, 200);
    KivGeoAllocateLines(lines, 300, 6);
    const KivGeoLine& grown = lines.lines[1];
    EXPECT_EQ(grown.minimum, 154);
    EXPECT_EQ(grown.natural, 154);
    EXPECT_EQ(grown.extra, 100);
    EXPECT_EQ(grown.size, 254);
    ASSERT_EQ(grown.spans.size(), 1u);
    EXPECT_EQ(grown.spans[0].widget, 3);
    EXPECT_EQ(grown.spans[0].span, 2);
    EXPECT_EQ(grown.spans[0].minimum, 94);
    EXPECT_TRUE(lines.lines[0].spans.empty());

    KivGeoLines squeezed = KivGeoMeasureLines(2, {}, {{0, 1, 10, 50}, {1, 1, 10, 20}}, 6);
    KivGeoAllocateLines(squeezed, 56, 6);
    EXPECT_EQ(squeezed.lines[0].toward_natural, 20);
    EXPECT_EQ(squeezed.lines[1].toward_natural, 10);
}

TEST(GridNegotiation, SpanExtentCoversSpacing) {
    KivGeoLines lines = KivGeoMeasureLines(3, {}, {{0, 1, 10, 10}, {1, 1, 20, 20}, {2, 1, 30, 30}}, 6);
    KivGeoAllocateLines(lines, 100, 6);
    int start = 0, size = 0;
    KivGeoSpanExtent(lines, 1, 2, start, size);
    EXPECT_EQ(start, 16);
    EXPECT_EQ(size, 56);
    KivGeoSpanExtent(lines, 5, 1, start, size);
    EXPECT_EQ(size, 0);
}

}  // namespace
