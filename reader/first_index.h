// An index from keys to the first of the positions filed under them, for
// lists of many entries: one flat table of slots, no allocation per entry.
// The caller keeps the keys; the table holds positions and hashes only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/huge_pages.h"

class KivDBFirstIndex {
public:
    // Empties the table and makes room for `count` positions.
    void Reset(std::size_t count) {
        std::size_t size = 16;
        while (size < count * 2) size *= 2;
        KivAssignAdvised(slots_, size, Slot{});
        mask_ = size - 1;
    }
    void Clear() {
        slots_.clear();
        mask_ = 0;
    }

    // Files `position` under a key of that hash unless a position whose key
    // is the same (`same(position)`) is filed already; false then.
    template <typename Same>
    bool Add(std::uint64_t hash, std::uint32_t position, Same same) {
        if (slots_.empty()) return false;
        const std::uint32_t check = Check(hash);
        for (std::size_t at = Mix(hash) & mask_;; at = (at + 1) & mask_) {
            Slot& slot = slots_[at];
            if (slot.position == 0) {
                slot = {position + 1, check};
                return true;
            }
            if (slot.check == check && same(slot.position - 1)) return false;
        }
    }

    // Asks for the slot where a key of that hash is first looked for: files
    // made in a row of keys a few places on overlap their waits on a table
    // larger than the cache.
    void Prefetch(std::uint64_t hash) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[Mix(hash) & mask_], 1);
    }

    // The first position filed under a key of that hash for which
    // `same(position)` holds, or -1.
    template <typename Same>
    long Find(std::uint64_t hash, Same same) const {
        if (slots_.empty()) return -1;
        const std::uint32_t check = Check(hash);
        for (std::size_t at = Mix(hash) & mask_;; at = (at + 1) & mask_) {
            const Slot& slot = slots_[at];
            if (slot.position == 0) return -1;
            if (slot.check == check && same(slot.position - 1)) return static_cast<long>(slot.position - 1);
        }
    }

private:
    // A key hash of few good bits (a pointer's) spread over them all.
    static std::size_t Mix(std::uint64_t hash) { return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ull) >> 17); }
    static std::uint32_t Check(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32) ^ static_cast<std::uint32_t>(hash); }

    struct Slot {
        std::uint32_t position = 0;  // position + 1; 0 for a free slot
        std::uint32_t check = 0;     // bits of the key's hash, to pass over most other keys unread
    };
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
};
