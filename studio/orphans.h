// Orphaned blocks: blocks of a description whose FATHER names no block. The
// reader leaves them out of its tree; the studio keeps each one, with the
// blocks beneath it, beside the tree, where the designer re-parents it under
// a container or deletes it.
//
// What the file's own form would lose is judged on the text as the
// designer's choices repair it: a re-parented block put under the root (its
// place in the tree is an edit like any other), a deleted one cut out, one
// not yet decided left as it is, so that it is still named a loss.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class KivDBSourceMap;

namespace kivdb_studio {

struct OrphanBlock {
    std::string name;    // the node name of its block
    std::string father;  // what its FATHER names
    std::pair<std::size_t, std::size_t> father_value;  // [begin, end) offsets of the FATHER value
    // [begin, end) offsets of its block and of every block beneath it, in text order.
    std::vector<std::pair<std::size_t, std::size_t>> blocks;
};

// The orphaned blocks of the text a load mapped, in text order.
std::vector<OrphanBlock> FindOrphans(const KivDBSourceMap& map);

enum class OrphanFate { Kept, Adopted, Deleted };

// The text with each orphan's fate applied (one fate per orphan, in order):
// an adopted one named a child of `root`, a deleted one and the blocks
// beneath it cut out, a kept one as it is.
std::string RepairedText(const std::string& text, const std::vector<OrphanBlock>& orphans,
                         const std::vector<OrphanFate>& fates, const std::string& root);

}  // namespace kivdb_studio
