/*
 * Turns two texts into a unified diff. Both are split into lines, the lines become numbers, and
 * Differ flags the ones that go and the ones that come. Script merges the flags into one sequence
 * of steps, which UnifiedDiff cuts into hunks with context around the changes. The lines are views
 * into the caller's texts, which must stay alive until the diff is built.
 */
#include "session/unified_diff.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace kivdb_session {

namespace {

// Comparisons and extensions of snakes allowed before the diff stops
// looking for a shortest script: a few milliseconds of work.
constexpr long kBudget = 20'000'000;

// Each line with its line feed; a last line without one stays as it is.
std::vector<std::string_view> SplitLines(std::string_view text) {
    // An empty text has no lines, and "a\nb" gives "a\n" and "b". Because the line feed is part of
    // the line, a last line that only gains or loses it counts as changed.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end + 1 - start));
        start = end + 1;
    }
    return lines;
}

// Lines as numbers, equal lines the same number, so comparing is cheap.
std::vector<int> Numbered(const std::vector<std::string_view>& lines, std::unordered_map<std::string_view, int>& ids) {
    std::vector<int> numbers;
    numbers.reserve(lines.size());
    // The map's size is the next unused number, and emplace keeps the old one for a line already
    // seen. Both texts must go through the same map, or their numbers could not be compared.
    for (std::string_view line : lines) numbers.push_back(ids.emplace(line, static_cast<int>(ids.size())).first->second);
    return numbers;
}

// Which lines of `a` go and which lines of `b` come: Myers' divide and
// conquer on the middle snake.
class Differ {
public:
    // The whole comparison runs here; Removed and Added only read its flags afterwards.
    Differ(const std::vector<int>& a, const std::vector<int>& b)
        : a_(a), b_(b), removed_(a.size(), false), added_(b.size(), false) {
        Compare(0, static_cast<std::ptrdiff_t>(a.size()), 0, static_cast<std::ptrdiff_t>(b.size()));
    }
    bool Removed(std::size_t i) const { return removed_[i]; }
    bool Added(std::size_t j) const { return added_[j]; }

private:
    // Trims the equal lines at both ends, then splits what is left and recurses. For 1 2 3 against
    // 1 3 the trimming leaves only the 2 of `a`, which is marked removed.
    void Compare(std::ptrdiff_t a_lo, std::ptrdiff_t a_hi, std::ptrdiff_t b_lo, std::ptrdiff_t b_hi) {
        while (a_lo < a_hi && b_lo < b_hi && a_[a_lo] == b_[b_lo]) ++a_lo, ++b_lo;
        while (a_lo < a_hi && b_lo < b_hi && a_[a_hi - 1] == b_[b_hi - 1]) --a_hi, --b_hi;
        std::ptrdiff_t x = 0, y = 0;
        // A split point on a corner of the range would hand the same range to one of the two calls
        // again and recurse without end, so it counts as no split.
        bool split = a_lo < a_hi && b_lo < b_hi && Split(a_lo, a_hi, b_lo, b_hi, x, y) &&
                     !(x == a_lo && y == b_lo) && !(x == a_hi && y == b_hi);
        if (!split) {
            // Without a split the whole range is replaced: correct still, though perhaps not the
            // shortest script. When one side is empty this marks just the other.
            std::fill(removed_.begin() + a_lo, removed_.begin() + a_hi, true);
            std::fill(added_.begin() + b_lo, added_.begin() + b_hi, true);
            return;
        }
        Compare(a_lo, x, b_lo, y);
        Compare(x, a_hi, y, b_hi);
    }

    // A point on a shortest path through the edit graph of the two ranges,
    // found where the forward and the backward search meet; false when the
    // ranges have nothing in common or the budget ran out.
    bool Split(std::ptrdiff_t a_lo, std::ptrdiff_t a_hi, std::ptrdiff_t b_lo, std::ptrdiff_t b_hi, std::ptrdiff_t& x_out,
               std::ptrdiff_t& y_out) {
        // The budget is shared by all the splits of one Differ, so once it is spent the remaining
        // ranges are replaced whole.
        if (budget_ <= 0) return false;
        const std::ptrdiff_t n = a_hi - a_lo, m = b_hi - b_lo;
        const std::ptrdiff_t max_d = (n + m + 1) / 2, offset = max_d, length = 2 * max_d + 2;
        // Each entry holds the furthest x reached on diagonal k = x - y, stored at offset + k,
        // with -1 for not reached. The backward search counts its x and y from the ends of the
        // ranges.
        std::vector<std::ptrdiff_t> forward(length, -1), backward(length, -1);
        // Seeds the first round: at d = 0 the search takes x from diagonal 1, and so starts at 0.
        forward[offset + 1] = 0;
        backward[offset + 1] = 0;
        const std::ptrdiff_t delta = n - m;
        // With an odd delta the two searches can first meet during a forward step, with an even
        // one during a backward step, so each loop tests for a meeting in its own case only.
        const bool odd = delta % 2 != 0;
        auto a = [&](std::ptrdiff_t i) { return a_[a_lo + i]; };
        auto b = [&](std::ptrdiff_t j) { return b_[b_lo + j]; };
        std::ptrdiff_t k1_start = 0, k1_end = 0, k2_start = 0, k2_end = 0;
        for (std::ptrdiff_t d = 0; d < max_d; ++d) {
            if (budget_ <= 0) return false;
            for (std::ptrdiff_t k1 = -d + k1_start; k1 <= d - k1_end; k1 += 2) {
                const std::ptrdiff_t at = offset + k1;
                // Comes down from diagonal k + 1 (a line of `b` added, x unchanged) or across from
                // k - 1 (a line of `a` removed, x one more), whichever reaches further.
                std::ptrdiff_t x1 = (k1 == -d || (k1 != d && forward[at - 1] < forward[at + 1])) ? forward[at + 1]
                                                                                                   : forward[at - 1] + 1;
                std::ptrdiff_t y1 = x1 - k1;
                for (--budget_; x1 < n && y1 < m && a(x1) == b(y1); --budget_) ++x1, ++y1;
                forward[at] = x1;
                if (x1 > n) {
                    // A path past the edge of the range cannot come back, so later rounds leave
                    // out the outer diagonals on that side; the step is 2 because a round visits
                    // every other diagonal.
                    k1_end += 2;
                } else if (y1 > m) {
                    k1_start += 2;
                } else if (odd) {
                    // The same diagonal as the backward search numbers it: with n = 5 and m = 3,
                    // delta is 2 and forward diagonal 0 is backward diagonal 2. The paths meet
                    // once x1 reaches n - x2.
                    const std::ptrdiff_t other = offset + delta - k1;
                    if (other >= 0 && other < length && backward[other] != -1 && x1 >= n - backward[other]) {
                        x_out = a_lo + x1;
                        y_out = b_lo + y1;
                        return true;
                    }
                }
            }
            for (std::ptrdiff_t k2 = -d + k2_start; k2 <= d - k2_end; k2 += 2) {
                const std::ptrdiff_t at = offset + k2;
                std::ptrdiff_t x2 = (k2 == -d || (k2 != d && backward[at - 1] < backward[at + 1])) ? backward[at + 1]
                                                                                                     : backward[at - 1] + 1;
                std::ptrdiff_t y2 = x2 - k2;
                for (--budget_; x2 < n && y2 < m && a(n - x2 - 1) == b(m - y2 - 1); --budget_) ++x2, ++y2;
                backward[at] = x2;
                if (x2 > n) {
                    k2_end += 2;
                } else if (y2 > m) {
                    k2_start += 2;
                } else if (!odd) {
                    const std::ptrdiff_t other = offset + delta - k2;
                    if (other >= 0 && other < length && forward[other] != -1) {
                        const std::ptrdiff_t x1 = forward[other];
                        // `other` - offset is the forward diagonal, so this is y = x - k.
                        const std::ptrdiff_t y1 = offset + x1 - other;
                        if (x1 >= n - x2) {
                            x_out = a_lo + x1;
                            y_out = b_lo + y1;
                            return true;
                        }
                    }
                }
            }
        }
        return false;
    }

    const std::vector<int>& a_;
    const std::vector<int>& b_;
    std::vector<bool> removed_, added_;
    long budget_ = kBudget;
};

// One line of the script: kept (' '), removed ('-') or added ('+'), with
// the lines of each text that come before it.
struct Step {
    char mark;
    std::size_t a;
    std::size_t b;
};

std::vector<Step> Script(const Differ& differ, std::size_t a_size, std::size_t b_size) {
    std::vector<Step> steps;
    std::size_t i = 0, j = 0;
    while (i < a_size || j < b_size) {
        // Removals are tested first, so in a replaced stretch all the '-' lines come before the
        // '+' lines. Lines flagged on neither side pair up in order.
        if (i < a_size && differ.Removed(i)) {
            steps.push_back({'-', i++, j});
        } else if (j < b_size && differ.Added(j)) {
            steps.push_back({'+', i, j++});
        } else if (i < a_size && j < b_size) {
            steps.push_back({' ', i++, j++});
        } else {
            break;
        }
    }
    return steps;
}

// "-3,2": the first line (the one before, for an empty range) and the count
// when it is not 1.
std::string Range(std::size_t first, std::size_t count) {
    // `first` counts from 0: 2 with a count of 3 gives "3,3", 2 with a count of 1 gives "3", and
    // an insertion at the very top gives "0,0".
    std::string text = std::to_string(count == 0 ? first : first + 1);
    if (count != 1) text += "," + std::to_string(count);
    return text;
}

void AppendLine(std::string& out, char mark, std::string_view line) {
    out += mark;
    out += line;
    // Only a text's last line can lack its line feed; one is added so that the marker gets a line
    // of its own.
    if (line.empty() || line.back() != '\n') out += "\n\\ No newline at end of file\n";
}

}  // namespace

std::string UnifiedDiff(std::string_view before, std::string_view after, const std::string& before_label,
                        const std::string& after_label, int context) {
    if (before == after) return {};
    const std::size_t around = static_cast<std::size_t>(std::max(context, 0));
    std::vector<std::string_view> a_lines = SplitLines(before), b_lines = SplitLines(after);
    std::unordered_map<std::string_view, int> ids;
    std::vector<int> a = Numbered(a_lines, ids), b = Numbered(b_lines, ids);
    Differ differ(a, b);
    std::vector<Step> steps = Script(differ, a.size(), b.size());

    std::string out = "--- " + before_label + "\n+++ " + after_label + "\n";
    std::size_t p = 0;
    while (p < steps.size()) {
        if (steps[p].mark == ' ') {
            ++p;
            continue;
        }
        // Changes at most twice the context apart share a hunk.
        std::size_t start = p >= around ? p - around : 0;
        std::size_t last = p;
        // `last` moves with each change found, so a hunk can go on growing. With a context of 3,
        // changes at steps 10 and 17 have 6 kept lines between them and share a hunk; at 10 and 18
        // the first hunk ends before step 14 and the next starts at 15, so hunks never overlap.
        for (std::size_t q = p + 1; q < steps.size() && q - last <= 2 * around + 1; ++q)
            if (steps[q].mark != ' ') last = q;
        std::size_t end = std::min(steps.size(), last + 1 + around);
        std::size_t a_count = 0, b_count = 0;
        for (std::size_t s = start; s < end; ++s) {
            // Kept lines count on both sides, removed ones only in the old text and added ones
            // only in the new.
            a_count += steps[s].mark != '+';
            b_count += steps[s].mark != '-';
        }
        out += "@@ -" + Range(steps[start].a, a_count) + " +" + Range(steps[start].b, b_count) + " @@\n";
        for (std::size_t s = start; s < end; ++s)
            AppendLine(out, steps[s].mark, steps[s].mark == '+' ? b_lines[steps[s].b] : a_lines[steps[s].a]);
        p = end;
    }
    return out;
}

}  // namespace kivdb_session
