#include "model/node_pool.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// Slots not in use are poisoned, so a node used after its release is still
// caught under the address sanitizer.
#define KIVDB_POISON(at, bytes) ASAN_POISON_MEMORY_REGION(at, bytes)
#define KIVDB_UNPOISON(at, bytes) ASAN_UNPOISON_MEMORY_REGION(at, bytes)
#else
#define KIVDB_POISON(at, bytes) ((void)(at), (void)(bytes))
#define KIVDB_UNPOISON(at, bytes) ((void)(at), (void)(bytes))
#endif

namespace {

constexpr std::size_t kLine = 64;
constexpr std::size_t kSizes = KivDBNodePool::kLargestSlot / kLine;
constexpr std::align_val_t kSlabAlignment{KivDBNodePool::kSlabBytes};

struct FreeSlot {
    FreeSlot* next;
};

// The first line of a slab; the slots follow. Slabs are aligned to their
// size, so a slot finds its slab by masking its address.
struct Slab {
    Slab* prev = nullptr;  // in the list of slabs with room
    Slab* next = nullptr;
    FreeSlot* given_back = nullptr;
    char* fresh = nullptr;  // first slot never handed out
    char* end = nullptr;
    std::size_t live = 0;
    bool has_room = true;
};
static_assert(sizeof(Slab) <= kLine);

struct Pool {
    std::mutex lock;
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

constinit Pool pools[kSizes];
constinit std::atomic<std::size_t> kept_bytes{0};

// Sizes round up to whole lines; 0 takes one.
std::size_t SlotOf(std::size_t size) { return size == 0 ? kLine : (size + kLine - 1) / kLine * kLine; }
Pool& PoolOf(std::size_t slot) { return pools[slot / kLine - 1]; }

// A slab with every slot fresh, kept or new.
Slab* MakeSlab(Pool& pool) {
    if (Slab* slab = pool.empty) {
        pool.empty = slab->next;
        kept_bytes -= KivDBNodePool::kSlabBytes;
        return slab;
    }
    char* raw = static_cast<char*>(::operator new(KivDBNodePool::kSlabBytes, kSlabAlignment));
    Slab* slab = new (raw) Slab;
    slab->fresh = raw + kLine;
    slab->end = raw + KivDBNodePool::kSlabBytes;
    KIVDB_POISON(slab->fresh, slab->end - slab->fresh);
    return slab;
}

void DropSlab(Slab* slab) {
    KIVDB_UNPOISON(slab, KivDBNodePool::kSlabBytes);
    slab->~Slab();
    ::operator delete(slab, kSlabAlignment);
}

}  // namespace

void* KivDBNodePool::Allocate(std::size_t size) {
    const std::size_t slot = SlotOf(size);
    if (slot > kLargestSlot) return ::operator new(size, std::align_val_t{kLine});
    Pool& pool = PoolOf(slot);
    std::lock_guard<std::mutex> hold(pool.lock);
    Slab* slab = pool.with_room;
    if (slab == nullptr) {
        slab = MakeSlab(pool);
        pool.Link(slab);
    }
    void* node;
    if (slab->given_back != nullptr) {
        KIVDB_UNPOISON(slab->given_back, slot);
        node = slab->given_back;
        slab->given_back = slab->given_back->next;
    } else {
        node = slab->fresh;
        slab->fresh += slot;
    }
    ++slab->live;
    if (slab->given_back == nullptr && slab->end - slab->fresh < static_cast<std::ptrdiff_t>(slot))
        pool.Unlink(slab);
    KIVDB_UNPOISON(node, slot);
    return node;
}

void KivDBNodePool::Free(void* node, std::size_t size) noexcept {
    if (node == nullptr) return;
    const std::size_t slot = SlotOf(size);
    if (slot > kLargestSlot) {
        ::operator delete(node, std::align_val_t{kLine});
        return;
    }
    Pool& pool = PoolOf(slot);
    Slab* slab = reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(node) & ~(kSlabBytes - 1));
    std::lock_guard<std::mutex> hold(pool.lock);
    if (--slab->live == 0) {
        if (slab->has_room) pool.Unlink(slab);
        if (kept_bytes.fetch_add(kSlabBytes) + kSlabBytes > kKeptBytes) {
            kept_bytes -= kSlabBytes;
            DropSlab(slab);
            return;
        }
        slab->given_back = nullptr;
        slab->fresh = reinterpret_cast<char*>(slab) + kLine;
        KIVDB_POISON(slab->fresh, slab->end - slab->fresh);
        slab->next = pool.empty;
        pool.empty = slab;
        return;
    }
    FreeSlot* freed = new (node) FreeSlot{slab->given_back};
    slab->given_back = freed;
    KIVDB_POISON(node, slot);
    if (!slab->has_room) pool.Link(slab);
}

void KivDBNodePool::Trim() noexcept {
    for (Pool& pool : pools) {
        std::lock_guard<std::mutex> hold(pool.lock);
        while (Slab* slab = pool.empty) {
            pool.empty = slab->next;
            kept_bytes -= kSlabBytes;
            DropSlab(slab);
        }
    }
}

std::size_t KivDBNodePool::KeptBytes() noexcept { return kept_bytes; }
