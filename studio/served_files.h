// The files of one served directory, reached only through the descriptor
// of the directory opened when serving began: every read, every write, the
// writer's temporary files and its renames resolve beneath it, so no
// symbolic link or folder swapped in later leads out of it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kivdb_session {
class FileWrites;
}

namespace kivdb_studio {

class ServedFiles {
public:
    // The directory at that resolved path; null when it cannot be opened.
    static std::shared_ptr<const ServedFiles> Open(const std::string& root);
    ~ServedFiles();
    ServedFiles(const ServedFiles&) = delete;
    ServedFiles& operator=(const ServedFiles&) = delete;

    const std::string& root() const { return root_; }
    // Files are named by their whole path, root first, as the studio shows them.
    // The content of a regular file within the input limit; false with
    // errno (ENOENT when absent, EXDEV when it lies outside) and `why`.
    bool Read(const std::string& path, std::string& content, std::string* why = nullptr) const;
    // Nothing when absent, outside or unreadable.
    std::optional<std::string> ReadWhole(const std::string& path) const;
    // Whether anything (a link too) has that name beneath the directory.
    bool Exists(const std::string& path) const;
    // Prepares `content` for the file in a set of writes; the error, or empty.
    std::string Add(kivdb_session::FileWrites& writes, const std::string& path, std::string_view content) const;

private:
    ServedFiles(std::string root, int fd) : root_(std::move(root)), fd_(fd) {}
    // The path below the root, or empty when the path does not start with it.
    std::string Relative(const std::string& path) const;
    std::string root_;
    int fd_;
};

}  // namespace kivdb_studio
