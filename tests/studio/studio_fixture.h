// A copy of the examples in a directory of its own, served by a studio.
#pragma once

#include <filesystem>
#include <string>

#include "session/description_load.h"
#include "support/temp_dir.h"

namespace studio_test {

// The examples (with their French catalogs) copied into a fresh directory.
inline void CopyExamples(const TempDir& dir) {
    std::filesystem::copy(KIVDB_SOURCE_DIR "/examples", dir.Path(), std::filesystem::copy_options::recursive);
}

inline std::string Content(const std::string& path) { return kivdb_session::ReadWhole(path).value_or("<missing>"); }

}  // namespace studio_test
