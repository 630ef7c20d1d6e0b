#include "geometry/grid_negotiation.h"

#include "geometry/kind_geometry.h"

#include <algorithm>
#include <numeric>

namespace {

// Adds `missing` pixels to the chosen lines in equal parts, the remainder
// one pixel at a time from the first.
template <typename Add>
void Spread(const std::vector<int>& chosen, int missing, Add add) {
    const int count = static_cast<int>(chosen.size());
    for (int i = 0; i < count; ++i) add(chosen[static_cast<std::size_t>(i)], missing / count + (i < missing % count ? 1 : 0));
}

int NonEmptyCount(const std::vector<KivGeoLine>& lines, int first, int end) {
    int n = 0;
    for (int i = first; i < end; ++i) n += lines[static_cast<std::size_t>(i)].empty ? 0 : 1;
    return n;
}

}  // namespace

KivGeoLines KivGeoMeasureLines(int count, const std::vector<bool>& resizable,
                               const std::vector<KivGeoRequest>& requests, int spacing) {
    KivGeoLines result;
    int lines = std::max(count, 0);
    for (const KivGeoRequest& r : requests)
        if (r.first >= 0 && r.span >= 1) lines = std::max(lines, r.first + r.span);
    result.lines.resize(static_cast<std::size_t>(lines));
    for (int i = 0; i < lines && i < static_cast<int>(resizable.size()); ++i)
        result.lines[static_cast<std::size_t>(i)].resizable = resizable[static_cast<std::size_t>(i)];

    std::vector<KivGeoRequest> bounded(requests);
    for (KivGeoRequest& r : bounded) {
        r.minimum = std::clamp(r.minimum, 0, kKivGeoMaxSize);
        r.natural = std::clamp(r.natural, 0, kKivGeoMaxSize);
    }
    std::vector<const KivGeoRequest*> spanning;
    for (const KivGeoRequest& r : bounded) {
        if (r.first < 0 || r.span < 1) continue;
        for (int i = r.first; i < r.first + r.span; ++i) result.lines[static_cast<std::size_t>(i)].empty = false;
        if (r.span == 1) {
            KivGeoLine& line = result.lines[static_cast<std::size_t>(r.first)];
            line.minimum = std::max(line.minimum, r.minimum);
            line.natural = std::max({line.natural, r.natural, r.minimum});
        } else {
            spanning.push_back(&r);
        }
    }
    std::stable_sort(spanning.begin(), spanning.end(),
                     [](const KivGeoRequest* a, const KivGeoRequest* b) { return a->span < b->span; });
    for (const KivGeoRequest* r : spanning) {
        const int end = r->first + r->span;
        std::vector<int> chosen;
        for (int i = r->first; i < end; ++i)
            if (result.lines[static_cast<std::size_t>(i)].resizable) chosen.push_back(i);
        if (chosen.empty())
            for (int i = r->first; i < end; ++i) chosen.push_back(i);
        const int gaps = std::min(spacing * (NonEmptyCount(result.lines, r->first, end) - 1), kKivGeoMaxPosition);
        std::vector<KivGeoSpanShare*> share_of(result.lines.size(), nullptr);
        auto share = [&](int i) -> KivGeoSpanShare& {
            KivGeoSpanShare*& s = share_of[static_cast<std::size_t>(i)];
            if (!s) {
                auto& list = result.lines[static_cast<std::size_t>(i)].spans;
                list.push_back({r->widget, r->span, 0, 0});
                s = &list.back();
            }
            return *s;
        };
        int have = gaps;
        for (int i = r->first; i < end; ++i) have = KivGeoAdd(have, result.lines[static_cast<std::size_t>(i)].minimum);
        if (r->minimum > have)
            Spread(chosen, r->minimum - have, [&](int i, int add) {
                KivGeoLine& line = result.lines[static_cast<std::size_t>(i)];
                line.minimum += add;
                line.natural = std::max(line.natural, line.minimum);
                if (add) share(i).minimum += add;
            });
        have = gaps;
        for (int i = r->first; i < end; ++i) have = KivGeoAdd(have, result.lines[static_cast<std::size_t>(i)].natural);
        const int natural = std::max(r->natural, r->minimum);
        if (natural > have)
            Spread(chosen, natural - have, [&](int i, int add) {
                result.lines[static_cast<std::size_t>(i)].natural += add;
                if (add) share(i).natural += add;
            });
    }
    const int gaps = std::min(spacing * std::max(NonEmptyCount(result.lines, 0, lines) - 1, 0), kKivGeoMaxPosition);
    result.minimum = gaps;
    result.natural = gaps;
    for (const KivGeoLine& line : result.lines) {
        result.minimum = KivGeoAdd(result.minimum, line.minimum);
        result.natural = KivGeoAdd(result.natural, line.natural);
    }
    return result;
}

void KivGeoAllocateLines(KivGeoLines& lines, int available, int spacing) {
    std::vector<KivGeoLine>& all = lines.lines;
    const int count = static_cast<int>(all.size());
    const long long gaps = static_cast<long long>(spacing) * std::max(NonEmptyCount(all, 0, count) - 1, 0);
    long long left = std::max(available - gaps, 0LL);
    for (KivGeoLine& line : all) {
        line.size = line.minimum;
        line.toward_natural = 0;
        line.extra = 0;
        left -= line.minimum;
    }
    if (left > 0) {
        // Closest to natural first; each takes at most an equal part of
        // what is left, so a far one cannot starve the others.
        std::vector<int> order;
        for (int i = 0; i < count; ++i)
            if (all[static_cast<std::size_t>(i)].natural > all[static_cast<std::size_t>(i)].minimum) order.push_back(i);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const KivGeoLine& x = all[static_cast<std::size_t>(a)];
            const KivGeoLine& y = all[static_cast<std::size_t>(b)];
            return x.natural - x.minimum < y.natural - y.minimum;
        });
        for (std::size_t k = 0; k < order.size() && left > 0; ++k) {
            KivGeoLine& line = all[static_cast<std::size_t>(order[k])];
            const int remaining = static_cast<int>(order.size() - k);
            const int give = static_cast<int>(std::min<long long>(line.natural - line.minimum, (left + remaining - 1) / remaining));
            line.toward_natural = give;
            line.size += give;
            left -= give;
        }
    }
    if (left > 0) {
        std::vector<int> chosen;
        for (int i = 0; i < count; ++i)
            if (all[static_cast<std::size_t>(i)].resizable && !all[static_cast<std::size_t>(i)].empty) chosen.push_back(i);
        if (!chosen.empty())
            Spread(chosen, static_cast<int>(std::min<long long>(left, kKivGeoMaxPosition)), [&](int i, int add) {
                all[static_cast<std::size_t>(i)].extra += add;
                all[static_cast<std::size_t>(i)].size += add;
            });
    }
    int at = 0;
    bool first = true;
    for (KivGeoLine& line : all) {
        if (line.empty) {
            line.start = at;
            line.size = 0;
            continue;
        }
        if (!first) at = KivGeoAdd(at, spacing);
        first = false;
        line.start = at;
        at = KivGeoAdd(at, line.size);
    }
}

void KivGeoSpanExtent(const KivGeoLines& lines, int first, int span, int& start, int& size) {
    const int count = static_cast<int>(lines.lines.size());
    start = 0;
    size = 0;
    if (count == 0 || first < 0 || first >= count || span < 1) return;
    const int last = std::min(first + span, count) - 1;
    start = lines.lines[static_cast<std::size_t>(first)].start;
    const KivGeoLine& end = lines.lines[static_cast<std::size_t>(last)];
    size = std::max(KivGeoAdd(end.start, end.size) - start, 0);
}
