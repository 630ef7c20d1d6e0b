#include "tools/key_index.h"

#include <functional>
#include <utility>

namespace kivdb_tool {

namespace {
std::uint32_t HashOf(std::string_view key) { return static_cast<std::uint32_t>(std::hash<std::string_view>{}(key)); }
}  // namespace

KeyIndex::KeyIndex(std::size_t expected) {
    std::size_t size = 16;
    while (size < 2 * expected) size *= 2;
    slots_.resize(size);
    keys_.reserve(expected);
    values_.reserve(expected);
}

// Linear probing from the hash's slot.
std::size_t KeyIndex::Probe(std::string_view key, std::uint32_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    while (slots_[at].id != 0 && (slots_[at].hash != hash || keys_[slots_[at].id - 1] != key)) at = (at + 1) & mask;
    return at;
}

void KeyIndex::Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.id == 0) continue;
        std::size_t at = slot.hash & mask;
        while (slots_[at].id != 0) at = (at + 1) & mask;
        slots_[at] = slot;
    }
}

void KeyIndex::Insert(std::size_t at, std::string_view key, std::uint32_t hash, int value) {
    if (2 * (keys_.size() + 1) > slots_.size()) {
        Grow();
        at = Probe(key, hash);
    }
    keys_.push_back(key);
    values_.push_back(value);
    slots_[at] = Slot{hash, static_cast<std::uint32_t>(keys_.size())};
}

std::optional<int> KeyIndex::Set(std::string_view key, int value) {
    const std::uint32_t hash = HashOf(key);
    const std::size_t at = Probe(key, hash);
    if (slots_[at].id == 0) {
        Insert(at, key, hash, value);
        return std::nullopt;
    }
    return std::exchange(values_[slots_[at].id - 1], value);
}

bool KeyIndex::Add(std::string_view key, int value) {
    const std::uint32_t hash = HashOf(key);
    const std::size_t at = Probe(key, hash);
    if (slots_[at].id != 0) return false;
    Insert(at, key, hash, value);
    return true;
}

const int* KeyIndex::Find(std::string_view key) const {
    const Slot& slot = slots_[Probe(key, HashOf(key))];
    return slot.id != 0 ? &values_[slot.id - 1] : nullptr;
}

}  // namespace kivdb_tool
