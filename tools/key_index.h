// A hash index from keys to numbers held in one array. The keys are views
// into texts the caller keeps alive for as long as the index is used, so
// indexing a catalog of 200,000 keys is one allocation (and a few as it
// grows) instead of a node and a copied key per entry, and a lookup touches
// one slot or its next neighbours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kivdb_tool {

class KeyIndex {
public:
    explicit KeyIndex(std::size_t expected = 0);

    // Gives the key that number; answers the number it replaced, if any.
    std::optional<int> Set(std::string_view key, int value);
    // Gives the key that number unless it has one already; false then.
    bool Add(std::string_view key, int value);
    // The key's number, or null when the key is not in the index.
    const int* Find(std::string_view key) const;

private:
    // A slot is 8 bytes, so that a table of 200,000 keys mostly stays in the
    // cache: the key's hash (its low 32 bits) and 1 + its place in keys_.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t id = 0;  // 0: free
    };
    // The slot that holds the key, or the free one where it would go.
    std::size_t Probe(std::string_view key, std::uint32_t hash) const;
    // Puts a new key in the free slot `at` that Probe gave for it.
    void Insert(std::size_t at, std::string_view key, std::uint32_t hash, int value);
    void Grow();

    std::vector<Slot> slots_;  // a power of two long, at most half used
    std::vector<std::string_view> keys_;
    std::vector<int> values_;
};

}  // namespace kivdb_tool
