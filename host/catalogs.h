// Message catalogs (N.KivMsg) and resource catalogs (N.KivRsc).
//
// A catalog of name N is the file N.KivMsg (messages) or N.KivRsc
// (resources), found in the first directory of a ";"-separated list that
// holds it; a null list means the value of KivMsgCatalogPath. Lines are
// `key = "value";`; a value may hold double quotes and line feeds (it ends at
// the last `"` before the `;` that ends its line), `\n` in a value stands
// for a line feed, `//` lines are comments, leading blanks are allowed.
// A key the catalog does not hold answers the empty text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/lookup_cursor.h"
#include "host/strings.h"

class KivCatalogData;  // a parsed catalog file, shared between loads

// Up to 8 bytes as the low bytes of a word, the first lowest (as a whole
// word reads them on this little-endian host): by 4, 2 and 1, never past
// the bytes.
inline std::uint64_t KivLowBytes(const char* p, std::size_t n) {
    std::uint64_t w = 0;
    if (n >= 8) {
        std::memcpy(&w, p, 8);
        return w;
    }
    unsigned shift = 0;
    if (n & 4) {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        w = v;
        p += 4;
        shift = 32;
    }
    if (n & 2) {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        w |= static_cast<std::uint64_t>(v) << shift;
        p += 2;
        shift += 16;
    }
    if (n & 1) w |= static_cast<std::uint64_t>(static_cast<unsigned char>(*p)) << shift;
    return w;
}

// The hash of a catalog key, formed piece by piece: a walk down a tree
// keeps the state of each node's key prefix and extends it by the child's
// name, so that looking up prefix + word costs the name and the word, not
// the whole prefix (which grows with the depth). The pieces may be cut
// anywhere: the value is that of the whole key.
class KivCatalogKeyHash {
public:
    // Inline: a walk extends a hash for every node and looks up several
    // keys a node, so the calls would cost as much as the hashing.
    void Append(std::string_view piece) {
        const char* p = piece.data();
        std::size_t n = piece.size();
        // Bytes go into the pending word, lowest first; each full word is
        // mixed into the state, so cutting the key elsewhere gives the same
        // words.
        std::size_t filled = length_ % 8;
        length_ += n;
        if (filled != 0) {
            const std::size_t take = n < 8 - filled ? n : 8 - filled;
            pending_ |= KivLowBytes(p, take) << (8 * filled);
            if (filled + take < 8) return;
            Mix(pending_);
            pending_ = 0;
            p += take;
            n -= take;
        }
        for (; n >= 8; n -= 8, p += 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            Mix(w);
        }
        if (n > 0) pending_ = KivLowBytes(p, n);
    }
    std::uint32_t Value() const {
        std::uint64_t h = (state_ ^ pending_ ^ (length_ << 56)) * 0xbf58476d1ce4e5b9ull;
        h ^= h >> 31;
        h *= 0x94d049bb133111ebull;
        h ^= h >> 29;
        return static_cast<std::uint32_t>(h) | 1u;  // never 0, which marks nothing
    }

private:
    void Mix(std::uint64_t w) {
        state_ = (state_ ^ w) * 0x9e3779b97f4a7c15ull;
        state_ ^= state_ >> 29;
    }

    std::uint64_t state_ = 0;
    std::uint64_t pending_ = 0;  // the bytes of a word not yet full, lowest first
    std::uint64_t length_ = 0;
};

// The bit a key's last word ("Title" of "Options.Title") takes in a
// catalog's filter of the words its keys end in. Length and outer letters
// tell the words of a catalog apart well enough; a word that shares a bit
// only costs a probe. A constant, so that callers with fixed words work
// their bits out once.
inline constexpr std::size_t kKivCatalogWordBits = 1024;
constexpr std::size_t KivCatalogWordBit(std::string_view word) {
    if (word.empty()) return 0;
    const std::size_t first = static_cast<unsigned char>(word.front()), last = static_cast<unsigned char>(word.back());
    return (word.size() * 67 + first * 131 + last) % kKivCatalogWordBits;
}

// A text that stands for the catalog file at `path` (as a directory of the
// list, "/", and the file name form it) in every later load of this
// process, whatever the file holds: an editor's unsaved buffer. No text
// gives the file back. The file itself must exist to be found.
void KivHoldCatalogText(const std::string& path, std::optional<std::string> text);

// Drops the parsed catalog files this process keeps for its later loads
// (not the held texts): a program that loads once and goes on with the
// tree alone need not hold them. Catalogs in use stay with their users; a
// later load parses the files again.
void KivForgetParsedCatalogs();

class KivMsg {
public:
    KivMsg() = default;
    explicit KivMsg(const KivUnicodeString& text) : text_(text) {}
    // The message text; parameters are not substituted.
    KivUnicodeString BuildMessage(void* parameters = nullptr) const;

private:
    KivUnicodeString text_;
};

class KivMsgCatalog {
public:
    // Nonzero when the catalog file was found and read.
    int LoadMsgCatalog(const char* name, const char* directories = nullptr, void* reserved = nullptr);
    // Takes a catalog file's content that the caller read itself.
    void TakeText(std::string text);
    // The message of a key; the empty message when the key is absent or
    // nothing is loaded.
    KivMsg GetCatalogMsg(const char* key, void* reserved = nullptr) const;
    // The same lookup without copying: a view of the text, valid while the
    // catalog stays loaded; false (and the view untouched) when absent.
    bool FindText(std::string_view key, std::string_view& text) const;
    // The same for the key prefix + word, where the prefix is given with
    // the hash of its bytes and the word is the key's last (after its last
    // '.'): the lookup goes over neither the prefix nor the key again
    // (unless a held key of the same length and hash is compared).
    bool FindText(std::string_view prefix, const KivCatalogKeyHash& prefix_hash, std::string_view word,
                  std::string_view& text) const;
    // Asks for what that lookup reads first, ahead of it.
    void Prefetch(const KivCatalogKeyHash& prefix_hash, std::string_view word) const;
    // The lookup split for callers that look the same words up under many
    // prefixes: whether any key ends in a word of that bit (false: no key
    // ends in the word), then, given the hash of the whole key (prefix +
    // word), the lookup and what it reads first.
    bool UsesWordBit(std::size_t bit) const;
    bool FindHashed(std::string_view prefix, std::string_view word, std::uint32_t key_hash,
                    std::string_view& text) const;
    void PrefetchHashed(std::uint32_t key_hash) const;
    // Loads catalog `catalog` along KivMsgCatalogPath and gives the text of
    // `key` (the call that generated creation code makes).
    static KivUnicodeString BuildMessage(const char* catalog, const char* key);

private:
    std::shared_ptr<const KivCatalogData> data_;
    KivLookupCursor cursor_;
};

class KivRscCatalog {
public:
    int LoadRscCatalog(const char* name, const char* directories = nullptr);
    // As KivMsgCatalog::TakeText.
    void TakeText(std::string text);
    // Writes the entry of a key into value and gives 1; leaves value
    // untouched and gives 0 when there is none.
    int GetCatalogRsc(const char* key, KivString& value, void* reserved = nullptr, int flags = 0) const;
    // As KivMsgCatalog::FindText.
    bool FindText(std::string_view key, std::string_view& text) const;
    bool FindText(std::string_view prefix, const KivCatalogKeyHash& prefix_hash, std::string_view word,
                  std::string_view& text) const;
    void Prefetch(const KivCatalogKeyHash& prefix_hash, std::string_view word) const;
    bool UsesWordBit(std::size_t bit) const;
    bool FindHashed(std::string_view prefix, std::string_view word, std::uint32_t key_hash,
                    std::string_view& text) const;
    void PrefetchHashed(std::uint32_t key_hash) const;

private:
    std::shared_ptr<const KivCatalogData> data_;
    KivLookupCursor cursor_;
};
