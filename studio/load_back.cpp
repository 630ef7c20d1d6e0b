/*
 * Compares two dialog trees in two passes: first node by node over the flat lists from TreeJson,
 * then container by container over the grids read from the nodes themselves. The second pass pairs
 * children by position, which is sound only because the first has already returned on a differing
 * node or count. A returned sentence ends the comparison at once, so the collected trims are
 * complete only when the result is empty; MakeTrims then applies them to a tree, finding each
 * container by name.
 */
#include "studio/load_back.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "model/container_node.h"
#include "studio/operations.h"
#include "studio/properties.h"
#include "studio/tree_json.h"

using nlohmann::json;

namespace kivdb_studio {

namespace {

// A node as shown, less its catalog texts and its grid (held apart).
json WithoutTextsAndGrid(json node) {
    node.erase("grid");
    json& props = node["props"];
    // The stretch flags go as well as the texts, since a droppable empty row would otherwise
    // already count as a difference here.
    for (const Property& property : Properties())
        if (property.text || property.key == std::string("column_flags") || property.key == std::string("row_flags"))
            props.erase(property.key);
    return node;
}

GridTrim GridOf(const KivDBContainer& container) {
    GridTrim grid;
    grid.container = container.GetName().CastToCharPtr();
    container.GetLayout(grid.columns, grid.rows);
    // Clamped before the casts below: a negative count turned into size_t would ask for an
    // enormous vector.
    grid.columns = std::max(grid.columns, 0);
    grid.rows = std::max(grid.rows, 0);
    grid.column_flags.assign(static_cast<std::size_t>(grid.columns), 0);
    grid.row_flags.assign(static_cast<std::size_t>(grid.rows), 0);
    container.GetResizeability(grid.column_flags.data(), grid.row_flags.data());
    // Flags become 0 or 1, so that comparing vectors asks whether a line stretches, not which
    // nonzero value it holds.
    for (int& flag : grid.column_flags) flag = flag != 0;
    for (int& flag : grid.row_flags) flag = flag != 0;
    return grid;
}

// The first line that stretches in `shown` but not once loaded, or -1.
int LostFlag(const std::vector<int>& shown, const std::vector<int>& loaded) {
    // A line past the end of `loaded` counts as not stretching: {0,0,1} against {0,0} gives 2,
    // {0,1,0} against {0,1} gives -1.
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (shown[i] && (i >= loaded.size() || !loaded[i])) return static_cast<int>(i);
    return -1;
}

}  // namespace

std::string DifferenceFromLoaded(const KivDBDialog& shown, const KivDBDialog& loaded, std::vector<GridTrim>& trims) {
    trims.clear();
    const json a = TreeJson(shown), b = TreeJson(loaded);
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const json x = WithoutTextsAndGrid(a[i]), y = WithoutTextsAndGrid(b[i]);
        if (x == y) continue;
        for (const auto& [key, value] : x.items())
            if (!y.contains(key) || y[key] != value)
                return a[i]["name"].get<std::string>() + " would load back with another " + key + ": " +
                       (y.contains(key) ? y[key].dump() : std::string("none")) + " for " + value.dump();
        // Reached when every key of x matches and y has one more, which the loop over x cannot
        // see.
        return a[i]["name"].get<std::string>() + " would load back otherwise: " + y.dump();
    }
    if (a.size() != b.size())
        return "the description would load back with " + std::to_string(b.size()) + " nodes for " + std::to_string(a.size());
    // The same nodes in the same places: the grids, node by node.
    std::vector<std::pair<const KivDBDialog*, const KivDBDialog*>> stack{{&shown, &loaded}};
    while (!stack.empty()) {
        auto [s, l] = stack.back();
        stack.pop_back();
        // Children are numbered from 1 and pushed before the grid checks, so that a `continue`
        // below never cuts off a subtree.
        for (int i = 1; i <= s->GetChildCount() && i <= l->GetChildCount(); ++i)
            if (s->GetChild(i) && l->GetChild(i)) stack.push_back({s->GetChild(i), l->GetChild(i)});
        const auto* sc = dynamic_cast<const KivDBContainer*>(s);
        const auto* lc = dynamic_cast<const KivDBContainer*>(l);
        if (!sc || !lc) continue;
        GridTrim now = GridOf(*sc), kept = GridOf(*lc);
        if (now.columns == kept.columns && now.rows == kept.rows && now.column_flags == kept.column_flags &&
            now.row_flags == kept.row_flags)
            continue;
        if (int lost = LostFlag(now.row_flags, kept.row_flags); lost >= 0)
            return "row " + std::to_string(lost) + " of " + now.container +
                   " stretches, but a load keeps the rows of its grid up to its last child only";
        if (int lost = LostFlag(now.column_flags, kept.column_flags); lost >= 0)
            return "column " + std::to_string(lost) + " of " + now.container +
                   " stretches, but a load keeps the columns of its grid up to its last child only";
        if (LostFlag(kept.row_flags, now.row_flags) >= 0 || LostFlag(kept.column_flags, now.column_flags) >= 0)
            return "the grid of " + now.container + " would load back with other stretch flags";
        // Only the size differs by now: shown rows {0,1,0,0} against loaded {0,1}, with equal
        // columns, leave a trim to 2 rows.
        trims.push_back(std::move(kept));
    }
    return {};
}

void MakeTrims(KivDBDialog& root, const std::vector<GridTrim>& trims) {
    for (const GridTrim& trim : trims) {
        auto* container = dynamic_cast<KivDBContainer*>(FindNode(&root, trim.container));
        if (!container) continue;
        // One more than the lines, so that even an empty list is written.
        std::vector<int> columns = trim.column_flags, rows = trim.row_flags;
        columns.push_back(0);
        rows.push_back(0);
        // The size is the trim's own, without the padding flag: 3 columns go with a list of four.
        container->SetLayout(trim.columns, trim.rows);
        container->SetResizeability(columns.data(), rows.data());
    }
}

}  // namespace kivdb_studio
