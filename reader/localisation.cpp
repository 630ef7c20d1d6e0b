// Catalog texts and icon names of a node, looked up under its key prefix.
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "model/conversions.h"
#include "model/component_node.h"
#include "model/container_node.h"
#include "reader/catalog_keys.h"
#include "reader/parser_private.h"

namespace {
enum class Source { Message, Resource };
// Each gets a text made for it, which it may move into the node.
using ApplyMessage = void (*)(KivDBDialog* node, KivUnicodeString&& text);
using ApplyResource = void (*)(KivDBDialog* node, KivString&& text);

struct CatalogKey {
    Source source;
    std::string_view word;  // a literal, so its data() ends in a NUL
    std::size_t word_bit;   // KivCatalogWordBit(word)
    ApplyMessage message;
    ApplyResource resource;
};

KivDBContainer* C(KivDBDialog* n) { return static_cast<KivDBContainer*>(n); }

#define KIVDB_MSG(Word, Setter)                                                              \
    CatalogKey {                                                                             \
        Source::Message, Word, KivCatalogWordBit(Word),                                      \
            [](KivDBDialog* n, KivUnicodeString&& t) { n->Setter(std::move(t)); }, nullptr  \
    }
#define KIVDB_BTN(Word, Setter)                                                                 \
    CatalogKey {                                                                                \
        Source::Message, Word, KivCatalogWordBit(Word),                                         \
            [](KivDBDialog* n, KivUnicodeString&& t) { C(n)->Setter(std::move(t)); }, nullptr  \
    }
#define KIVDB_RSC(Word, Setter)                                                        \
    CatalogKey {                                                                       \
        Source::Resource, Word, KivCatalogWordBit(Word), nullptr,                      \
            [](KivDBDialog* n, KivString&& t) { n->Setter(std::move(t)); }             \
    }

// The icon type is stored by its name.
void SetIconTypeByName(KivDBDialog* node, KivString&& name) {
    node->SetIconType(IconTypeOfName(name.View()));
}

#define KIVDB_ICON_TYPE \
    CatalogKey { Source::Resource, "IconType", KivCatalogWordBit("IconType"), nullptr, SetIconTypeByName }

// Every icon name the writer writes for a node, and its icon type.
#define KIVDB_ICONS                                                                                \
    KIVDB_RSC("Icon", TakeIconName), KIVDB_RSC("IconSel", SetIconSelName),                         \
        KIVDB_RSC("IconFocus", SetIconFocusName), KIVDB_RSC("IconDisabled", SetIconDisabledName), \
        KIVDB_ICON_TYPE

constexpr CatalogKey kHelps[] = {KIVDB_MSG("Help", TakeHelp), KIVDB_MSG("ShortHelp", SetShortHelp),
                             KIVDB_MSG("LongHelp", SetLongHelp)};
constexpr CatalogKey kItems[] = {KIVDB_MSG("Title", TakeTitle), KIVDB_MSG("Mnemonic", SetMnemonic),
                             KIVDB_MSG("Accelerator", SetAccelerator), KIVDB_MSG("Help", TakeHelp),
                             KIVDB_ICONS};
constexpr CatalogKey kButtons[] = {KIVDB_ICONS,
                               KIVDB_MSG("Title", TakeTitle),            KIVDB_MSG("Help", TakeHelp),
                               KIVDB_MSG("ShortHelp", SetShortHelp),    KIVDB_MSG("LongHelp", SetLongHelp)};
constexpr CatalogKey kTitled[] = {KIVDB_MSG("Title", TakeTitle)};
constexpr CatalogKey kIconic[] = {KIVDB_MSG("Title", TakeTitle), KIVDB_ICONS};
constexpr CatalogKey kSubMenu[] = {KIVDB_MSG("Help", TakeHelp), KIVDB_MSG("ShortHelp", SetShortHelp),
                               KIVDB_MSG("Mnemonic", SetMnemonic), KIVDB_MSG("Title", TakeTitle)};
constexpr CatalogKey kWindow[] = {KIVDB_BTN("BOK", SetOKTitle),       KIVDB_BTN("BCancel", SetCANCELTitle),
                              KIVDB_BTN("BHelp", SetHELPTitle),   KIVDB_BTN("BApply", SetAPPLYTitle),
                              KIVDB_MSG("Title", TakeTitle),       KIVDB_BTN("BFilter", SetBFilter)};
constexpr CatalogKey kFile[] = {KIVDB_BTN("BOK", SetOKTitle),
                            KIVDB_BTN("BCancel", SetCANCELTitle),
                            KIVDB_BTN("BHelp", SetHELPTitle),
                            KIVDB_BTN("BApply", SetAPPLYTitle),
                            KIVDB_MSG("Title", TakeTitle),
                            KIVDB_BTN("BFilter", SetBFilter),
                            KIVDB_BTN("FilterLabel", SetFilterLabel),
                            KIVDB_BTN("DirectoriesLabel", SetDirectoriesLabel),
                            KIVDB_BTN("FilesLabel", SetFilesLabel),
                            KIVDB_BTN("SelectionLabel", SetSelectionLabel)};

struct KindKeys {
    int kinds[8];  // 0-terminated
    const CatalogKey* keys;
    int count;
    bool column_titles;
};
template <int N>
constexpr KindKeys Keys(std::initializer_list<int> kinds, const CatalogKey (&keys)[N], bool titles = false) {
    static_assert(N <= KivDBParserState::kMostCatalogKeys, "a lookup plan holds every key of a kind");
    KindKeys k{{}, keys, N, titles};
    int i = 0;
    for (int kind : kinds) k.kinds[i++] = kind;
    return k;
}

// Which keys each kind looks up, in order; kinds not listed have none.
constexpr KindKeys kKindKeys[] = {
    Keys({104, 106, 107, 108, 109, 123, 111, 112}, kHelps),
    Keys({105}, kHelps, true),
    Keys({131, 132, 133}, kItems),
    Keys({101, 102, 103}, kButtons),
    Keys({3, 14, 15}, kTitled),
    Keys({1, 122}, kIconic),
    Keys({32}, kSubMenu),
    Keys({2}, kWindow),
    Keys({4}, kFile),
};

// Kind code -> position in kKindKeys, or -1: every node of a load asks.
constexpr int kCodes = 256;
constexpr std::array<signed char, kCodes> KeysIndex() {
    std::array<signed char, kCodes> index{};
    for (auto& i : index) i = -1;
    for (std::size_t k = std::size(kKindKeys); k-- > 0;)  // a kind listed twice takes its first row
        for (int code : kKindKeys[k].kinds)
            if (code > 0 && code < kCodes) index[static_cast<std::size_t>(code)] = static_cast<signed char>(k);
    return index;
}
constexpr std::array<signed char, kCodes> kKeysIndex = KeysIndex();

const KindKeys* KeysOf(int kind) {
    if (kind < 0 || kind >= kCodes || kKeysIndex[static_cast<std::size_t>(kind)] < 0) return nullptr;
    return &kKindKeys[kKeysIndex[static_cast<std::size_t>(kind)]];
}

static_assert(std::size(kKindKeys) <= sizeof(KivDBParserState::used_keys) / sizeof(int), "a mask for every row");

void ForgetUsedKeys(KivDBParserState& s) {
    for (int& mask : s.used_keys) mask = -1;
}

// Each catalog is loaded once per load, when a node first needs it.
bool Ready(KivDBParserState& s, Source source) {
    int& state = source == Source::Message ? s.messages_state : s.resources_state;
    if (state == 0 && s.catalogs_given) {
        bool given = source == Source::Message ? s.given_messages.has_value() : s.given_resources.has_value();
        if (given && source == Source::Message) s.messages = *s.given_messages;
        if (given && source == Source::Resource) s.resources = *s.given_resources;
        state = given ? 1 : -1;
    } else if (state == 0) {
        int loaded = source == Source::Message ? s.messages.LoadMsgCatalog(s.name, s.path)
                                               : s.resources.LoadRscCatalog(s.name, s.path);
        state = loaded ? 1 : -1;
        ForgetUsedKeys(s);
    }
    return state == 1;
}

// Which keys of the row its catalogs may hold, worked out once per load;
// -1 while a catalog of the row's keys is not loaded yet.
int UsedKeys(KivDBParserState& s, const KindKeys& keys) {
    int& mask = s.used_keys[&keys - kKindKeys];
    if (mask >= 0) return mask;
    int used = 0;
    for (int i = 0; i < keys.count; ++i) {
        const CatalogKey& k = keys.keys[i];
        const int state = k.source == Source::Message ? s.messages_state : s.resources_state;
        if (state == 0) return -1;
        if (state == 1 && (k.source == Source::Message ? s.messages.UsesWordBit(k.word_bit)
                                                       : s.resources.UsesWordBit(k.word_bit)))
            used |= 1 << i;
    }
    return mask = used;
}


// The hash of each key that a loaded catalog may hold, 0 for the others
// (the catalog holds no key ending in its word); false, with nothing worked
// out, while a catalog of those keys is not loaded yet.
bool PlanLookups(KivDBParserState& s, const KindKeys& keys, const KivCatalogKeyHash& prefix_hash,
                 std::uint32_t* hashes) {
    const int used = UsedKeys(s, keys);
    if (used < 0) return false;
    for (int i = 0; i < keys.count; ++i) {
        hashes[i] = 0;
        if (!(used >> i & 1)) continue;
        KivCatalogKeyHash hash = prefix_hash;
        hash.Append(keys.keys[i].word);
        hashes[i] = hash.Value();
    }
    return true;
}

}  // namespace

// The setter gets what the catalog answers. A node is fresh when its texts
// are looked up, so a key the catalog does not hold (or holds empty) leaves
// the field as it is, already empty, without touching the node. The key
// prefix comes with the hash of its bytes, so a lookup costs the key word,
// however deep the node; the walk works a node's hashes out ahead of it.
void KivDBGetNLSResources(KivDBParserState& s, KivDBDialog* node, std::string_view prefix,
                          const KivCatalogKeyHash& prefix_hash) {
    if (!node) return;
    const KindKeys* keys = KeysOf(node->GetKind());
    if (!keys) return;
    std::uint32_t worked_out[KivDBParserState::kMostCatalogKeys];
    const std::uint32_t* hashes = worked_out;
    if (s.visiting.node == node) {
        hashes = s.visiting.hashes;
        s.visiting.node = nullptr;
    } else if (s.planned.node == node) {
        hashes = s.planned.hashes;
        s.planned.node = nullptr;
    } else {
        for (int i = 0; i < keys->count; ++i) Ready(s, keys->keys[i].source);
        PlanLookups(s, *keys, prefix_hash, worked_out);
    }
    for (int i = 0; i < keys->count; ++i) {
        if (hashes[i] == 0) continue;
        const CatalogKey& k = keys->keys[i];
        std::string_view text;
        if (k.source == Source::Message) {
            if (s.messages.FindHashed(prefix, k.word, hashes[i], text) && !text.empty())
                k.message(node, KivUnicodeString(text));
        } else {
            if (s.resources.FindHashed(prefix, k.word, hashes[i], text) && !text.empty())
                k.resource(node, KivString(text));
        }
    }
    if (!keys->column_titles || !Ready(s, Source::Message)) return;
    auto* list = static_cast<KivDBComponent*>(node);
    int n = list->GetColumnCount();
    if (n <= 0) return;
    std::vector<KivUnicodeString> titles(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        s.key.assign("ColumnTitle").append(std::to_string(i + 1));
        std::string_view text;
        s.messages.FindText(prefix, prefix_hash, s.key, text);
        titles[static_cast<std::size_t>(i)] = KivUnicodeString(text);
    }
    list->SetColumnTitles(titles.data());
}

// The node's lookups, worked out and asked for ahead: a walk calls it one
// node before it looks the keys up, so that the waits for tables larger
// than the cache overlap with the node before. Until its catalogs are
// loaded, a node's lookups are left to its own turn.
void KivDBPrefetchNLSResources(KivDBParserState& s, const KivDBDialog* node, const KivCatalogKeyHash& prefix_hash) {
    // The walk visits the node planned before this one next: its plan stays.
    if (s.planned.node) s.visiting = s.planned;
    s.planned.node = nullptr;
    const KindKeys* keys = KeysOf(node->GetKind());
    if (!keys || !PlanLookups(s, *keys, prefix_hash, s.planned.hashes)) return;
    s.planned.node = node;
    for (int i = 0; i < keys->count; ++i) {
        if (s.planned.hashes[i] == 0) continue;
        if (keys->keys[i].source == Source::Message)
            s.messages.PrefetchHashed(s.planned.hashes[i]);
        else
            s.resources.PrefetchHashed(s.planned.hashes[i]);
    }
}

int KivDBCatalogKeyCount(int kind) {
    const KindKeys* keys = KeysOf(kind);
    return keys ? keys->count : 0;
}

KivDBCatalogKey KivDBCatalogKeyAt(int kind, int index) {
    const KindKeys* keys = KeysOf(kind);
    if (!keys || index < 0 || index >= keys->count) return {false, nullptr};
    return {keys->keys[index].source == Source::Resource, keys->keys[index].word.data()};
}

bool KivDBReadsColumnTitles(int kind) {
    const KindKeys* keys = KeysOf(kind);
    return keys && keys->column_titles;
}

void KivDBDropCatalogs(KivDBParserState& s) {
    s.planned.node = nullptr;
    s.visiting.node = nullptr;
    ForgetUsedKeys(s);
    s.messages = KivMsgCatalog();
    s.resources = KivRscCatalog();
    s.messages_state = 0;
    s.resources_state = 0;
}
