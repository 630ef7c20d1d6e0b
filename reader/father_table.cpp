// The father table: nodes filed by the name of their father, the ancestry
// check, and the assembly of the trees.
#include <vector>

#include "model/component_node.h"
#include "model/container_node.h"
#include "reader/parser_private.h"

namespace {
std::uint32_t HashName(const void* element) {
    std::string_view name = static_cast<const KivDBFatherEntry*>(element)->name;
    std::uint32_t h = 2166136261u;  // FNV-1a: numbered names spread evenly
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}
int CompareNames(const void* a, const void* b) {
    if (!a || !b) return 1;
    return static_cast<const KivDBFatherEntry*>(a)->name == static_cast<const KivDBFatherEntry*>(b)->name ? 0 : 1;
}

struct Frame {
    KivDBDialog* node;
    const KivDBFatherEntry* children;
    int next;  // position of the next child
    std::size_t prefix;  // length of the node's catalog key prefix
    int last_row;
    int last_column;
};
}  // namespace

void KivDBFatherEntry::Append(KivDBFatherEntry* child) {
    if (!child) return;
    if (count < 8) {
        first[count++] = child;
        return;
    }
    more.push_back(child);
    ++count;
}

KivDBFatherEntry* KivDBFatherEntry::At(int i) const {
    if (i < 0 || i >= count) return nullptr;
    return i < 8 ? first[i] : more[static_cast<std::size_t>(i - 8)];
}

KivDBParserState::KivDBParserState() : table(HashName, CompareNames, 64) {}

void KivDBCleanTable(KivDBParserState& s) {
    s.table.RemoveAll();
    s.entries.clear();
}

KivDBFatherEntry* KivDBFindEntry(KivDBParserState& s, std::string_view name) {
    KivDBFatherEntry probe;
    probe.name = name;
    return static_cast<KivDBFatherEntry*>(s.table.Locate(&probe));
}

KivDBFatherEntry& KivDBEntryFor(KivDBParserState& s, std::string_view name) {
    if (KivDBFatherEntry* found = KivDBFindEntry(s, name)) return *found;
    KivDBFatherEntry& entry = s.entries.emplace_back();
    entry.name = name;
    s.table.Insert(&entry);
    if (s.table.Size() >= s.table_room) s.table_room += 64;  // the table itself grows as it needs
    return entry;
}

// Follows every node's FATHER chain once; a chain that comes back to a node
// of its own walk is a loop.
int KivDBCheckAncestry(KivDBParserState& s) {
    std::vector<KivDBFatherEntry*> walk;
    for (KivDBFatherEntry& start : s.entries) {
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
// sizes resizable containers from their children's placements. An explicit
// stack keeps any depth safe.
void KivDBCreateDBObjectsTree(KivDBParserState& s, const KivDBFatherEntry* root) {
    std::string prefix;
    std::vector<Frame> stack;
    auto open = [&](const KivDBFatherEntry* e, std::size_t prefix_length) {
        if (e->count > 0) stack.push_back(Frame{e->node, e, 0, prefix_length, 0, 0});
    };
    open(root, 0);
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next >= f.children->count) {
            if (KivDBIsResizable(f.node->GetKind()))
                static_cast<KivDBContainer*>(f.node)->SetLayout(f.last_column + 1, f.last_row + 1);
            stack.pop_back();
            continue;
        }
        const KivDBFatherEntry* child_entry = f.children->At(f.next++);
        KivDBDialog* child = child_entry ? child_entry->node : nullptr;
        if (!child) continue;
        f.node->AddChild(child);
        child->SetParent(f.node);
        if (KivDBIsResizable(f.node->GetKind())) {
            short row, column, column_span, row_span;
            unsigned justification;
            child->GetItemLayout(row, column, column_span, row_span, justification);
            if (column_span != 0 && row_span != 0) {
                if (row + row_span - 1 > f.last_row) f.last_row = row + row_span - 1;
                if (column + column_span - 1 > f.last_column) f.last_column = column + column_span - 1;
            }
        }
        std::size_t base = f.prefix;
        prefix.resize(base);
        prefix.append(child_entry->name).push_back('.');
        if (s.mode == 1) KivDBGetNLSResources(s, child, prefix);
        open(child_entry, prefix.size());  // may move the frames: f is not used after this
    }
}
