// What a file held when the studio read or wrote it, so that a file changed
// on disk since is not overwritten unawares.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kivdb_studio {

// What a file held when it was read: its hash and size, or that it was absent.
struct FileStamp {
    bool exists = false;
    std::uint64_t hash = 0;  // 64-bit FNV-1a of the content
    std::uint64_t size = 0;
    bool operator==(const FileStamp&) const = default;
};

std::uint64_t ContentHash(const std::string& content);
FileStamp StampOf(const std::optional<std::string>& content);

}  // namespace kivdb_studio
