// Heap accounting of the benchmark program: the global operator new and
// delete are replaced so that, while counting is on, the bytes of every block
// (as the allocator hands them out) are added and taken away again. Off, the
// cost is one branch per call, so the timed benchmarks are not disturbed.
#pragma once

#include <cstddef>

namespace kivdb_bench {

struct HeapCounts {
    long long live = 0;         // bytes in blocks made and not yet freed while counting
    long long peak = 0;         // highest value of live since the last Reset
    long long allocations = 0;  // blocks made while counting
};

void StartCounting();  // resets the counts and turns counting on
void StopCounting();
HeapCounts CurrentCounts();
// Restarts the peak at the current live count.
void ResetPeak();

}  // namespace kivdb_bench
