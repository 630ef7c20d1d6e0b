// A unified diff of two texts, line by line, as `patch` reads it.
#pragma once

#include <string>
#include <string_view>

namespace kivdb_session {

// "--- BEFORE_LABEL", "+++ AFTER_LABEL", then hunks "@@ -l,n +l,n @@" with
// `context` unchanged lines around each change; a last line without a line
// feed is followed by "\ No newline at end of file". Empty when the texts
// are equal.
//
// The edit script is a shortest one (Myers, in linear space) while the
// work stays small; past a fixed budget the remaining differing stretches
// are given as whole removals and additions, so a huge, wholly different
// input still gives a correct diff at once.
std::string UnifiedDiff(std::string_view before, std::string_view after, const std::string& before_label,
                        const std::string& after_label, int context = 3);

}  // namespace kivdb_session
