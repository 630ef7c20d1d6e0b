// Files as the studio reads and replaces them.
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

// The whole file, or nothing when it does not exist or cannot be read.
std::optional<std::string> ReadWhole(const std::string& path);

// Replaces the file's content all at once: a fresh temporary file beside
// it, written, flushed to the disk, given the old file's mode, renamed over
// it, and the directory flushed. A failure leaves the old content as it was.
// Gives an error text, empty on success.
std::string ReplaceAtomically(const std::string& path, const std::string& content);

}  // namespace kivdb_studio
