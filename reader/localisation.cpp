// Catalog texts and icon names of a node, looked up under its key prefix.
#include <string_view>
#include <vector>

#include "model/conversions.h"
#include "model/component_node.h"
#include "model/container_node.h"
#include "reader/catalog_keys.h"
#include "reader/parser_private.h"

namespace {
enum class Source { Message, Resource };
using ApplyMessage = void (*)(KivDBDialog* node, const KivUnicodeString& text);
using ApplyResource = void (*)(KivDBDialog* node, const KivString& text);

struct CatalogKey {
    Source source;
    std::string_view word;  // a literal, so its data() ends in a NUL
    ApplyMessage message;
    ApplyResource resource;
};

KivDBContainer* C(KivDBDialog* n) { return static_cast<KivDBContainer*>(n); }

#define KIVDB_MSG(Word, Setter) \
    CatalogKey { Source::Message, Word, [](KivDBDialog* n, const KivUnicodeString& t) { n->Setter(t); }, nullptr }
#define KIVDB_BTN(Word, Setter) \
    CatalogKey { Source::Message, Word, [](KivDBDialog* n, const KivUnicodeString& t) { C(n)->Setter(t); }, nullptr }
#define KIVDB_RSC(Word, Setter) \
    CatalogKey { Source::Resource, Word, nullptr, [](KivDBDialog* n, const KivString& t) { n->Setter(t); } }

// The icon type is stored by its name.
void SetIconTypeByName(KivDBDialog* node, const KivString& name) {
    node->SetIconType(IconTypeOfName(name.View()));
}

#define KIVDB_ICON_TYPE CatalogKey{Source::Resource, "IconType", nullptr, SetIconTypeByName}

// Every icon name the writer writes for a node, and its icon type.
#define KIVDB_ICONS                                                                                \
    KIVDB_RSC("Icon", SetIconName), KIVDB_RSC("IconSel", SetIconSelName),                         \
        KIVDB_RSC("IconFocus", SetIconFocusName), KIVDB_RSC("IconDisabled", SetIconDisabledName), \
        KIVDB_ICON_TYPE

const CatalogKey kHelps[] = {KIVDB_MSG("Help", SetHelp), KIVDB_MSG("ShortHelp", SetShortHelp),
                             KIVDB_MSG("LongHelp", SetLongHelp)};
const CatalogKey kItems[] = {KIVDB_MSG("Title", SetTitle), KIVDB_MSG("Mnemonic", SetMnemonic),
                             KIVDB_MSG("Accelerator", SetAccelerator), KIVDB_MSG("Help", SetHelp),
                             KIVDB_ICONS};
const CatalogKey kButtons[] = {KIVDB_ICONS,
                               KIVDB_MSG("Title", SetTitle),            KIVDB_MSG("Help", SetHelp),
                               KIVDB_MSG("ShortHelp", SetShortHelp),    KIVDB_MSG("LongHelp", SetLongHelp)};
const CatalogKey kTitled[] = {KIVDB_MSG("Title", SetTitle)};
const CatalogKey kIconic[] = {KIVDB_MSG("Title", SetTitle), KIVDB_ICONS};
const CatalogKey kSubMenu[] = {KIVDB_MSG("Help", SetHelp), KIVDB_MSG("ShortHelp", SetShortHelp),
                               KIVDB_MSG("Mnemonic", SetMnemonic), KIVDB_MSG("Title", SetTitle)};
const CatalogKey kWindow[] = {KIVDB_BTN("BOK", SetOKTitle),       KIVDB_BTN("BCancel", SetCANCELTitle),
                              KIVDB_BTN("BHelp", SetHELPTitle),   KIVDB_BTN("BApply", SetAPPLYTitle),
                              KIVDB_MSG("Title", SetTitle),       KIVDB_BTN("BFilter", SetBFilter)};
const CatalogKey kFile[] = {KIVDB_BTN("BOK", SetOKTitle),
                            KIVDB_BTN("BCancel", SetCANCELTitle),
                            KIVDB_BTN("BHelp", SetHELPTitle),
                            KIVDB_BTN("BApply", SetAPPLYTitle),
                            KIVDB_MSG("Title", SetTitle),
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
    KindKeys k{{}, keys, N, titles};
    int i = 0;
    for (int kind : kinds) k.kinds[i++] = kind;
    return k;
}

// Which keys each kind looks up, in order; kinds not listed have none.
const KindKeys kKindKeys[] = {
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

const KindKeys* KeysOf(int kind) {
    for (const KindKeys& k : kKindKeys)
        for (int code : k.kinds) {
            if (code == 0) break;
            if (code == kind) return &k;
        }
    return nullptr;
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
    }
    return state == 1;
}

}  // namespace

// The setter gets what the catalog answers. A node is fresh when its texts
// are looked up, so a key the catalog does not hold (or holds empty) leaves
// the field as it is, already empty, without touching the node. The key
// prefix comes with the hash of its bytes, so a lookup costs the key word,
// however deep the node.
void KivDBGetNLSResources(KivDBParserState& s, KivDBDialog* node, std::string_view prefix,
                          const KivCatalogKeyHash& prefix_hash) {
    if (!node) return;
    const KindKeys* keys = KeysOf(node->GetKind());
    if (!keys) return;
    for (int i = 0; i < keys->count; ++i) {
        const CatalogKey& k = keys->keys[i];
        if (!Ready(s, k.source)) continue;
        std::string_view text;
        if (k.source == Source::Message) {
            if (s.messages.FindText(prefix, prefix_hash, k.word, text) && !text.empty())
                k.message(node, KivUnicodeString(text));
        } else {
            if (s.resources.FindText(prefix, prefix_hash, k.word, text) && !text.empty())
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

// The node's lookups, asked for ahead: a walk calls it one node before it
// looks the keys up, so that the waits for tables larger than the cache
// overlap with the node before. Catalogs not loaded yet are left alone.
void KivDBPrefetchNLSResources(const KivDBParserState& s, int kind, const KivCatalogKeyHash& prefix_hash) {
    const KindKeys* keys = KeysOf(kind);
    if (!keys) return;
    for (int i = 0; i < keys->count; ++i) {
        const CatalogKey& k = keys->keys[i];
        if (k.source == Source::Message) {
            if (s.messages_state == 1) s.messages.Prefetch(prefix_hash, k.word);
        } else if (s.resources_state == 1) {
            s.resources.Prefetch(prefix_hash, k.word);
        }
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
    s.messages = KivMsgCatalog();
    s.resources = KivRscCatalog();
    s.messages_state = 0;
    s.resources_state = 0;
}
