// The tree as text, one node a line (kivdb show), and the check that a
// rewritten description keeps everything its file held.
#pragma once

#include <string>

#include "format/tree_text.h"
#include "model/dialog_node.h"
#include "tools/description.h"

namespace kivdb_tool {

using kivdb_format::TreeText;

// Empty when `canonical` (the writer's text for `root`) keeps everything the
// file `original`, mapped by `map`, held; else the errors, one "FILE:LINE: error: ..." a
// line: comments, blocks outside the tree, settings that would not read
// back, grid values the model cannot hold. Works in memory.
std::string WhatRewritingLoses(const DescriptionSource& source, const KivDBSourceMap& map, const KivDBDialog& root,
                               const std::string& original, const std::string& canonical);

// Writes the rewritten description `canonical` to stdout, or in place over
// the file (only when it changed), after WhatRewritingLoses found nothing;
// else reports the losses. Gives the exit status.
int WriteRewritten(const DescriptionSource& source, const KivDBSourceMap& map, const KivDBDialog& root,
                   const std::string& original, const std::string& canonical, bool in_place);

}  // namespace kivdb_tool
