// Memory of description nodes: slabs of 32 KiB, one set of slabs for each
// node size (in steps of a cache line). Nodes made one after another, as a
// load makes them, lie side by side in the order the walks visit them, so a
// walk over a tree larger than the cache streams through memory instead of
// waiting for each node. A slab emptied by its last node is kept for the
// next load, up to kKeptBytes in all (a designer reloads on every edit, and
// memory given back to the system comes back as page faults); Trim gives
// the kept slabs back to the heap. Safe from any thread.
#pragma once

#include <cstddef>

class KivDBNodePool {
public:
    // Cache-line aligned room for a node of that size; sizes beyond the
    // slabs' largest slot come from the heap.
    static void* Allocate(std::size_t size);
    // Gives back what Allocate gave for the same size.
    static void Free(void* node, std::size_t size) noexcept;
    // Gives every kept empty slab back to the heap.
    static void Trim() noexcept;
    // What the kept empty slabs hold.
    static std::size_t KeptBytes() noexcept;

    static constexpr std::size_t kSlabBytes = 32 * 1024;
    static constexpr std::size_t kLargestSlot = 1024;
    static constexpr std::size_t kKeptBytes = 64 * 1024 * 1024;
};
