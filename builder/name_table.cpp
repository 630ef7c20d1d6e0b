#include "builder/name_table_private.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>

std::uint32_t KivDBNameHash(const KivString& name) {
    const char* bytes = name.CastToCharPtr();
    if (!bytes) return 0;
    const std::size_t length = static_cast<std::size_t>(name.GetLengthInByte());
    std::uint32_t hash = 0;
    for (std::size_t i = 0; i < length; ++i)
        hash ^= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * (i % 4));
    return hash;
}

struct KivDBNameTable::Table {
    explicit Table(int capacity) : hash(&KivDBNameTable::EntryHash, &KivDBNameTable::EntryCompare, capacity) {}
    // Takes over an older table's elements without copying them.
    explicit Table(Table&& older) noexcept : hash(std::move(older.hash)) {}
    KivHashTable hash;
};

KivDBNameTable::KivDBNameTable() = default;
KivDBNameTable::~KivDBNameTable() = default;

std::uint32_t KivDBNameTable::EntryHash(const void* entry) {
    return entry ? KivDBNameHash(static_cast<const Entry*>(entry)->name) : 0;
}

int KivDBNameTable::EntryCompare(const void* a, const void* b) {
    if (!a || !b) return 0;
    return static_cast<const Entry*>(a)->name.Compare(static_cast<const Entry*>(b)->name);
}

int KivDBNameTable::GetCount() const { return table_ ? table_->hash.Size() : 0; }

void KivDBNameTable::Register(const KivString& name, KivDialog* widget) {
    if (!table_ || table_->hash.Size() >= capacity_) {
        capacity_ += 50;
        table_ = table_ ? std::make_unique<Table>(std::move(*table_)) : std::make_unique<Table>(capacity_);
    }
    const std::uint32_t check = CheckOf(name);
    if (!repeated_ && SeenBefore(check) && Walk(name, check)) {
        repeated_ = true;
        std::vector<std::uint64_t>().swap(seen_);
    }
    entries_.push_back(Entry{name, widget});
    checks_.push_back(check);
    if (!table_->hash.Insert(&entries_.back())) {
        entries_.pop_back();
        checks_.pop_back();
    }
}

bool KivDBNameTable::SeenBefore(std::uint32_t check) {
    std::size_t bits = seen_.size() * 64;
    if (bits < 8 * (checks_.size() + 1)) {
        bits = std::max<std::size_t>(bits * 2, 1024);
        seen_.assign(bits / 64, 0);
        for (std::uint32_t c : checks_) seen_[(c & (bits - 1)) / 64] |= std::uint64_t{1} << (c % 64);
    }
    std::uint64_t& word = seen_[(check & (bits - 1)) / 64];
    const std::uint64_t bit = std::uint64_t{1} << (check % 64);
    const bool seen = (word & bit) != 0;
    word |= bit;
    return seen;
}

std::uint32_t KivDBNameTable::CheckOf(const KivString& name) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(name.View()));
}

KivDialog* KivDBNameTable::Find(const KivString& name) const {
    if (!table_) return nullptr;
    const std::uint32_t check = CheckOf(name);
    if (!repeated_) {
        const std::size_t guess = guess_.Get();
        if (guess < checks_.size() && checks_[guess] == check && entries_[guess].name == name) {
            guess_.Set(guess + 1);
            return entries_[guess].widget;
        }
    }
    return Walk(name, check);
}

KivDialog* KivDBNameTable::Walk(const KivString& name, std::uint32_t check) const {
    int bucket = 0;
    int position = 0;
    const std::uint32_t hash = KivDBNameHash(name);
    auto same = [&](const Entry* entry) {
        return checks_[static_cast<std::size_t>(position)] == check && entry->name == name;
    };
    // The next lookup guesses the entry after this one.
    auto found = [&](const Entry* entry, int at) {
        guess_.Set(static_cast<std::size_t>(at) + 1);
        return entry->widget;
    };
    auto* entry = static_cast<const Entry*>(table_->hash.KeyLocatePosition(hash, bucket, position));
    if (!entry) return nullptr;
    if (same(entry)) return found(entry, position);
    // The rest of the bucket: other names of this hash, and of others.
    for (int at = bucket;;) {
        entry = static_cast<const Entry*>(table_->hash.Next(at, position));
        if (!entry || at != bucket) return nullptr;
        if (same(entry)) return found(entry, position);
    }
}
