// Message and resource catalogs: files of `key = "value";` lines, parsed
// once per file and shared while the file stays as it is.
#include "host/catalogs.h"

#include <fcntl.h>
#include <time.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/catalog_names.h"
#include "host/catalog_text.h"
#include "host/environment.h"
#include "host/input_file.h"

// The file's own text, its entries pointing into it, found through an
// open-addressing table of the keys' hashes: a lookup of an absent key
// mostly touches one byte of the table, a found key its entry and the text
// around it. Built in one pass over the text and one over the entries, the
// table sized once for them.
class KivCatalogData {
public:
    explicit KivCatalogData(std::string text);
    // The file's bytes as read.
    const std::string& Text() const { return text_; }
    // Asks for the lines a later Find of prefix + word reads first, so
    // that a walk can overlap the wait with other work.
    void Prefetch(const KivCatalogKeyHash& prefix_hash, std::string_view word) const;
    // The value of a key, or false.
    bool Find(std::string_view key, std::string_view& value, const KivLookupCursor& cursor) const {
        KivCatalogKeyHash nothing;
        return Find(std::string_view(), nothing, key, LastWord(key), value, cursor);
    }
    // The same for prefix + rest, the prefix's hash given, the key's last
    // word known.
    bool Find(std::string_view prefix, const KivCatalogKeyHash& prefix_hash, std::string_view rest,
              std::string_view word, std::string_view& value, const KivLookupCursor& cursor) const;
    // Whether a key ends in a word of that bit (KivCatalogWordBit).
    bool UsesWordBit(std::size_t bit) const {
        return bit < kKivCatalogWordBits && (words_[bit / 64] >> (bit % 64) & 1u) != 0;
    }
    // The lookup of prefix + rest whose hash is known, and what it reads first.
    bool FindHashed(std::string_view prefix, std::string_view rest, std::uint32_t hash, std::string_view& value,
                    const KivLookupCursor& cursor) const;
    void PrefetchHashed(std::uint32_t hash) const {
        const std::size_t i = hash & (tags_.size() - 1);
        __builtin_prefetch(&tags_[i]);
        __builtin_prefetch(&slots_[i]);
    }

private:
    struct Entry {
        std::size_t key = 0;    // in text_
        std::size_t value = 0;  // in text_, or with kUnescaped in unescaped_
        std::uint32_t key_length = 0, value_length = 0;
        std::uint32_t hash = 0;  // 0 for an entry a later one of the same key overrides
    };
    static constexpr std::size_t kUnescaped = std::size_t{1} << (sizeof(std::size_t) * 8 - 1);
    static std::uint32_t Hash(std::string_view key) {
        KivCatalogKeyHash hash;
        hash.Append(key);
        return hash.Value();
    }
    std::string_view Key(const Entry& e) const { return std::string_view(text_).substr(e.key, e.key_length); }
    std::string_view Value(const Entry& e) const {
        if (e.value & kUnescaped) return std::string_view(unescaped_).substr(e.value & ~kUnescaped, e.value_length);
        return std::string_view(text_).substr(e.value, e.value_length);
    }
    // Whether an entry's key is prefix + rest; the hash and the length
    // first, so that a mismatch is mostly told without reading the key.
    bool Holds(const Entry& e, std::uint32_t hash, std::string_view prefix, std::string_view rest) const {
        if (e.hash != hash || e.key_length != prefix.size() + rest.size()) return false;
        std::string_view key = Key(e);
        return key.substr(0, prefix.size()) == prefix && key.substr(prefix.size()) == rest;
    }
    // The slot of the key prefix + rest, or the free slot where it would go.
    std::size_t SlotOf(std::string_view prefix, std::string_view rest, std::uint32_t hash) const;
    void Index();

    std::string text_;
    std::string unescaped_;       // the values that hold "\n", as they read
    std::vector<Entry> entries_;  // in file order
    // Per slot: 0 when free, else a tag of 7 bits of the key's hash. A probe
    // reads one byte a slot, so the tags of a large catalog stay in the
    // cache, and most absent keys (looked up for every node) never reach
    // the entries.
    static std::uint8_t Tag(std::uint32_t hash) { return static_cast<std::uint8_t>(0x80u | (hash >> 25)); }
    std::vector<std::uint8_t> tags_;
    std::vector<std::uint32_t> slots_;  // per slot: index into entries_
    // The last words of the keys ("Title" of "Options.Title"), as bits of
    // their hashes. A catalog uses few of them, and most lookups ask for a
    // word the catalog never uses ("LongHelp" of every control): those
    // are answered here, without a probe into a table far larger than the
    // cache.
    static std::string_view LastWord(std::string_view key);
    std::uint64_t words_[kKivCatalogWordBits / 64] = {};
};

std::size_t KivCatalogData::SlotOf(std::string_view prefix, std::string_view rest, std::uint32_t hash) const {
    std::size_t mask = tags_.size() - 1;
    const std::uint8_t tag = Tag(hash);
    for (std::size_t i = hash & mask;; i = (i + 1) & mask)
        if (tags_[i] == 0 || (tags_[i] == tag && Holds(entries_[slots_[i]], hash, prefix, rest))) return i;
}

std::string_view KivCatalogData::LastWord(std::string_view key) {
    const std::size_t dot = key.rfind('.');
    return dot == std::string_view::npos ? key : key.substr(dot + 1);
}

void KivCatalogData::Prefetch(const KivCatalogKeyHash& prefix_hash, std::string_view word) const {
    if (!UsesWordBit(KivCatalogWordBit(word))) return;
    KivCatalogKeyHash hash = prefix_hash;
    hash.Append(word);
    PrefetchHashed(hash.Value());
}

bool KivCatalogData::Find(std::string_view prefix, const KivCatalogKeyHash& prefix_hash, std::string_view rest,
                          std::string_view word, std::string_view& value, const KivLookupCursor& cursor) const {
    if (!UsesWordBit(KivCatalogWordBit(word))) return false;
    KivCatalogKeyHash key_hash = prefix_hash;
    key_hash.Append(rest);
    return FindHashed(prefix, rest, key_hash.Value(), value, cursor);
}

bool KivCatalogData::FindHashed(std::string_view prefix, std::string_view rest, std::uint32_t hash,
                                std::string_view& value, const KivLookupCursor& cursor) const {
    // The entry at the cursor, or the one after it (a key the walk does
    // not look up, such as the title of a control that shows none).
    std::size_t e = cursor.Get();
    const std::size_t near_end = std::min(e + 2, entries_.size());
    while (e < near_end && !Holds(entries_[e], hash, prefix, rest)) ++e;
    if (e >= near_end) {
        const std::size_t i = SlotOf(prefix, rest, hash);
        if (tags_[i] == 0) return false;
        e = slots_[i];
    }
    cursor.Set(e + 1);
    value = Value(entries_[e]);
    return true;
}

KivCatalogData::KivCatalogData(std::string text) : text_(std::move(text)) {
    entries_.reserve(text_.size() / 32 + 16);  // catalog lines run to 30-60 bytes
    const char* base = text_.data();
    KivScanCatalogText(
        text_,
        [&](const KivCatalogEntry& found) {
            Entry e;
            e.key = static_cast<std::size_t>(found.key.data() - base);
            e.key_length = static_cast<std::uint32_t>(found.key.size());
            e.hash = Hash(found.key);
            if (found.value.find('\\') == std::string_view::npos) {
                e.value = static_cast<std::size_t>(found.value.data() - base);
                e.value_length = static_cast<std::uint32_t>(found.value.size());
            } else {
                e.value = unescaped_.size() | kUnescaped;
                kiv_catalog_text::AppendUnescaped(unescaped_, found.value);
                e.value_length = static_cast<std::uint32_t>(unescaped_.size() - (e.value & ~kUnescaped));
            }
            entries_.push_back(e);
        },
        [](int) {});
    Index();
}

// The table has room for twice the entries, so it never fills. A key given
// twice keeps its last value: the later entry takes the slot, the earlier
// is marked so that the cursor never finds it. The inserts go to random
// places of a table larger than the cache: each asks ahead for the slot of
// an entry a few places on.
void KivCatalogData::Index() {
    std::size_t room = 64;
    while (room < 2 * (entries_.size() + 1)) room *= 2;
    tags_.assign(room, 0);
    slots_.assign(room, 0);
    constexpr std::size_t kAhead = 8;
    for (std::size_t n = 0; n < entries_.size(); ++n) {
        if (n + kAhead < entries_.size()) {
            const std::size_t ahead = entries_[n + kAhead].hash & (room - 1);
            __builtin_prefetch(&tags_[ahead], 1);
            __builtin_prefetch(&slots_[ahead], 1);
        }
        Entry& e = entries_[n];
        const std::uint32_t hash = e.hash;
        const std::size_t i = SlotOf(std::string_view(), Key(e), hash);
        if (tags_[i] != 0) entries_[slots_[i]].hash = 0;
        tags_[i] = Tag(hash);
        slots_[i] = static_cast<std::uint32_t>(n);
        const std::size_t bit = KivCatalogWordBit(LastWord(Key(e)));
        words_[bit / 64] |= std::uint64_t{1} << (bit % 64);
    }
}

namespace {
// What tells one state of a file from another: the file (device and inode,
// so a version renamed into place is a new file) and its size and times.
struct FileState {
    unsigned long long device = 0, inode = 0;
    long long size = -1, modified = 0, changed = 0;  // times in nanoseconds
    bool operator==(const FileState&) const = default;
};

FileState StateOf(const struct stat& info) {
    auto nanoseconds = [](const timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; };
    return FileState{static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino),
                     static_cast<long long>(info.st_size), nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

// A file's times tick with a coarse clock, so two writes of the same size
// close together can leave the same state. A file cached while its times
// were that recent is "racy": a load that finds the same state still reads
// it and compares what it holds with the text that was parsed (a parse
// saved, not a read), until the file has aged past the clock's tick.
constexpr long long kRacyNanoseconds = 1000000000LL;

long long Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

bool IsRacy(const FileState& state, long long read_at) {
    return read_at - std::max(state.modified, state.changed) < kRacyNanoseconds;
}

struct CachedFile {
    FileState state;
    std::shared_ptr<const KivCatalogData> data;
    bool racy = false;  // false once the file is old enough to trust its state
};

// The parsed catalogs by file path, shared by every load: the one piece of
// shared state of the host layer, guarded by its mutex.
struct CatalogCache {
    std::mutex lock;
    std::unordered_map<std::string, CachedFile> files;
    std::unordered_map<std::string, std::shared_ptr<const KivCatalogData>> held;  // texts standing for files
};
CatalogCache& Cache() {
    static CatalogCache cache;
    return cache;
}

// The catalog file name + extension in the first directory of the list
// that holds it, parsed (or taken from the cache when unchanged).
std::shared_ptr<const KivCatalogData> LoadCatalog(const char* name, const char* directories, kiv_catalog_names::Catalog catalog) {
    if (!name) return nullptr;
    const char* list = directories ? directories : KivGetEnv("KivMsgCatalogPath");
    KivToken tokens(list, 0);
    for (KivString dir = tokens.GetNextToken(";"); !dir.IsEmpty(); dir = tokens.GetNextToken(";")) {
        std::string path = std::string(dir.View()) + "/" + kiv_catalog_names::CatalogFileName(name, catalog);
        struct stat info;
        if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        CatalogCache& cache = Cache();
        {
            std::lock_guard<std::mutex> guard(cache.lock);
            auto held = cache.held.find(path);
            if (held != cache.held.end()) return held->second;
        }
        std::shared_ptr<const KivCatalogData> racy;  // parsed, but to be trusted only when the text is the same
        {
            // The path holds the very file, unchanged, that was parsed.
            std::lock_guard<std::mutex> guard(cache.lock);
            auto it = cache.files.find(path);
            if (it != cache.files.end() && it->second.state == StateOf(info)) {
                if (!it->second.racy) return it->second.data;
                racy = it->second.data;
            }
        }
        const long long read_at = Now();
        std::string text, why;
        if (!KivReadInputFile(path.c_str(), text, why, &info)) return nullptr;
        FileState state = StateOf(info);
        if (racy && racy->Text() == text) {
            std::lock_guard<std::mutex> guard(cache.lock);
            auto it = cache.files.find(path);
            if (it != cache.files.end() && it->second.data == racy && it->second.state == state &&
                !IsRacy(state, read_at))
                it->second.racy = false;
            return racy;
        }
        const bool whole = static_cast<long long>(text.size()) == state.size;
        auto data = std::make_shared<const KivCatalogData>(std::move(text));
        // Cached under the state of the file that was read, and only when
        // what was read is all that state held: a file written in place
        // while it was read is read again by the next load. The version it
        // replaces goes once the lock is given back.
        if (whole) {
            CachedFile cached{state, data, IsRacy(state, read_at)};
            std::lock_guard<std::mutex> guard(cache.lock);
            std::swap(cache.files[path], cached);
        }
        return data;
    }
    return nullptr;
}
}  // namespace

void KivHoldCatalogText(const std::string& path, std::optional<std::string> text) {
    // Parsed before the lock is taken: loads on other threads go on meanwhile.
    std::shared_ptr<const KivCatalogData> data;
    if (text) data = std::make_shared<const KivCatalogData>(std::move(*text));
    CatalogCache& cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    auto it = cache.held.find(path);
    if (it == cache.held.end()) {
        if (data) cache.held.emplace(path, std::move(data));
        return;
    }
    // The text it replaces goes once the lock is given back.
    std::swap(it->second, data);
    if (!it->second) cache.held.erase(it);
}

void KivForgetParsedCatalogs() {
    std::unordered_map<std::string, CachedFile> dropped;
    CatalogCache& cache = Cache();
    {
        std::lock_guard<std::mutex> guard(cache.lock);
        std::swap(cache.files, dropped);
    }
    // The parses go here, once the lock is given back.
}

KivUnicodeString KivMsg::BuildMessage(void*) const { return text_; }

void KivMsgCatalog::TakeText(std::string text) {
    data_ = std::make_shared<const KivCatalogData>(std::move(text));
    cursor_.Set(0);
}

int KivMsgCatalog::LoadMsgCatalog(const char* name, const char* directories, void*) {
    data_ = LoadCatalog(name, directories, kiv_catalog_names::Catalog::kMessages);
    cursor_.Set(0);
    return data_ ? 1 : 0;
}

KivMsg KivMsgCatalog::GetCatalogMsg(const char* key, void*) const {
    std::string_view value;
    if (!data_ || !key || !data_->Find(key, value, cursor_)) return KivMsg();
    return KivMsg(KivUnicodeString(value.data(), value.size()));
}

bool KivMsgCatalog::FindText(std::string_view key, std::string_view& text) const {
    return data_ && data_->Find(key, text, cursor_);
}

bool KivMsgCatalog::FindText(std::string_view prefix, const KivCatalogKeyHash& prefix_hash, std::string_view word,
                             std::string_view& text) const {
    return data_ && data_->Find(prefix, prefix_hash, word, word, text, cursor_);
}

void KivMsgCatalog::Prefetch(const KivCatalogKeyHash& prefix_hash, std::string_view word) const {
    if (data_) data_->Prefetch(prefix_hash, word);
}

bool KivMsgCatalog::UsesWordBit(std::size_t bit) const { return data_ && data_->UsesWordBit(bit); }

bool KivMsgCatalog::FindHashed(std::string_view prefix, std::string_view word, std::uint32_t key_hash,
                               std::string_view& text) const {
    return data_ && data_->FindHashed(prefix, word, key_hash, text, cursor_);
}

void KivMsgCatalog::PrefetchHashed(std::uint32_t key_hash) const {
    if (data_) data_->PrefetchHashed(key_hash);
}

bool KivRscCatalog::UsesWordBit(std::size_t bit) const { return data_ && data_->UsesWordBit(bit); }

bool KivRscCatalog::FindHashed(std::string_view prefix, std::string_view word, std::uint32_t key_hash,
                               std::string_view& text) const {
    return data_ && data_->FindHashed(prefix, word, key_hash, text, cursor_);
}

void KivRscCatalog::PrefetchHashed(std::uint32_t key_hash) const {
    if (data_) data_->PrefetchHashed(key_hash);
}

void KivRscCatalog::Prefetch(const KivCatalogKeyHash& prefix_hash, std::string_view word) const {
    if (data_) data_->Prefetch(prefix_hash, word);
}

bool KivRscCatalog::FindText(std::string_view key, std::string_view& text) const {
    return data_ && data_->Find(key, text, cursor_);
}

bool KivRscCatalog::FindText(std::string_view prefix, const KivCatalogKeyHash& prefix_hash, std::string_view word,
                             std::string_view& text) const {
    return data_ && data_->Find(prefix, prefix_hash, word, word, text, cursor_);
}

KivUnicodeString KivMsgCatalog::BuildMessage(const char* catalog, const char* key) {
    KivMsgCatalog messages;
    messages.LoadMsgCatalog(catalog, nullptr);
    return messages.GetCatalogMsg(key).BuildMessage();
}

void KivRscCatalog::TakeText(std::string text) {
    data_ = std::make_shared<const KivCatalogData>(std::move(text));
    cursor_.Set(0);
}

int KivRscCatalog::LoadRscCatalog(const char* name, const char* directories) {
    data_ = LoadCatalog(name, directories, kiv_catalog_names::Catalog::kResources);
    cursor_.Set(0);
    return data_ ? 1 : 0;
}

int KivRscCatalog::GetCatalogRsc(const char* key, KivString& value, void*, int) const {
    std::string_view found;
    if (!data_ || !key || !data_->Find(key, found, cursor_)) return 0;
    value = KivString(found.data(), found.size());
    return 1;
}
