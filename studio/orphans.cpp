#include "studio/orphans.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "reader/source_map.h"

namespace kivdb_studio {

std::vector<OrphanBlock> FindOrphans(const KivDBSourceMap& map) {
    const std::vector<KivDBBlockSpan>& blocks = map.Blocks();
    std::vector<OrphanBlock> orphans;
    std::map<const KivDBBlockSpan*, std::size_t> index;  // an orphan's own block -> its place in `orphans`
    for (const KivDBBlockSpan& block : blocks) {
        if (block.node || block.father.empty() || !block.complete || map.BlockNamed(block.father)) continue;
        const KivDBStatementSpan* father = block.Statement("FATHER");
        if (!father) continue;
        index[&block] = orphans.size();
        orphans.push_back({std::string(block.name), std::string(block.father),
                           {father->value.begin.offset, father->value.end.offset}, {}});
    }
    if (orphans.empty()) return orphans;
    // Every block outside the tree goes with the orphan its FATHER chain
    // leads to; a chain is at most as long as there are blocks.
    for (const KivDBBlockSpan& block : blocks) {
        if (block.node) continue;
        const KivDBBlockSpan* at = &block;
        for (std::size_t steps = 0; at && !index.count(at) && steps < blocks.size(); ++steps)
            at = at->father.empty() ? nullptr : map.BlockNamed(at->father);
        if (at && index.count(at))
            orphans[index[at]].blocks.push_back({block.block.begin.offset, block.block.end.offset});
    }
    return orphans;
}

std::string RepairedText(const std::string& text, const std::vector<OrphanBlock>& orphans,
                         const std::vector<OrphanFate>& fates, const std::string& root) {
    // The changes as [begin, end) -> replacement, made from the end backwards
    // so that each keeps its offsets.
    std::vector<std::tuple<std::size_t, std::size_t, std::string>> changes;
    for (std::size_t i = 0; i < orphans.size() && i < fates.size(); ++i) {
        if (fates[i] == OrphanFate::Adopted)
            changes.emplace_back(orphans[i].father_value.first, orphans[i].father_value.second, root);
        else if (fates[i] == OrphanFate::Deleted)
            for (const auto& [begin, end] : orphans[i].blocks) changes.emplace_back(begin, end, std::string());
    }
    std::sort(changes.begin(), changes.end());
    std::string repaired = text;
    for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
        const auto& [begin, end, with] = *change;
        if (begin <= end && end <= repaired.size()) repaired.replace(begin, end - begin, with);
    }
    return repaired;
}

}  // namespace kivdb_studio
