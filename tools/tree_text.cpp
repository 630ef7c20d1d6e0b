#include "tools/tree_text.h"

#include <cstdio>

#include "session/file_write.h"
#include "session/rewrite_losses.h"
#include "tools/messages.h"

namespace kivdb_tool {

std::string WhatRewritingLoses(const DescriptionSource& source, const KivDBSourceMap& map, const KivDBDialog& root,
                               const std::string& original, const std::string& canonical) {
    std::string errors;
    for (const kivdb_session::RewriteLoss& loss : kivdb_session::RewriteLosses(map, root, source.name, original, canonical))
        errors += (errors.empty() ? "" : "\n") + source.Shown() + ":" + std::to_string(loss.line) + ": error: " + loss.message;
    return errors;
}

int WriteRewritten(const DescriptionSource& source, const KivDBSourceMap& map, const KivDBDialog& root,
                   const std::string& original, const std::string& canonical, bool in_place) {
    // What the canonical form cannot hold is refused rather than dropped.
    std::string loss = WhatRewritingLoses(source, map, root, original, canonical);
    if (!loss.empty()) {
        PrintMessageLines(loss);
        return kFailure;
    }
    if (!in_place) {
        std::fwrite(canonical.data(), 1, canonical.size(), stdout);
        return kSuccess;
    }
    if (canonical == original) return kSuccess;
    std::string error = kivdb_session::WriteFileSafely(source.file, canonical);
    if (!error.empty()) {
        PrintMessage(Severity::kError, source.Shown(), error);
        return kFailure;
    }
    return kSuccess;
}

}  // namespace kivdb_tool
