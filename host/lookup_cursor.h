// Where the entry after the last one found stands, for tables that are
// mostly looked up in the order they were filled (a walk down the tree a
// catalog was written for, a dialog fetching its widgets as its description
// lists them): such a lookup finds its entry there without a probe. Only a
// hint: any value is safe, so lookups from several threads may race on it.
#pragma once

#include <atomic>
#include <cstddef>

class KivLookupCursor {
public:
    KivLookupCursor() = default;
    KivLookupCursor(const KivLookupCursor&) : next_(0) {}
    KivLookupCursor& operator=(const KivLookupCursor&) {
        Set(0);
        return *this;
    }
    std::size_t Get() const { return next_.load(std::memory_order_relaxed); }
    void Set(std::size_t next) const { next_.store(next, std::memory_order_relaxed); }

private:
    mutable std::atomic<std::size_t> next_{0};
};
