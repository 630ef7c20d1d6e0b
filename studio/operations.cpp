#include "studio/operations.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "layout/layout_grid.h"
#include "model/component_node.h"
#include "model/container_node.h"
#include "model/kinds.h"
#include "session/tree_ptr.h"
#include "studio/properties.h"
#include "studio/request_numbers.h"
#include "studio/served_paths.h"

using nlohmann::json;

namespace kivdb_studio {

KivDBDialog* FindNode(KivDBDialog* root, const std::string& name) {
    if (!root) return nullptr;
    std::vector<KivDBDialog*> stack{root};
    while (!stack.empty()) {
        KivDBDialog* node = stack.back();
        stack.pop_back();
        if (node->GetName().View() == name) return node;
        for (int i = node->GetChildCount(); i >= 1; --i)
            if (KivDBDialog* child = node->GetChild(i)) stack.push_back(child);
    }
    return nullptr;
}

void GridExtent(const KivDBDialog& container, int& columns, int& rows) {
    columns = rows = 0;
    if (const auto* c = dynamic_cast<const KivDBContainer*>(&container)) c->GetLayout(columns, rows);
    columns = std::max(columns, 0);
    rows = std::max(rows, 0);
    for (int i = 1; i <= container.GetChildInLayoutCount(); ++i) {
        const KivDBDialog* child = container.GetChild(i);
        if (!child) continue;
        short row, column, column_span, row_span;
        unsigned justification;
        child->GetItemLayout(row, column, column_span, row_span, justification);
        if (row < 0 || column < 0 || row_span <= 0 || column_span <= 0) continue;
        columns = std::max(columns, column + column_span);
        rows = std::max(rows, row + row_span);
    }
}

namespace {

// Limits that keep a grid small enough to hold and a position in 16 bits.
constexpr int kMaxGridLines = 4096;
constexpr long long kMaxCells = 1 << 20;

bool TooLarge(long long rows, long long columns) {
    return rows > kMaxGridLines || columns > kMaxGridLines || rows * columns > kMaxCells;
}

using kivdb_session::ReleaseNode;

// A container has a grid that the file keeps when a child it may hold takes
// a cell: the children's placements are what a save writes of it, and what
// a load sizes the grid from (a notify window, a bar menu or a file window
// has none, so a row inserted there would be lost on saving).
bool HoldsCells(int kind) {
    for (int i = 0; i < KindCount(); ++i)
        if (AllKinds()[i].placed_on_grid && CanKindHaveSuchAChild(kind, 0, AllKinds()[i].code)) return true;
    return false;
}

std::string NoGrid(const KivDBDialog& container) {
    return std::string(GetDLGString(container.GetKind()).CastToCharPtr()) + " " + container.GetName().CastToCharPtr() +
           " has no grid: none of the children it may hold takes a cell";
}

// Nodes taken out of their trees and kept for an undo; released with the
// undo step unless it put them back.
struct Detached {
    std::vector<KivDBDialog*> nodes;
    bool returned = false;
    ~Detached() {
        if (!returned)
            for (KivDBDialog* node : nodes) node->Release();
    }
};

std::string Text(const json& operation, const char* key, std::string& out) {
    auto found = operation.find(key);
    if (found == operation.end() || !found->is_string()) return std::string("\"") + key + "\" (a text) is missing";
    out = found->get<std::string>();
    return {};
}

std::string Number(const json& operation, const char* key, int& out, int low, int high, bool optional = false) {
    auto found = operation.find(key);
    if (found == operation.end()) return optional ? "" : std::string("\"") + key + "\" (a number) is missing";
    const std::optional<long long> number = WholeNumberIn(*found, low, high);
    if (!number)
        return std::string("\"") + key + "\" must be a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    out = static_cast<int>(*number);
    return {};
}

// The node of that name in every tree (the same node, one per language).
std::string Nodes(TreeSet& trees, const json& operation, const char* key, std::vector<KivDBDialog*>& out) {
    std::string name;
    if (std::string why = Text(operation, key, name); !why.empty()) return why;
    out.clear();
    for (KivDBDialog* root : trees.roots) {
        KivDBDialog* node = FindNode(root, name);
        if (!node) return "no node named " + name;
        out.push_back(node);
    }
    return {};
}

std::string Containers(TreeSet& trees, const json& operation, std::vector<KivDBContainer*>& out) {
    std::vector<KivDBDialog*> nodes;
    if (std::string why = Nodes(trees, operation, "container", nodes); !why.empty()) return why;
    out.clear();
    for (KivDBDialog* node : nodes) {
        auto* container = dynamic_cast<KivDBContainer*>(node);
        if (!container) return node->GetName().CastToCharPtr() + std::string(" is not a container");
        out.push_back(container);
    }
    return {};
}

// The orphan of that name in every holder (the same orphan, one per language).
std::string Orphans(TreeSet& trees, const json& operation, const char* key, std::vector<KivDBDialog*>& out) {
    std::string name;
    if (std::string why = Text(operation, key, name); !why.empty()) return why;
    out.clear();
    for (KivDBDialog* holder : trees.orphans) {
        KivDBDialog* found = nullptr;
        for (int i = 1; i <= holder->GetChildCount() && !found; ++i)
            if (KivDBDialog* child = holder->GetChild(i); child && child->GetName().View() == name) found = child;
        if (!found) return "no orphaned block named " + name;
        out.push_back(found);
    }
    if (out.size() != trees.roots.size()) return "no orphaned block named " + name;
    return {};
}

// A name is taken by a node of the tree or of an orphaned block, which may join the tree.
bool Taken(TreeSet& trees, const std::string& name) {
    if (FindNode(trees.roots.front(), name)) return true;
    return !trees.orphans.empty() && FindNode(trees.orphans.front(), name);
}

std::string CheckNewName(TreeSet& trees, const std::string& name) {
    if (!IsDescriptionName(name)) return "a name is letters and digits only: " + name;
    if (Taken(trees, name)) return "the name " + name + " is taken";
    return {};
}

// Why the parent may not hold a child of that kind, or empty.
std::string CannotHold(const KivDBDialog& parent, int kind) {
    if (parent.CanHaveSuchAChild(kind)) return {};
    return std::string(GetDLGString(parent.GetKind()).CastToCharPtr()) + " " + parent.GetName().CastToCharPtr() +
           " cannot hold a " + GetDLGString(kind).CastToCharPtr();
}

// What a grid edit may change in a container: its grid size, its stretch
// flags and its layout children's item layouts.
struct LayoutSnapshot {
    KivDBContainer* container;
    int columns = 0, rows = 0;
    std::vector<int> column_flags, row_flags;
    struct Item { KivDBDialog* child; short row, column, column_span, row_span; unsigned justification; };
    std::vector<Item> items;

    explicit LayoutSnapshot(KivDBContainer* c) : container(c) {
        c->GetLayout(columns, rows);
        column_flags.assign(static_cast<std::size_t>(std::max(columns, 0)) + 1, 0);
        row_flags.assign(static_cast<std::size_t>(std::max(rows, 0)) + 1, 0);
        c->GetResizeability(column_flags.data(), row_flags.data());
        for (int i = 1; i <= c->GetChildInLayoutCount(); ++i) {
            KivDBDialog* child = c->GetChild(i);
            if (!child) continue;
            Item item{child, 0, 0, 0, 0, 0};
            child->GetItemLayout(item.row, item.column, item.column_span, item.row_span, item.justification);
            items.push_back(item);
        }
    }
    void Restore() {
        container->SetLayout(columns, rows);
        container->SetResizeability(column_flags.data(), row_flags.data());
        for (Item& item : items) item.child->SetItemLayout(item.row, item.column, item.column_span, item.row_span, item.justification);
    }
};

// Runs a grid edit on each tree's container: the grid filled from the
// container, edited, and handed back; the undo step restores the layouts.
// A grid too large to hold is refused.
template <typename Edit>
std::string EditGrid(std::vector<KivDBContainer*>& containers, std::vector<UndoStep>& undo, Edit edit) {
    if (!HoldsCells(containers.front()->GetKind())) return NoGrid(*containers.front());
    int columns = 0, rows = 0;
    GridExtent(*containers.front(), columns, rows);
    if (TooLarge(rows, columns))
        return "the grid of " + std::string(containers.front()->GetName().CastToCharPtr()) + " is too large to edit";
    auto snapshots = std::make_shared<std::vector<LayoutSnapshot>>();
    for (KivDBContainer* container : containers) {
        snapshots->emplace_back(container);
        KivDBLayoutGrid grid(rows, columns);
        grid.Fill(container);
        edit(grid);
        container->SetLayoutFromGrid(&grid);
    }
    undo.push_back([snapshots] {
        for (LayoutSnapshot& s : *snapshots) s.Restore();
    });
    return {};
}

int PositionOf(const KivDBDialog& parent, const KivDBDialog* child) {
    for (int i = 1; i <= parent.GetChildCount(); ++i)
        if (parent.GetChild(i) == child) return i;
    return 0;
}

// Puts the node back at that position among the parent's children: the
// children after it step aside and follow it.
void InsertAt(KivDBDialog& parent, KivDBDialog* node, int position) {
    std::vector<KivDBDialog*> after;
    while (parent.GetChildCount() >= position) {
        KivDBDialog* child = parent.GetChild(position);
        if (!child) break;
        parent.RemoveChild(child);
        after.push_back(child);
    }
    node->SetParent(&parent);
    parent.AddChild(node);
    for (KivDBDialog* child : after) parent.AddChild(child);
}

// Why those cells of the container's grid are not free (the child at
// `position` counts as away), or empty; a grid that would grow too large
// to hold is refused.
std::string Occupied(KivDBContainer& parent, int row, int column, int column_span, int row_span, int position) {
    int columns = 0, rows = 0;
    GridExtent(parent, columns, rows);
    if (TooLarge(std::max(rows, row + row_span), std::max(columns, column + column_span))) return "the grid would grow too large";
    KivDBLayoutGrid probe(std::max(rows, row + row_span), std::max(columns, column + column_span));
    probe.Fill(&parent);
    for (int r = row; r < row + row_span; ++r)
        for (int c = column; c < column + column_span; ++c) {
            int held = probe.GetValue(r, c);
            if (held != 0 && held != position) {
                KivDBDialog* other = parent.GetChild(held);
                return "the cell at row " + std::to_string(r) + ", column " + std::to_string(c) + " holds " +
                       (other ? other->GetName().CastToCharPtr() : std::string("another child"));
            }
        }
    return {};
}

// Places the node (one per tree) in its parent's grid: its old cells are
// freed, the new ones must be free.
std::string Place(std::vector<KivDBDialog*>& nodes, const json& operation, std::vector<UndoStep>& undo) {
    int row = 0, column = 0, column_span = 1, row_span = 1;
    for (auto [key, value, optional] : {std::tuple{"row", &row, false}, std::tuple{"column", &column, false},
                                        std::tuple{"column_span", &column_span, true}, std::tuple{"row_span", &row_span, true}})
        if (std::string why = Number(operation, key, *value, std::string(key).find("span") != std::string::npos ? 1 : 0,
                                     kMaxGridLines, optional);
            !why.empty())
            return why;
    std::vector<KivDBContainer*> containers;
    for (KivDBDialog* node : nodes) {
        auto* parent = dynamic_cast<KivDBContainer*>(node->GetParent());
        if (!parent) return node->GetName().CastToCharPtr() + std::string(" is not in a container's grid");
        // Only a placement the writer saves may be edited: any other would be lost.
        if (!KindOrNone(node->GetKind()).placed_on_grid)
            return node->GetName().CastToCharPtr() + std::string(" has no place in a grid");
        containers.push_back(parent);
    }
    if (std::string why = Occupied(*containers.front(), row, column, column_span, row_span, PositionOf(*containers.front(), nodes.front()));
        !why.empty())
        return why;
    int columns = 0, rows = 0;
    GridExtent(*containers.front(), columns, rows);
    auto snapshots = std::make_shared<std::vector<LayoutSnapshot>>();
    for (std::size_t t = 0; t < nodes.size(); ++t) {
        KivDBContainer* container = containers[t];
        snapshots->emplace_back(container);
        int at = PositionOf(*container, nodes[t]);
        KivDBLayoutGrid grid(std::max(rows, row + row_span), std::max(columns, column + column_span));
        grid.Fill(container);
        for (int r = 0; r < grid.GetRowCount(); ++r)
            for (int c = 0; c < grid.GetColumnCount(); ++c)
                if (grid.GetValue(r, c) == at) grid.SetValue(r, c, 0);
        for (int r = row; r < row + row_span; ++r)
            for (int c = column; c < column + column_span; ++c) grid.SetValue(r, c, at);
        container->SetLayoutFromGrid(&grid);
    }
    undo.push_back([snapshots] {
        for (LayoutSnapshot& s : *snapshots) s.Restore();
    });
    return {};
}

std::string Add(TreeSet& trees, const json& operation, std::vector<UndoStep>& undo) {
    std::vector<KivDBDialog*> parents;
    if (std::string why = Nodes(trees, operation, "parent", parents); !why.empty()) return why;
    int kind = 0;
    std::string name;
    if (std::string why = Number(operation, "kind", kind, 1, 200); !why.empty()) return why;
    if (std::string why = Text(operation, "name", name); !why.empty()) return why;
    if (std::string why = CheckNewName(trees, name); !why.empty()) return why;
    // Windows have no parent: refused by the parent's rule below.
    if (!CanBeAdded(kind)) return "kind " + std::to_string(kind) + " cannot be added";
    if (std::string why = CannotHold(*parents.front(), kind); !why.empty()) return why;
    std::vector<KivDBDialog*> added;
    for (KivDBDialog* parent : parents) {
        KivDBDialog* node = IsDLGContainer(kind) ? static_cast<KivDBDialog*>(new KivDBContainer())
                                                 : static_cast<KivDBDialog*>(new KivDBComponent());
        node->SetKind(kind);
        node->SetName(KivString(name));
        node->SetParentName(parent->GetName());
        node->SetParent(parent);
        parent->AddChild(node);
        added.push_back(node);
    }
    undo.push_back([parents, added] {
        for (std::size_t t = 0; t < added.size(); ++t) {
            parents[t]->RemoveChild(added[t]);
            added[t]->Release();
        }
    });
    if (operation.contains("row") || operation.contains("column")) {
        if (std::string why = Place(added, operation, undo); !why.empty()) return why;
    }
    return {};
}

std::string Remove(TreeSet& trees, const json& operation, std::vector<UndoStep>& undo) {
    std::vector<KivDBDialog*> nodes;
    if (std::string why = Nodes(trees, operation, "node", nodes); !why.empty())
        if (!Orphans(trees, operation, "node", nodes).empty()) return why;
    if (!nodes.front()->GetParent()) return "the dialog itself cannot be removed";
    auto detached = std::make_shared<Detached>();
    std::vector<KivDBDialog*> parents;
    std::vector<int> positions;
    for (KivDBDialog* node : nodes) {
        KivDBDialog* parent = node->GetParent();
        positions.push_back(PositionOf(*parent, node));
        parent->RemoveChild(node);
        node->SetParent(nullptr);
        parents.push_back(parent);
        detached->nodes.push_back(node);
    }
    undo.push_back([detached, parents, positions] {
        for (std::size_t t = 0; t < parents.size(); ++t) InsertAt(*parents[t], detached->nodes[t], positions[t]);
        detached->returned = true;
    });
    return {};
}

// An orphan (with the nodes beneath it) put under a container of the tree,
// by the kind rules of an add; its place is the one given, else its own.
std::string Adopt(TreeSet& trees, const json& operation, std::vector<UndoStep>& undo) {
    std::vector<KivDBDialog*> orphans, parents;
    if (std::string why = Orphans(trees, operation, "node", orphans); !why.empty()) return why;
    if (std::string why = Nodes(trees, operation, "parent", parents); !why.empty()) return why;
    KivDBDialog& orphan = *orphans.front();
    if (std::string why = CannotHold(*parents.front(), orphan.GetKind()); !why.empty()) return why;
    // Its names must stay unique once in the tree.
    std::unordered_set<std::string> names;  // copies: a node's name is given as a copy
    for (std::vector<const KivDBDialog*> walk{trees.roots.front()}; !walk.empty();) {
        const KivDBDialog* node = walk.back();
        walk.pop_back();
        names.insert(std::string(node->GetName().View()));
        for (int i = 1; i <= node->GetChildCount(); ++i)
            if (const KivDBDialog* child = node->GetChild(i)) walk.push_back(child);
    }
    for (std::vector<const KivDBDialog*> walk{&orphan}; !walk.empty();) {
        const KivDBDialog* node = walk.back();
        walk.pop_back();
        if (const std::string name(node->GetName().View()); names.count(name)) return "the name " + name + " is taken";
        for (int i = 1; i <= node->GetChildCount(); ++i)
            if (const KivDBDialog* child = node->GetChild(i)) walk.push_back(child);
    }
    // Without a place given it keeps its own, if the file gives it one and those cells are free.
    json place = operation;
    if (!operation.contains("row") && !operation.contains("column")) {
        short row, column, column_span, row_span;
        unsigned justification;
        orphan.GetItemLayout(row, column, column_span, row_span, justification);
        auto* container = dynamic_cast<KivDBContainer*>(parents.front());
        if (!container || !KindOrNone(orphan.GetKind()).placed_on_grid || !HoldsCells(container->GetKind()) || row < 0 ||
            column < 0 || column_span <= 0 || row_span <= 0)
            place = nullptr;
        else if (std::string why = Occupied(*container, row, column, column_span, row_span, 0); !why.empty())
            return why;
        else
            place = {{"row", row}, {"column", column}, {"column_span", column_span}, {"row_span", row_span}};
    }
    const KivString father = orphan.GetParentName();
    std::vector<KivDBDialog*> holders;
    std::vector<int> positions;
    for (std::size_t t = 0; t < orphans.size(); ++t) {
        KivDBDialog* holder = orphans[t]->GetParent();
        holders.push_back(holder);
        positions.push_back(PositionOf(*holder, orphans[t]));
        holder->RemoveChild(orphans[t]);
        orphans[t]->SetParentName(parents[t]->GetName());
        orphans[t]->SetParent(parents[t]);
        parents[t]->AddChild(orphans[t]);
    }
    undo.push_back([orphans, parents, holders, positions, father] {
        for (std::size_t t = 0; t < orphans.size(); ++t) {
            parents[t]->RemoveChild(orphans[t]);
            orphans[t]->SetParentName(father);
            InsertAt(*holders[t], orphans[t], positions[t]);
        }
    });
    return place.is_null() ? std::string() : Place(orphans, place, undo);
}

std::string Rename(TreeSet& trees, const json& operation, std::vector<UndoStep>& undo) {
    std::vector<KivDBDialog*> nodes;
    std::string name;
    if (std::string why = Nodes(trees, operation, "node", nodes); !why.empty()) return why;
    if (std::string why = Text(operation, "name", name); !why.empty()) return why;
    if (name == nodes.front()->GetName().View()) return {};
    if (std::string why = CheckNewName(trees, name); !why.empty()) return why;
    KivString old = nodes.front()->GetName();
    auto rename = [](const std::vector<KivDBDialog*>& ns, const KivString& to) {
        for (KivDBDialog* node : ns) {
            node->SetName(to);
            for (int i = 1; i <= node->GetChildCount(); ++i)
                if (KivDBDialog* child = node->GetChild(i)) child->SetParentName(to);
        }
    };
    rename(nodes, KivString(name));
    undo.push_back([nodes, old, rename] { rename(nodes, old); });
    return {};
}

std::string Set(TreeSet& trees, const json& operation, std::vector<UndoStep>& undo) {
    std::vector<KivDBDialog*> nodes;
    std::string key;
    if (std::string why = Nodes(trees, operation, "node", nodes); !why.empty()) return why;
    if (std::string why = Text(operation, "key", key); !why.empty()) return why;
    const Property* property = FindProperty(key);
    if (!property) return "unknown property: " + key;
    if (!property->has(nodes.front()->GetKind()))
        return std::string(GetDLGString(nodes.front()->GetKind()).CastToCharPtr()) + " has no " + key;
    // A value the writer would not write would be lost on saving.
    if (property->needs && property->needs(*nodes.front()))
        return key + " is saved only with " + property->needs(*nodes.front());
    auto value = operation.find("value");
    if (value == operation.end()) return "\"value\" is missing";
    // Texts belong to one language; every other setting to all of them.
    std::vector<KivDBDialog*> targets = property->text ? std::vector<KivDBDialog*>{nodes[trees.language]} : nodes;
    std::vector<json> old;
    for (KivDBDialog* node : targets) old.push_back(property->get(*node));
    for (std::size_t t = 0; t < targets.size(); ++t) {
        std::string why = property->set(*targets[t], *value);
        if (!why.empty()) {
            for (std::size_t u = 0; u < t; ++u) property->set(*targets[u], old[u]);
            return key + ": " + why;
        }
    }
    undo.push_back([targets, old, property] {
        for (std::size_t t = 0; t < targets.size(); ++t) property->set(*targets[t], old[t]);
    });
    return {};
}

std::string Insert(TreeSet& trees, const json& operation, std::vector<UndoStep>& undo, bool columns) {
    std::vector<KivDBContainer*> containers;
    if (std::string why = Containers(trees, operation, containers); !why.empty()) return why;
    int cols = 0, rows = 0;
    GridExtent(*containers.front(), cols, rows);
    int at = 0, count = 1;
    if (std::string why = Number(operation, "at", at, 0, columns ? cols : rows); !why.empty()) return why;
    if (std::string why = Number(operation, "count", count, 1, kMaxGridLines, true); !why.empty()) return why;
    if (TooLarge(rows + (columns ? 0 : count), cols + (columns ? count : 0))) return "the grid would grow too large";
    return EditGrid(containers, undo, [&](KivDBLayoutGrid& grid) {
        if (columns) grid.ExpandHorizontally(at, count);
        else grid.ExpandVertically(at, count);
    });
}

std::string Clean(TreeSet& trees, const json& operation, std::vector<UndoStep>& undo) {
    std::vector<KivDBContainer*> containers;
    if (std::string why = Containers(trees, operation, containers); !why.empty()) return why;
    return EditGrid(containers, undo, [](KivDBLayoutGrid& grid) { grid.Clean(); });
}

struct Operation {
    const char* name;
    std::string (*apply)(TreeSet&, const json&, std::vector<UndoStep>&);
    OperationReach reach;
};

const Operation kOperations[] = {
    {"add", Add, {"parent", false, false, true}},
    {"remove", Remove, {"node", true, false, true}},
    {"rename", Rename, {"node", true, false, false}},
    {"set", Set, {"node", true, false, false}},
    {"insert_columns", [](TreeSet& t, const json& o, std::vector<UndoStep>& u) { return Insert(t, o, u, true); },
     {"container", false, true, false}},
    {"insert_rows", [](TreeSet& t, const json& o, std::vector<UndoStep>& u) { return Insert(t, o, u, false); },
     {"container", false, true, false}},
    {"clean", Clean, {"container", false, true, false}},
    {"adopt", Adopt, {"parent", false, false, true}},
    {"place", [](TreeSet& t, const json& o, std::vector<UndoStep>& u) {
         std::vector<KivDBDialog*> nodes;
         if (std::string why = Nodes(t, o, "node", nodes); !why.empty()) return why;
         return Place(nodes, o, u);
     },
     {"node", true, false, false}},
};

}  // namespace

const OperationReach* ReachOf(std::string_view op) {
    for (const Operation& row : kOperations)
        if (op == row.name) return &row.reach;
    return nullptr;
}

bool CanBeAdded(int kind) { return FindKind(kind) && kind != kKivKindBlackBox; }

void RunBackwards(std::vector<UndoStep>& undo, std::size_t mark) {
    while (undo.size() > mark) {
        undo.back()();
        undo.pop_back();
    }
}

std::string ApplyOperation(TreeSet& trees, const json& operation, std::vector<UndoStep>& undo) {
    if (!operation.is_object()) return "an operation is a JSON object";
    std::string name;
    if (std::string why = Text(operation, "op", name); !why.empty()) return why;
    if (trees.roots.empty() || trees.language >= trees.roots.size()) return "no document";
    for (const Operation& op : kOperations)
        if (name == op.name) {
            // A refused operation leaves nothing half done.
            std::size_t mark = undo.size();
            std::string why = op.apply(trees, operation, undo);
            if (!why.empty()) RunBackwards(undo, mark);
            return why;
        }
    return "unknown operation: " + name;
}

}  // namespace kivdb_studio
