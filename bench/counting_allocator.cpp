#include "bench/counting_allocator.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace {

// The benchmarks run on one thread; plain counters are enough.
bool counting = false;
kivdb_bench::HeapCounts counts;

// alignment 0: malloc's own (the nodes ask for a cache line).
void* Allocate(std::size_t size, std::size_t alignment = 0) {
    void* block = nullptr;
    if (alignment == 0)
        block = std::malloc(size ? size : 1);
    else if (posix_memalign(&block, alignment, size ? size : 1) != 0)
        block = nullptr;
    if (!block) throw std::bad_alloc();
    if (counting) {
        counts.live += static_cast<long long>(malloc_usable_size(block));
        counts.allocations += 1;
        if (counts.live > counts.peak) counts.peak = counts.live;
    }
    return block;
}

void Free(void* block) noexcept {
    if (!block) return;
    if (counting) counts.live -= static_cast<long long>(malloc_usable_size(block));
    std::free(block);
}

}  // namespace

namespace kivdb_bench {

void StartCounting() {
    counts = HeapCounts{};
    counting = true;
}

void StopCounting() { counting = false; }

HeapCounts CurrentCounts() { return counts; }

void ResetPeak() { counts.peak = counts.live; }

}  // namespace kivdb_bench

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* block) noexcept { Free(block); }
void operator delete[](void* block) noexcept { Free(block); }
void operator delete(void* block, std::size_t) noexcept { Free(block); }
void operator delete[](void* block, std::size_t) noexcept { Free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Free(block); }

void* operator new(std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* block, std::align_val_t) noexcept { Free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { Free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { Free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { Free(block); }
