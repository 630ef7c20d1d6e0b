// The father table: nodes filed by the name of their father, the ancestry
// check, and the assembly of the trees.
#include <cstring>
#include <vector>

#include "host/huge_pages.h"
#include "model/component_node.h"
#include "model/container_node.h"
#include "model/kinds.h"
#include "reader/parser_private.h"

namespace {
constexpr std::size_t kChunk = 256;  // entries per chunk
constexpr std::size_t kFirstSlots = 64;

struct Frame {
    KivDBDialog* node;
    const KivDBFatherEntry* next;  // the next child's entry
    bool resizable;
    std::size_t prefix;  // length of the node's catalog key prefix
    KivCatalogKeyHash prefix_hash;  // of its bytes
    int last_row;
    int last_column;
};

std::size_t SlotCountFor(std::size_t names) {
    std::size_t n = kFirstSlots;
    while (n < names * 2) n <<= 1;
    return n;
}

// Places an entry in the first free slot of its probe sequence.
void Place(std::vector<KivDBParserState::Slot>& slots, std::uint64_t hash, KivDBFatherEntry* entry) {
    std::size_t mask = slots.size() - 1;
    std::size_t i = static_cast<std::size_t>(hash) & mask;
    while (slots[i].entry) i = (i + 1) & mask;
    slots[i] = {hash, entry};
}

KivDBFatherEntry& EntryAt(const KivDBParserState& s, std::size_t n) { return s.chunks[n / kChunk][n % kChunk]; }

// Puts every entry made since the last lookup in the slots, growing them
// to stay at most half full.
void PlaceAll(KivDBParserState& s) {
    if (s.placed == s.entry_count) return;
    if (s.entry_count * 2 > s.slots.size()) {
        std::size_t count = s.slots.size();
        while (s.entry_count * 2 > count) count <<= 1;
        KivAssignAdvised(s.slots, count, KivDBParserState::Slot{0, nullptr});
        s.placed = 0;
    }
    for (; s.placed < s.entry_count; ++s.placed) {
        KivDBFatherEntry& e = EntryAt(s, s.placed);
        Place(s.slots, e.hash, &e);
    }
}

// Two bits of the hash, above the bits that choose the slot.
std::uint64_t FilterBit(std::uint64_t hash, int which) { return hash >> (which ? 44 : 24); }
bool MayHold(const KivDBParserState& s, std::uint64_t hash) {
    std::size_t mask = s.filter.size() * 64 - 1;
    for (int which = 0; which < 2; ++which) {
        std::size_t bit = static_cast<std::size_t>(FilterBit(hash, which)) & mask;
        if (!(s.filter[bit / 64] >> (bit % 64) & 1)) return false;
    }
    return true;
}
void Remember(KivDBParserState& s, std::uint64_t hash) {
    std::size_t mask = s.filter.size() * 64 - 1;
    for (int which = 0; which < 2; ++which) {
        std::size_t bit = static_cast<std::size_t>(FilterBit(hash, which)) & mask;
        s.filter[bit / 64] |= std::uint64_t{1} << (bit % 64);
    }
}

KivDBFatherEntry* Find(KivDBParserState& s, std::string_view name, std::uint64_t hash) {
    if (!MayHold(s, hash)) return nullptr;
    PlaceAll(s);
    std::size_t mask = s.slots.size() - 1;
    for (std::size_t i = static_cast<std::size_t>(hash) & mask; s.slots[i].entry; i = (i + 1) & mask)
        if (s.slots[i].hash == hash && s.slots[i].entry->name == name) return s.slots[i].entry;
    return nullptr;
}
}  // namespace

void KivDBFatherEntry::Append(KivDBFatherEntry* child) {
    if (!child) return;
    child->next = nullptr;
    if (last)
        last->next = child;
    else
        first = child;
    last = child;
    ++count;
}

KivDBParserState::KivDBParserState() : slots(kFirstSlots, Slot{0, nullptr}), filter(kFirstSlots / 16, 0) {}

void KivDBCleanTable(KivDBParserState& s, std::size_t expected_names) {
    std::size_t wanted = SlotCountFor(expected_names);
    if (wanted > s.slots.size() || s.slots.empty())
        KivAssignAdvised(s.slots, wanted, KivDBParserState::Slot{0, nullptr});
    else if (s.placed)
        std::fill(s.slots.begin(), s.slots.end(), KivDBParserState::Slot{0, nullptr});
    // Four bits a slot, two set a name: a few percent of new names look
    // known when the slots are half full.
    std::size_t words = s.slots.size() / 16;
    if (words > s.filter.size())
        s.filter.assign(words, 0);
    else
        std::fill(s.filter.begin(), s.filter.end(), 0);
    s.placed = 0;
    s.entry_count = 0;
    s.last_block = nullptr;
    s.entry_names.reset();
}

KivDBFatherEntry* KivDBFindEntry(KivDBParserState& s, std::string_view name) {
    return Find(s, name, KivDBHashName(name));
}

KivDBFatherEntry& KivDBEntryFor(KivDBParserState& s, std::string_view name) {
    std::uint64_t hash = KivDBHashName(name);
    if (KivDBFatherEntry* found = Find(s, name, hash)) return *found;
    std::size_t chunk = s.entry_count / kChunk;
    if (chunk == s.chunks.size()) s.chunks.push_back(std::make_unique<KivDBFatherEntry[]>(kChunk));
    KivDBFatherEntry& entry = s.chunks[chunk][s.entry_count % kChunk];
    entry = KivDBFatherEntry();
    entry.name = name;
    entry.hash = hash;
    ++s.entry_count;
    // The filter keeps its size through a load: as it fills, more lookups
    // go to the slots, which stay right.
    Remember(s, hash);
    return entry;
}

void KivDBMoveNamesOutOfText(KivDBParserState& s) {
    std::size_t bytes = 0;
    for (std::size_t n = 0; n < s.entry_count; ++n) bytes += EntryAt(s, n).name.size();
    s.entry_names = std::make_unique_for_overwrite<char[]>(bytes);
    char* at = s.entry_names.get();
    for (std::size_t n = 0; n < s.entry_count; ++n) {
        KivDBFatherEntry& e = EntryAt(s, n);
        if (e.name.empty()) continue;
        std::memcpy(at, e.name.data(), e.name.size());
        e.name = std::string_view(at, e.name.size());
        at += e.name.size();
    }
    std::vector<KivDBParserState::Slot>(kFirstSlots, KivDBParserState::Slot{0, nullptr}).swap(s.slots);
    s.placed = 0;
}

// Follows every node's FATHER chain once; a chain that comes back to a node
// of its own walk is a loop.
int KivDBCheckAncestry(KivDBParserState& s) {
    std::vector<KivDBFatherEntry*> walk;
    for (std::size_t n = 0; n < s.entry_count; ++n) {
        KivDBFatherEntry& start = EntryAt(s, n);
        if (!start.node || start.mark) continue;
        walk.clear();
        KivDBFatherEntry* e = &start;
        while (e && e->node && e->mark == 0) {
            e->mark = 1;
            walk.push_back(e);
            e = e->father;
        }
        if (e && e->mark == 1) {
            // Name the loop's node that comes first in the file.
            KivDBFatherEntry* first = e;
            for (std::size_t i = walk.size(); i-- > 0 && walk[i] != e;)
                if (walk[i]->line < first->line) first = walk[i];
            s.line = first->line;
            s.fatal = true;
            return KivDBRecord(s, KivDBMessage::OwnAncestor, first->line,
                               KivString(first->name).CastToCharPtr());
        }
        for (KivDBFatherEntry* w : walk) w->mark = 2;
    }
    return 1;
}

// Attaches every node below the root in file order, parent before children,
// loading each child's catalog texts once its parent chain is complete, and
// sizes resizable containers from the placements of their children that
// take a cell. An explicit stack keeps any depth safe.
void KivDBCreateDBObjectsTree(KivDBParserState& s, const KivDBFatherEntry* root) {
    // The prefix grows and shrinks with the walk, and each frame keeps the
    // hash of its own, so that no node's keys go over the whole prefix.
    std::string prefix;
    std::vector<Frame> stack;
    const KivDBFatherEntry* hashed = nullptr;  // the entry whose prefix hash is in hashed_prefix
    KivCatalogKeyHash hashed_prefix;
    auto open = [&](const KivDBFatherEntry* e, std::size_t prefix_length, const KivCatalogKeyHash& hash) {
        if (e->count > 0)
            stack.push_back(
                Frame{e->node, e->first, e->kind->sized_by_children, prefix_length, hash, 0, 0});
    };
    open(root, 0, KivCatalogKeyHash());
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (!f.next) {
            if (f.resizable) static_cast<KivDBContainer*>(f.node)->SetLayout(f.last_column + 1, f.last_row + 1);
            stack.pop_back();
            continue;
        }
        const KivDBFatherEntry* child_entry = f.next;
        f.next = child_entry->next;
        KivDBDialog* child = child_entry->node;
        if (!child) continue;
        // The next sibling's node is written next but for this one's
        // children: past the cache in a large tree, its line is asked for
        // while this one is attached.
        if (const KivDBFatherEntry* next = child_entry->next; next && next->node) __builtin_prefetch(next->node, 1);
        f.node->AddChild(child);
        child->SetParent(f.node);
        ++s.attached;
        if (f.resizable) {
            short row, column, column_span, row_span;
            unsigned justification;
            child->GetItemLayout(row, column, column_span, row_span, justification);
            // Bars, menus and notify or file windows take no cell whatever
            // their GRID says: their placement is neither built nor saved,
            // so it sizes nothing either (a save would lose the rows it
            // added, and their stretch flags with them).
            if (column_span != 0 && row_span != 0 && child_entry->kind->placed_on_grid) {
                if (row + row_span - 1 > f.last_row) f.last_row = row + row_span - 1;
                if (column + column_span - 1 > f.last_column) f.last_column = column + column_span - 1;
            }
        }
        const std::size_t child_prefix = f.prefix + child_entry->name.size() + 1;
        KivCatalogKeyHash child_hash = f.prefix_hash;
        if (s.mode == 1) {
            prefix.resize(f.prefix);
            prefix.append(child_entry->name).push_back('.');
            // The hash of a sibling's prefix is worked out with its lookups,
            // one visit ahead.
            if (hashed == child_entry)
                child_hash = hashed_prefix;
            else
                child_hash.Append(std::string_view(prefix).substr(f.prefix));
            hashed = nullptr;
            if (const KivDBFatherEntry* next = child_entry->next; next && next->node) {
                hashed_prefix = f.prefix_hash;
                hashed_prefix.Append(next->name);
                hashed_prefix.Append(".");
                hashed = next;
                KivDBPrefetchNLSResources(s, next->node, hashed_prefix);
            }
            KivDBGetNLSResources(s, child, prefix, child_hash);
        }
        open(child_entry, child_prefix, child_hash);  // may move the frames: f is not used after this
    }
}
