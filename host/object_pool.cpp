#include "host/object_pool.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>

#include "host/huge_pages.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// Slots not in use are poisoned, so an object used after its release is still
// caught under the address sanitizer.
#define KIV_POISON(at, bytes) ASAN_POISON_MEMORY_REGION(at, bytes)
#define KIV_UNPOISON(at, bytes) ASAN_UNPOISON_MEMORY_REGION(at, bytes)
#else
#define KIV_POISON(at, bytes) ((void)(at), (void)(bytes))
#define KIV_UNPOISON(at, bytes) ((void)(at), (void)(bytes))
#endif

namespace {

constexpr std::size_t kLine = 64;
constexpr std::size_t kSizes = KivObjectPool::kLargestSlot / kLine;
constexpr std::size_t kSlab = KivObjectPool::kSlabBytes;
constexpr std::size_t kRegion = KivObjectPool::kRegionBytes;

struct FreeSlot {
    FreeSlot* next;
};

struct Heap;
struct Region;

// The first line of a slab; the slots follow. Slabs are aligned to their
// size, so a slot finds its slab by masking its address.
struct Slab {
    Slab* prev = nullptr;  // in the list of slabs with room, or of kept slabs
    Slab* next = nullptr;
    FreeSlot* given_back = nullptr;
    char* fresh = nullptr;  // first slot never handed out
    char* end = nullptr;
    Heap* owner = nullptr;
    Region* region = nullptr;
    std::uint32_t live = 0;
    bool has_room = true;
};
static_assert(sizeof(Slab) <= kLine);

// 2 MiB from the system, cut into slabs in order; slabs given back are
// reused before new ones are cut, and the region goes back to the system
// with its last slab.
struct Region {
    char* base = nullptr;
    std::size_t cut = 0;  // bytes cut into slabs so far
    int used = 0;         // slabs handed out
    Slab* given_back = nullptr;
    Region* prev = nullptr;  // in the list of regions with room
    Region* next = nullptr;
    bool listed = false;
    Region* prev_mapped = nullptr;  // in the list of every mapped region
    Region* next_mapped = nullptr;
};

struct Regions {
    std::mutex lock;
    Region* with_room = nullptr;
    // Every region: one whose slabs outlive the main thread (kept, or in
    // use at the exit) is then still held by the program, not only by its
    // slabs, which leak checkers do not read.
    Region* mapped = nullptr;
    void Map(Region* r) {
        r->next_mapped = mapped;
        if (mapped) mapped->prev_mapped = r;
        mapped = r;
    }
    void Unmap(Region* r) {
        (r->prev_mapped ? r->prev_mapped->next_mapped : mapped) = r->next_mapped;
        if (r->next_mapped) r->next_mapped->prev_mapped = r->prev_mapped;
    }
    void Link(Region* r) {
        r->prev = nullptr;
        r->next = with_room;
        if (with_room) with_room->prev = r;
        with_room = r;
        r->listed = true;
    }
    void Unlink(Region* r) {
        (r->prev ? r->prev->next : with_room) = r->next;
        if (r->next) r->next->prev = r->prev;
        r->listed = false;
    }
};

struct Pool {
    Slab* with_room = nullptr;
    Slab* empty = nullptr;  // kept for reuse, linked by next

    void Link(Slab* slab) {
        slab->prev = nullptr;
        slab->next = with_room;
        if (with_room != nullptr) with_room->prev = slab;
        with_room = slab;
        slab->has_room = true;
    }
    void Unlink(Slab* slab) {
        (slab->prev != nullptr ? slab->prev->next : with_room) = slab->next;
        if (slab->next != nullptr) slab->next->prev = slab->prev;
        slab->has_room = false;
    }
};

// One thread's objects: its lock is only ever contended by another thread
// giving back an object of this heap.
struct Heap {
    std::mutex lock;
    Pool pools[kSizes];
    Heap* next_idle = nullptr;
    Heap* next_all = nullptr;
};

struct Heaps {
    std::mutex lock;
    Heap* all = nullptr;
    Heap* idle = nullptr;  // of threads that ended, for the next new thread
};

constinit Regions regions;
constinit Heaps heaps;
// For a thread that makes objects after its heap was handed back at its end.
constinit Heap late_heap;
constinit std::atomic<std::size_t> kept_bytes{0};
constinit std::atomic<std::size_t> mapped_bytes{0};
constinit std::atomic<std::size_t> slabs_in_use{0};

thread_local Heap* my_heap = nullptr;
thread_local bool thread_ended = false;

// Sizes round up to whole lines; 0 takes one.
std::size_t SlotOf(std::size_t size) { return size == 0 ? kLine : (size + kLine - 1) / kLine * kLine; }

Region* MapRegion() {
    // Twice the size, so that an aligned region lies inside; the rest is
    // given back at once.
    void* raw = ::mmap(nullptr, 2 * kRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kRegion - 1) & ~(kRegion - 1);
    if (aligned > start) ::munmap(raw, aligned - start);
    if (aligned + kRegion < start + 2 * kRegion)
        ::munmap(reinterpret_cast<void*>(aligned + kRegion), start + 2 * kRegion - aligned - kRegion);
    char* base = reinterpret_cast<char*>(aligned);
    KivAdviseHugePages(base, kRegion);  // a hint; without it the region is faulted 4 KiB at a time
    Region* region;
    try {
        region = new Region;
    } catch (...) {
        ::munmap(base, kRegion);
        throw;
    }
    region->base = base;
    mapped_bytes += kRegion;
    return region;
}

// Room for one slab: from a region with room, else from a new region.
char* TakeSlabRoom(Region*& from) {
    std::lock_guard<std::mutex> hold(regions.lock);
    Region* r = regions.with_room;
    if (r == nullptr) {
        r = MapRegion();
        regions.Map(r);
        regions.Link(r);
    }
    char* room;
    if (r->given_back != nullptr) {
        room = reinterpret_cast<char*>(r->given_back);
        r->given_back = r->given_back->next;
    } else {
        room = r->base + r->cut;
        r->cut += kSlab;
    }
    ++r->used;
    if (r->given_back == nullptr && r->cut == kRegion) regions.Unlink(r);
    from = r;
    return room;
}

void GiveSlabRoom(Slab* slab, Region* r) {
    std::lock_guard<std::mutex> hold(regions.lock);
    if (r->used > 1) {
        // The region stays for its other slabs; this one's pages go back
        // to the system now (the first line, which links it, comes back
        // as a fresh zero page when written).
        ::madvise(slab, kSlab, MADV_DONTNEED);
    }
    if (--r->used == 0) {
        if (r->listed) regions.Unlink(r);
        regions.Unmap(r);
        ::munmap(r->base, kRegion);
        mapped_bytes -= kRegion;
        delete r;
        return;
    }
    slab->next = r->given_back;
    r->given_back = slab;
    if (!r->listed) regions.Link(r);
}

// A slab with every slot fresh, kept or new.
Slab* MakeSlab(Heap& heap, Pool& pool) {
    if (Slab* slab = pool.empty) {
        pool.empty = slab->next;
        kept_bytes -= kSlab;
        return slab;
    }
    Region* region = nullptr;
    char* raw = TakeSlabRoom(region);
    Slab* slab = new (raw) Slab;
    slab->fresh = raw + kLine;
    slab->end = raw + kSlab;
    slab->owner = &heap;
    slab->region = region;
    KIV_POISON(slab->fresh, slab->end - slab->fresh);
    return slab;
}

void DropSlab(Slab* slab) {
    KIV_UNPOISON(slab, kSlab);
    GiveSlabRoom(slab, slab->region);
}

// Under the heap's lock.
void DropKept(Heap& heap) {
    for (Pool& pool : heap.pools)
        while (Slab* slab = pool.empty) {
            pool.empty = slab->next;
            kept_bytes -= kSlab;
            DropSlab(slab);
        }
}

// At the end of a thread its kept slabs go, and its heap waits for the next
// new thread with the objects still in use. The main thread ends with the
// process, which gives all its pages back at once: dropping the slabs one by
// one there would only cost a system call and a page fault each.
struct HeapHandBack {
    ~HeapHandBack() {
        Heap* heap = my_heap;
        my_heap = nullptr;
        thread_ended = true;
        if (heap == nullptr) return;
        if (::gettid() != ::getpid()) {
            std::lock_guard<std::mutex> hold(heap->lock);
            DropKept(*heap);
        }
        std::lock_guard<std::mutex> hold(heaps.lock);
        heap->next_idle = heaps.idle;
        heaps.idle = heap;
    }
};

Heap& AdoptHeap() {
    if (thread_ended) return late_heap;
    thread_local HeapHandBack hand_back;
    (void)hand_back;
    std::lock_guard<std::mutex> hold(heaps.lock);
    Heap* heap = heaps.idle;
    if (heap != nullptr) {
        heaps.idle = heap->next_idle;
    } else {
        heap = new Heap;
        heap->next_all = heaps.all;
        heaps.all = heap;
    }
    my_heap = heap;
    return *heap;
}

Heap& MyHeap() { return my_heap != nullptr ? *my_heap : AdoptHeap(); }

}  // namespace

void* KivObjectPool::Allocate(std::size_t size) {
    const std::size_t slot = SlotOf(size);
    if (slot > kLargestSlot) return ::operator new(size, std::align_val_t{kLine});
    Heap& heap = MyHeap();
    Pool& pool = heap.pools[slot / kLine - 1];
    std::lock_guard<std::mutex> hold(heap.lock);
    Slab* slab = pool.with_room;
    if (slab == nullptr) {
        slab = MakeSlab(heap, pool);
        ++slabs_in_use;
        pool.Link(slab);
    }
    void* object;
    if (slab->given_back != nullptr) {
        KIV_UNPOISON(slab->given_back, slot);
        object = slab->given_back;
        slab->given_back = slab->given_back->next;
    } else {
        object = slab->fresh;
        slab->fresh += slot;
    }
    ++slab->live;
    if (slab->given_back == nullptr && slab->end - slab->fresh < static_cast<std::ptrdiff_t>(slot))
        pool.Unlink(slab);
    KIV_UNPOISON(object, slot);
    return object;
}

void KivObjectPool::Free(void* object, std::size_t size) noexcept {
    if (object == nullptr) return;
    const std::size_t slot = SlotOf(size);
    if (slot > kLargestSlot) {
        ::operator delete(object, std::align_val_t{kLine});
        return;
    }
    Slab* slab = reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(object) & ~(kSlabBytes - 1));
    Heap& heap = *slab->owner;
    Pool& pool = heap.pools[slot / kLine - 1];
    std::lock_guard<std::mutex> hold(heap.lock);
    if (--slab->live == 0) {
        --slabs_in_use;
        if (slab->has_room) pool.Unlink(slab);
        if (kept_bytes.fetch_add(kSlabBytes) + kSlabBytes > kKeptBytes) {
            kept_bytes -= kSlabBytes;
            DropSlab(slab);
            return;
        }
        slab->given_back = nullptr;
        slab->fresh = reinterpret_cast<char*>(slab) + kLine;
        KIV_POISON(slab->fresh, slab->end - slab->fresh);
        slab->next = pool.empty;
        pool.empty = slab;
        return;
    }
    FreeSlot* freed = new (object) FreeSlot{slab->given_back};
    slab->given_back = freed;
    KIV_POISON(object, slot);
    if (!slab->has_room) pool.Link(slab);
}

void KivObjectPool::Trim() noexcept {
    std::lock_guard<std::mutex> hold_all(heaps.lock);
    for (Heap* heap = heaps.all; heap != nullptr; heap = heap->next_all) {
        std::lock_guard<std::mutex> hold(heap->lock);
        DropKept(*heap);
    }
    std::lock_guard<std::mutex> hold(late_heap.lock);
    DropKept(late_heap);
}

std::size_t KivObjectPool::KeptBytes() noexcept { return kept_bytes; }

std::size_t KivObjectPool::SlabBytes() noexcept { return slabs_in_use * kSlabBytes; }

std::size_t KivObjectPool::MappedBytes() noexcept { return mapped_bytes; }
