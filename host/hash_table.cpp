/*
 * Keeps element pointers and their hashes in one growing array, chained into buckets by index, so
 * links survive when the array moves. Insert appends an entry and makes it the head of its chain;
 * Locate and KeyLocatePosition walk that chain. Next carries on from the cursors KeyLocatePosition
 * set, while the iterator ignores buckets and reads the array in order.
 */
#include "host/hash_table.h"

namespace {
std::size_t BucketCountFor(int expected) {
    // Stays a power of two, because BucketOf masks with the count minus one; an expected 100 gives
    // 128.
    std::size_t n = 16;
    while (n < static_cast<std::size_t>(expected > 0 ? expected : 0)) n <<= 1;
    return n;
}
}  // namespace

KivHashTable::KivHashTable(HashFunction hash, CompareFunction compare, int expected_size)
    : hash_(hash), compare_(compare), heads_(BucketCountFor(expected_size), -1) {
    if (expected_size > 0) entries_.reserve(static_cast<std::size_t>(expected_size));
}

void KivHashTable::Rehash(std::size_t bucket_count) {
    heads_.assign(bucket_count, -1);
    // Relinking in insertion order keeps the newest element first in its bucket.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        int b = BucketOf(entries_[i].hash);
        entries_[i].next = heads_[static_cast<std::size_t>(b)];
        heads_[static_cast<std::size_t>(b)] = static_cast<int>(i);
    }
}

int KivHashTable::Insert(void* element) {
    if (!element || !hash_) return 0;
    // A moved-from table has no buckets, and the mask needs at least one.
    if (heads_.empty()) heads_.assign(16, -1);
    // Grows before the bucket is worked out, since the mask changes with the count: with 16
    // buckets, the 17th element makes it 32.
    if (entries_.size() >= heads_.size()) Rehash(heads_.size() * 2);
    std::uint32_t h = hash_(element);
    int b = BucketOf(h);
    entries_.push_back(Entry{h, heads_[static_cast<std::size_t>(b)], element});
    heads_[static_cast<std::size_t>(b)] = static_cast<int>(entries_.size() - 1);
    return 1;
}

void KivHashTable::RemoveAll() {
    entries_.clear();
    heads_.assign(heads_.empty() ? 16 : heads_.size(), -1);
}

void* KivHashTable::Locate(const void* like) const {
    if (!like || !hash_ || !compare_ || heads_.empty()) return nullptr;
    std::uint32_t h = hash_(like);
    for (int i = heads_[static_cast<std::size_t>(BucketOf(h))]; i >= 0;
         i = entries_[static_cast<std::size_t>(i)].next) {
        const Entry& e = entries_[static_cast<std::size_t>(i)];
        // Other hashes sharing the bucket are passed over without calling compare_.
        if (e.hash == h && compare_(e.element, like) == 0) return e.element;
    }
    return nullptr;
}

void* KivHashTable::KeyLocatePosition(std::uint32_t hash, int& bucket, int& position) const {
    bucket = -1;
    position = -1;
    if (heads_.empty()) return nullptr;
    int b = BucketOf(hash);
    for (int i = heads_[static_cast<std::size_t>(b)]; i >= 0; i = entries_[static_cast<std::size_t>(i)].next) {
        if (entries_[static_cast<std::size_t>(i)].hash == hash) {
            bucket = b;
            position = i;
            return entries_[static_cast<std::size_t>(i)].element;
        }
    }
    return nullptr;
}

void* KivHashTable::Next(int& bucket, int& position) const {
    if (bucket < 0 || static_cast<std::size_t>(bucket) >= heads_.size()) return nullptr;
    int i = (position >= 0 && static_cast<std::size_t>(position) < entries_.size())
                ? entries_[static_cast<std::size_t>(position)].next
                : -1;
    // This crosses into later buckets, so the element returned may have another hash than the one
    // looked up.
    while (i < 0) {
        if (static_cast<std::size_t>(++bucket) >= heads_.size()) {
            position = -1;
            return nullptr;
        }
        i = heads_[static_cast<std::size_t>(bucket)];
    }
    position = i;
    return entries_[static_cast<std::size_t>(i)].element;
}

void* KivHashTable::operator[](const KivHashCodeIter& iter) const {
    if (iter.table_ != this) return nullptr;
    return iter.Current();
}

void* KivHashCodeIter::Current() const {
    if (!table_ || index_ >= table_->entries_.size()) return nullptr;
    return table_->entries_[index_].element;
}

void* KivHashCodeIter::operator++(int) {
    void* current = Current();
    // Insert refuses null, so null means the end; the index then stays put and elements added
    // later are still reached.
    if (current) ++index_;
    return current;
}
