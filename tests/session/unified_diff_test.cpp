#include "session/unified_diff.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kivdb_session {
namespace {

// Applies a unified diff to `before`, checking every context and removed
// line against it; gives the patched text, or "MISMATCH" at the first
// line that does not match.
std::string Patch(const std::string& before, const std::string& diff) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < before.size();) {
        std::size_t end = before.find('\n', at);
        end = end == std::string::npos ? before.size() : end + 1;
        lines.push_back(before.substr(at, end - at));
        at = end;
    }
    std::string out;
    std::size_t next = 0;  // next line of `before` not yet copied
    std::size_t at = diff.find("\n@@");
    at = at == std::string::npos ? diff.size() : at + 1;
    std::string* previous = nullptr;
    while (at < diff.size()) {
        std::size_t end = diff.find('\n', at);
        std::string line = diff.substr(at, end - at);
        at = end + 1;
        if (line.rfind("@@ -", 0) == 0) {
            std::size_t first = std::stoul(line.substr(4));
            std::size_t count = line.find(',') < line.find(' ', 4) ? std::stoul(line.substr(line.find(',') + 1)) : 1;
            std::size_t start = count == 0 ? first : first - 1;
            while (next < start) out += lines[next++];
            previous = nullptr;
            continue;
        }
        if (line == "\\ No newline at end of file") {
            if (previous && !previous->empty() && previous->back() == '\n') previous->pop_back();
            continue;
        }
        std::string text = line.substr(1) + "\n";
        if (line[0] == '+') {
            out += text;
            previous = &out;
            continue;
        }
        if (next >= lines.size()) return "MISMATCH";
        std::string expected = lines[next];
        if (expected.back() != '\n') expected += '\n';
        if (expected != text) return "MISMATCH";
        if (line[0] == ' ') {
            out += lines[next];
            previous = nullptr;
        }
        ++next;
    }
    while (next < lines.size()) out += lines[next++];
    return out;
}

struct Row {
    const char* name;
    const char* before;
    const char* after;
    const char* diff;
};

TEST(UnifiedDiff, Hunks) {
    const Row rows[] = {
        {"equal", "a\nb\n", "a\nb\n", ""},
        {"one changed", "a\nb\nc\n", "a\nB\nc\n", "--- x\n+++ y\n@@ -1,3 +1,3 @@\n a\n-b\n+B\n c\n"},
        {"from empty", "", "a\nb\n", "--- x\n+++ y\n@@ -0,0 +1,2 @@\n+a\n+b\n"},
        {"to empty", "a\n", "", "--- x\n+++ y\n@@ -1 +0,0 @@\n-a\n"},
        {"line feed added at the end", "a\nb", "a\nb\n",
         "--- x\n+++ y\n@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+b\n"},
        {"carriage returns", "a\r\nb\r\n", "a\nb\n", "--- x\n+++ y\n@@ -1,2 +1,2 @@\n-a\r\n-b\r\n+a\n+b\n"},
        // Seven unchanged lines between two changes: two hunks; six: one.
        {"far apart", "0\n1\n2\n3\n4\n5\n6\n7\n8\n", "X\n1\n2\n3\n4\n5\n6\n7\nY\n",
         "--- x\n+++ y\n@@ -1,4 +1,4 @@\n-0\n+X\n 1\n 2\n 3\n@@ -6,4 +6,4 @@\n 5\n 6\n 7\n-8\n+Y\n"},
        {"close together", "0\n1\n2\n3\n4\n5\n6\n7\n", "X\n1\n2\n3\n4\n5\n6\nY\n",
         "--- x\n+++ y\n@@ -1,8 +1,8 @@\n-0\n+X\n 1\n 2\n 3\n 4\n 5\n 6\n-7\n+Y\n"},
        {"block moved", "b\na\nc\n", "a\nc\nb\n", "--- x\n+++ y\n@@ -1,3 +1,3 @@\n-b\n a\n c\n+b\n"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(UnifiedDiff(row.before, row.after, "x", "y"), row.diff) << row.name;
        EXPECT_EQ(Patch(row.before, UnifiedDiff(row.before, row.after, "x", "y")), row.after) << row.name;
    }
}

// Lines that differ, by the longest common subsequence: what a shortest
// script changes.
std::size_t ShortestEdit(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<std::vector<std::size_t>> lcs(a.size() + 1, std::vector<std::size_t>(b.size() + 1, 0));
    for (std::size_t i = a.size(); i-- > 0;)
        for (std::size_t j = b.size(); j-- > 0;)
            lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    return a.size() + b.size() - 2 * lcs[0][0];
}

std::size_t Changes(const std::string& diff) {
    std::size_t count = 0;
    for (std::size_t at = diff.find('\n', diff.find("\n+++") + 1); at != std::string::npos && at + 1 < diff.size();
         at = diff.find('\n', at + 1))
        count += diff[at + 1] == '-' || diff[at + 1] == '+';
    return count;
}

// Random texts over a few distinct lines: the diff patches the first into
// the second and changes no more lines than a shortest script does.
TEST(UnifiedDiff, PatchesAndIsShortest) {
    std::uint32_t seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 500; ++round) {
        std::vector<std::string> a(next() % 12), b(next() % 12);
        std::string before, after;
        for (auto& line : a) before += line = std::string(1, static_cast<char>('a' + next() % 4)) + "\n";
        for (auto& line : b) after += line = std::string(1, static_cast<char>('a' + next() % 4)) + "\n";
        for (int context : {0, 1, 3}) {
            std::string diff = UnifiedDiff(before, after, "x", "y", context);
            ASSERT_EQ(Patch(before, diff), after) << before << "->\n" << after << diff;
            ASSERT_EQ(Changes(diff), ShortestEdit(a, b)) << before << "->\n" << after << diff;
        }
    }
}

// Two large texts with nothing in common: past its budget the diff gives
// whole removals and additions, still a correct patch.
TEST(UnifiedDiff, LargeWhollyDifferentTexts) {
    std::string before, after;
    for (int i = 0; i < 200000; ++i) {
        before += "old " + std::to_string(i) + "\n";
        after += "new " + std::to_string(i % 997) + "\n";
    }
    std::string diff = UnifiedDiff(before, after, "x", "y");
    EXPECT_EQ(Patch(before, diff), after);
}

}  // namespace
}  // namespace kivdb_session
