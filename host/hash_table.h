// The foundation hash table of untyped elements, with its cursor interface
// and iterator.
//
// Elements are placed by the caller's hash function and found equal by the
// caller's compare function (0 when equal). The table never frees elements.
// The expected size is a hint: the table grows by itself, so lookups stay
// constant time at any size. Within one hash, the element inserted last is
// found first.
#pragma once

#include <cstdint>
#include <vector>

class KivHashTable {
public:
    using HashFunction = std::uint32_t (*)(const void* element);
    using CompareFunction = int (*)(const void* a, const void* b);

    KivHashTable(HashFunction hash, CompareFunction compare, int expected_size);
    KivHashTable(const KivHashTable&) = default;             // copies the element pointers
    KivHashTable& operator=(const KivHashTable&) = default;  // likewise
    KivHashTable(KivHashTable&&) noexcept = default;
    KivHashTable& operator=(KivHashTable&&) noexcept = default;

    // 1 when the element was taken, 0 when not (a null element, or no hash
    // function); the caller keeps a refused element.
    int Insert(void* element);
    int Size() const { return static_cast<int>(entries_.size()); }
    void RemoveAll();

    // The first element equal to the given one (by the compare function), or null.
    void* Locate(const void* like) const;

    // The first element stored under this hash, or null; sets the bucket and
    // position cursors for Next.
    void* KeyLocatePosition(std::uint32_t hash, int& bucket, int& position) const;
    // The element after the cursors, moving on to the following buckets
    // when a bucket is exhausted; null after the last element.
    void* Next(int& bucket, int& position) const;

    // Element at an iterator position (null past the end).
    void* operator[](const class KivHashCodeIter& iter) const;

private:
    friend class KivHashCodeIter;
    struct Entry {
        std::uint32_t hash;
        int next;  // index of the next entry in the bucket, -1 at its end
        void* element;
    };
    // Hashes of similar keys often differ only in a few bits; mixing them
    // spreads such keys over the buckets (one-to-one, so equal hashes still
    // meet).
    static std::uint32_t Mix(std::uint32_t h) {
        h ^= h >> 16;
        h *= 0x85ebca6bu;
        h ^= h >> 13;
        h *= 0xc2b2ae35u;
        h ^= h >> 16;
        return h;
    }
    int BucketOf(std::uint32_t hash) const { return static_cast<int>(Mix(hash) & (heads_.size() - 1)); }
    void Rehash(std::size_t bucket_count);

    HashFunction hash_;
    CompareFunction compare_;
    std::vector<int> heads_;  // first entry of each bucket, -1 when empty
    std::vector<Entry> entries_;
};

// Visits every element of a table once, in insertion order.
// it++ gives the current element and moves on; null once past the last.
class KivHashCodeIter {
public:
    explicit KivHashCodeIter(const KivHashTable& table) : table_(&table) {}
    void* operator++(int);
    void* Current() const;

private:
    friend class KivHashTable;
    const KivHashTable* table_;
    std::size_t index_ = 0;
};
