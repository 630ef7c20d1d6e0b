#include "tools/process_heap.h"

#include <malloc.h>

#include <cstddef>

#include "host/object_pool.h"

namespace kivdb_tool {

namespace {

// What the heap takes from the system at once: a run of the command is
// short, and a large description takes a hundred MiB or more.
constexpr std::size_t kStep = std::size_t{128} << 20;
// The largest request still served from the heap (the most the allocator
// takes); larger ones are mapped apart.
constexpr int kLargestFromHeap = 32 << 20;
// The same for a command whose large blocks live only for a step.
constexpr int kLargestKeptInHeap = 1 << 20;

}  // namespace

void PrepareProcessHeap() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // A sanitizer's allocator keeps its own heap.
#elif defined(M_TOP_PAD)
    // Storage comes from the one heap, which grows by one large step and is
    // not trimmed: what a run gives back (the text read, once the checker
    // holds its copy) is used again rather than mapped anew. The heap is
    // not advised for huge pages: measured, a third of the runs that got
    // them took two to three times as long as a run without, the
    // difference all system time, so the advice lost as often as it won.
    mallopt(M_MMAP_THRESHOLD, kLargestFromHeap);
    mallopt(M_TOP_PAD, static_cast<int>(kStep));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(4 * kStep));
#endif
}

void ReturnFreedHeap() {
    // The slabs of nodes and widgets gone are kept for a next load, which a
    // command never makes.
    KivObjectPool::Trim();
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) && defined(M_TOP_PAD)
    malloc_trim(0);
#endif
}

void MapLargeBlocksApart() {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) && defined(M_MMAP_THRESHOLD)
    mallopt(M_MMAP_THRESHOLD, kLargestKeptInHeap);
#endif
}

}  // namespace kivdb_tool
