#include "tools/process_heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace kivdb_tool {

namespace {

constexpr std::size_t kLargePage = std::size_t{2} << 20;
// What the heap takes from the system at once: a run of the command is
// short, and a large description takes a few hundred MiB.
constexpr std::size_t kStep = std::size_t{128} << 20;
// The largest request still served from the heap (the most the allocator
// takes); larger ones are mapped apart, with 4 KiB pages.
constexpr int kLargestFromHeap = 32 << 20;

}  // namespace

void PrepareProcessHeap() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // A sanitizer's allocator keeps its own heap.
#elif defined(MADV_HUGEPAGE) && defined(M_TOP_PAD)
    // Storage comes from the one heap, which is made to grow by one large
    // step now and is not trimmed. The system keeps advice for the part of
    // the heap there is when it is given (later growth is a new part), so
    // the step is taken first and advised whole.
    mallopt(M_MMAP_THRESHOLD, kLargestFromHeap);
    mallopt(M_TOP_PAD, static_cast<int>(kStep));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(4 * kStep));
    void* probe = std::malloc(kLargestFromHeap / 2);
    const auto first = reinterpret_cast<std::uintptr_t>(probe);
    const auto end = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    const std::uintptr_t begin = (first + kLargePage - 1) & ~(kLargePage - 1);
    if (probe && first < end && begin < end) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    std::free(probe);
#endif
}

}  // namespace kivdb_tool
