// The tree the blocks make: FATHER names, loops, roots, the root's name,
// and the kind rules for children.
#include <algorithm>
#include <functional>

#include "check/check_private.h"
#include "model/dialog_node.h"
#include "model/kinds.h"
#include "reader/first_index.h"
#include "reader/parser_private.h"

namespace kivdb_check {

namespace {

std::string ClassOf(int kind) { return GetDLGString(kind).CastToCharPtr(); }

// Windows hold their tool bars, status bars and menus, the children kept
// out of the grid, by the format's own account, though the allowed-children
// rule lists none of them but a document's tool bar: those are not reported.
bool WindowBar(int parent, int child) {
    return KindOrNone(parent).group == KivKindGroup::Window && !KindOrNone(child).layout_child;
}

// Marks every block that lies on a FATHER loop, and reports each loop once,
// at its block that comes first in the text.
std::vector<bool> FindLoops(const std::vector<BlockInfo>& blocks, const std::vector<int>& parent,
                            Problems& problems) {
    std::vector<int> state(blocks.size(), 0);  // 0 new, 1 on the current walk, 2 done
    std::vector<bool> in_loop(blocks.size(), false);
    std::vector<int> walk;
    for (std::size_t start = 0; start < blocks.size(); ++start) {
        if (state[start]) continue;
        walk.clear();
        int b = static_cast<int>(start);
        while (b >= 0 && state[static_cast<std::size_t>(b)] == 0) {
            state[static_cast<std::size_t>(b)] = 1;
            walk.push_back(b);
            b = parent[static_cast<std::size_t>(b)];
        }
        if (b >= 0 && state[static_cast<std::size_t>(b)] == 1) {
            auto from = std::find(walk.begin(), walk.end(), b);
            std::vector<int> loop(from, walk.end());
            int first = *std::min_element(loop.begin(), loop.end());
            for (int member : loop) in_loop[static_cast<std::size_t>(member)] = true;
            const BlockInfo& f = blocks[static_cast<std::size_t>(first)];
            const std::string name(f.name);
            PendingProblem& p = problems.Add(Say::FatherLoop, f.father_at.end > f.father_at.begin ? f.father_at : f.name_at,
                                             KivDBMessageText(KivDBMessage::OwnAncestor, name.c_str()));
            for (int member : loop)
                if (member != first) {
                    const BlockInfo& m = blocks[static_cast<std::size_t>(member)];
                    Problems::Note(p, m.father_at, Say::NamesAsFather, std::string(m.name), std::string(m.father));
                }
        }
        for (int w : walk) state[static_cast<std::size_t>(w)] = 2;
    }
    return in_loop;
}

}  // namespace

int CheckStructure(std::vector<BlockInfo>& blocks, const KivDBCheckOptions& options, Problems& problems) {
    const std::hash<std::string_view> hash;
    KivDBFirstIndex by_name;
    by_name.Reset(blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i)
        by_name.Add(hash(blocks[i].name), static_cast<std::uint32_t>(i),
                    [&](std::uint32_t other) { return blocks[other].name == blocks[i].name; });
    std::vector<std::string_view> names;  // for suggestions, made when one is first wanted

    std::vector<int> parent(blocks.size(), -1);
    int root = -1;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        BlockInfo& b = blocks[i];
        if (b.father.empty()) {
            if (root < 0) {
                root = static_cast<int>(i);
                continue;
            }
            problems.Add(Say::SecondRoot, b.name_at, std::string(b.name),
                         std::string(blocks[static_cast<std::size_t>(root)].name));
            continue;
        }
        const long found = by_name.Find(hash(b.father), [&](std::uint32_t other) { return blocks[other].name == b.father; });
        if (found < 0) {
            PendingProblem& p = problems.Add(Say::UnknownFather, b.father_at, std::string(b.father));
            if (names.empty())
                for (const BlockInfo& named : blocks) names.push_back(named.name);
            problems.Suggest(p, b.father, names);
            continue;
        }
        parent[i] = static_cast<int>(found);
    }
    if (root < 0 && !blocks.empty())
        problems.Add(Say::NoRoot, blocks.front().name_at);

    std::vector<bool> in_loop = FindLoops(blocks, parent, problems);

    if (root >= 0 && !options.name.empty() && blocks[static_cast<std::size_t>(root)].name != options.name) {
        const BlockInfo& r = blocks[static_cast<std::size_t>(root)];
        PendingProblem& p = problems.Add(Say::RootName, r.name_at, std::string(r.name), options.name, options.name);
        p.has_fixit = true;
        p.fix_at = r.name_at;
        p.replacement = options.name;
    }

    // Children in text order, as the reader attaches them; a loop is never
    // attached, so every tree made here ends. The rule for children goes by
    // kinds and the layout children so far, so it holds with or without the
    // nodes.
    std::vector<int> layout_children(blocks.size(), 0);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const int p = parent[i];
        if (p < 0 || in_loop[i] || in_loop[static_cast<std::size_t>(p)]) continue;
        BlockInfo& father = blocks[static_cast<std::size_t>(p)];
        BlockInfo& child = blocks[i];
        int& in_layout = layout_children[static_cast<std::size_t>(p)];
        if (!WindowBar(father.kind, child.kind) && !CanKindHaveSuchAChild(father.kind, in_layout, child.kind))
            problems.Add(Say::ForbiddenChild, child.father_at, ClassOf(father.kind), ClassOf(child.kind),
                         std::string(child.name), std::string(father.name));
        if (!IsNonLayoutKind(child.kind)) ++in_layout;
        child.parent = p;
        if (father.node && child.node) {
            father.node->AddChild(child.node);
            child.node->SetParent(father.node);
        }
    }
    return root;
}

}  // namespace kivdb_check
