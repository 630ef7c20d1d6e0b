// Memory of the objects made by the thousand (description nodes, widgets):
// slabs of 32 KiB, one set of slabs for each object size (in steps of a
// cache line). Objects made one after another, as a load or a build makes
// them, lie side by side in the order the walks and the teardown visit
// them, so a walk over a tree larger than the cache streams through memory
// instead of waiting for each object, and a teardown gives each back to
// its slab without the C library's search for neighbours.
//
// Each thread takes its objects from a heap of its own, with a lock of its
// own: loads on different threads never wait for each other (an object given
// back by another thread goes to the heap it came from, under that heap's
// lock). A thread's heap outlives the thread while its objects live, and the
// next new thread takes it over, so heaps are as many as threads ever ran
// at once.
//
// Slabs come straight from the system, in regions of 2 MiB asked to be
// backed by huge pages where the system offers them (one page fault per
// region instead of one per 4 KiB). A slab emptied by its last object is kept
// by its heap for the next load, up to kKeptBytes over all heaps (a designer
// reloads on every edit, and memory given back comes back as page faults);
// Trim, and the end of a thread other than the main one (whose end is the
// process's) for its heap, give the kept slabs back: the
// pages of each go back to the system, and so does a region whose slabs are
// all given back. So what a process keeps once its trees are gone is at
// most kKeptBytes of slabs (and nothing after Trim), besides the heaps
// themselves, a few hundred bytes for each thread that ever ran at once.
#pragma once

#include <cstddef>

class KivObjectPool {
public:
    // Cache-line aligned room for an object of that size; sizes beyond the
    // slabs' largest slot come from the heap.
    static void* Allocate(std::size_t size);
    // Gives back what Allocate gave for the same size.
    static void Free(void* object, std::size_t size) noexcept;
    // Gives every kept empty slab back, and every region left empty to the
    // system.
    static void Trim() noexcept;
    // What the kept empty slabs hold.
    static std::size_t KeptBytes() noexcept;
    // What the slabs holding objects take.
    static std::size_t SlabBytes() noexcept;
    // What the regions hold from the system (slabs in use, kept, or free
    // inside a region that has others in use).
    static std::size_t MappedBytes() noexcept;

    static constexpr std::size_t kSlabBytes = 32 * 1024;
    static constexpr std::size_t kRegionBytes = 2 * 1024 * 1024;
    static constexpr std::size_t kLargestSlot = 1024;
    static constexpr std::size_t kKeptBytes = 64 * 1024 * 1024;
};
