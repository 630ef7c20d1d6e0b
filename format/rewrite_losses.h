// Whether the writer's canonical form of a description keeps everything its
// text held: comments, blocks outside the tree and settings that would not
// read back the same are losses, and a rewrite that has one is refused.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/dialog_node.h"

namespace kivdb_format {

struct RewriteLoss {
    int line = 1;  // 1-based line of the original text
    std::string message;
};

// Loads a text as a description (structure only): the root, which the
// caller releases, or null with the reason in `error`.
using LoadTextFn = std::function<KivDBDialog*(const std::string& text, std::string& error)>;

// `root` is the tree loaded from `original`, `canonical` the writer's text
// of it. Empty when nothing would be lost.
std::vector<RewriteLoss> RewriteLosses(const KivDBDialog& root, std::string_view original, const std::string& canonical,
                                       const LoadTextFn& load);

}  // namespace kivdb_format
