// How a container's grid shares its width (and, the same way, its height)
// among its columns (rows): one dimension at a time, from what the children
// ask for. Pure arithmetic on integers; the tree walk is dialog_layout.cpp.
//
// The rules, for the columns (rows are the same with heights):
//
// 1. Lines. A grid has as many columns as its container's grid size says,
//    or more when a child's cells reach further. A column is resizable when
//    the container's COLRES names it (its column stretch flag is set); no
//    other column ever grows past its natural width. A column no child
//    covers is empty: it gets no width and no spacing.
// 2. Single-span children give each column its minimum and natural width:
//    the largest minimum and the largest natural width of the children that
//    cover only that column.
// 3. Spanning children, narrowest span first: when a child needs more than
//    the columns it covers have (their widths plus the spacing between
//    them), the missing pixels go to the resizable columns it covers, in
//    equal parts, or, when none is resizable, to all the columns it covers;
//    pixels that do not divide go one at a time to the first columns. This
//    is done for the minimum, then for the natural width. Each column keeps
//    the record of what each span added to it (the explanation the preview
//    shows).
// 4. Allocation of a width W (the container's inner width less the spacing
//    between non-empty columns): every column gets its minimum first; when W
//    is smaller than the sum of the minimums, that is all, and the grid
//    overflows its container. Otherwise the rest brings the columns up to
//    their natural widths, those closest to natural first, sharing equally
//    what cannot cover all of them; what is left after every column is
//    natural goes in equal parts to the resizable columns, leftover pixels
//    one at a time from the first. With no resizable column it stays unused,
//    after the last column.
// 5. Positions run from 0, with the spacing between two non-empty columns.
//    Right to left is a mirror of the finished layout (x = width - x - w),
//    made by the caller.
#pragma once

#include <vector>

// What one child asks of the lines it covers.
struct KivGeoRequest {
    int first = 0;     // first line covered
    int span = 1;      // lines covered, at least 1
    int minimum = 0;   // pixels
    int natural = 0;   // pixels, at least the minimum
    int widget = -1;   // the asker, for the explanations
};

// What one span added to one line.
struct KivGeoSpanShare {
    int widget = -1;
    int span = 0;
    int minimum = 0;  // pixels added to the line's minimum
    int natural = 0;  // pixels added to the line's natural size
};

// One column or row after negotiation, with why it got its size.
struct KivGeoLine {
    bool resizable = false;
    bool empty = true;
    int minimum = 0;
    int natural = 0;
    int toward_natural = 0;  // pixels it got above its minimum, up to natural
    int extra = 0;           // its share of the space left once all are natural
    int start = 0;
    int size = 0;
    std::vector<KivGeoSpanShare> spans;
};

struct KivGeoLines {
    std::vector<KivGeoLine> lines;
    int minimum = 0;  // the whole grid's minimum, spacing included
    int natural = 0;  // the whole grid's natural size, spacing included
};

// Rules 1 to 3: the lines' minimum and natural sizes, not yet allocated.
// Requests reaching past `count` lines widen the grid.
KivGeoLines KivGeoMeasureLines(int count, const std::vector<bool>& resizable,
                               const std::vector<KivGeoRequest>& requests, int spacing);
// Rules 4 and 5: sizes and positions within `available` pixels.
void KivGeoAllocateLines(KivGeoLines& lines, int available, int spacing);
// Start and size of the lines first .. first + span - 1, spacing between
// them included.
void KivGeoSpanExtent(const KivGeoLines& lines, int first, int span, int& start, int& size);
