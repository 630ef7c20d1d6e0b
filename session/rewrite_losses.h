// Whether the writer's canonical form of a description keeps everything its
// text held: comments, blocks outside the tree and settings that would not
// read back the same are losses, and a rewrite that has one is refused.
#pragma once

#include <string>
#include <vector>

#include "model/dialog_node.h"
#include "reader/source_map.h"

namespace kivdb_session {

struct RewriteLoss {
    int line = 1;  // 1-based line of the original text
    std::string message;
};

// `root` is the tree loaded from `original`, whose places `map` holds,
// `name` its description name, `canonical` the writer's text of it. Empty
// when nothing would be lost. Works in memory.
std::vector<RewriteLoss> RewriteLosses(const KivDBSourceMap& map, const KivDBDialog& root, const std::string& name,
                                       const std::string& original, const std::string& canonical);

// The same for a text not loaded yet: `original` is loaded (structure
// only) as `name`; one that does not load loses everything, and its first
// problem is the one loss given.
std::vector<RewriteLoss> RewriteLossesOfText(const std::string& name, const std::string& original,
                                             const std::string& canonical);

// "line 3: ...; line 9: ...": the losses in one line, for a front that
// answers with a single message.
std::string LossesInOneLine(const std::vector<RewriteLoss>& losses);

}  // namespace kivdb_session
