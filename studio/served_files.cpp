#include "studio/served_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/input_file.h"
#include "session/beneath.h"
#include "session/file_write.h"

namespace kivdb_studio {

std::shared_ptr<const ServedFiles> ServedFiles::Open(const std::string& root) {
    int fd = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    return std::shared_ptr<const ServedFiles>(new ServedFiles(root, fd));
}

ServedFiles::~ServedFiles() { ::close(fd_); }

std::string ServedFiles::Relative(const std::string& path) const {
    if (path.size() <= root_.size() + 1 || path.compare(0, root_.size(), root_) != 0 || path[root_.size()] != '/')
        return {};
    return path.substr(root_.size() + 1);
}

bool ServedFiles::Read(const std::string& path, std::string& content, std::string* why) const {
    content.clear();
    std::string relative = Relative(path);
    int fd = relative.empty() ? (errno = EXDEV, -1)
                              : kivdb_session::OpenBeneath(fd_, relative, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        int reason = errno == ELOOP ? EXDEV : errno;
        if (why) *why = reason == EXDEV ? "it lies outside the served directory" : std::strerror(reason);
        errno = reason;
        return false;
    }
    std::string reason;
    bool ok = KivReadOpenedInput(fd, content, reason);
    int error_number = errno;
    ::close(fd);
    if (why) *why = std::move(reason);
    errno = error_number;
    return ok;
}

std::optional<std::string> ServedFiles::ReadWhole(const std::string& path) const {
    std::string content;
    if (!Read(path, content)) return std::nullopt;
    return content;
}

bool ServedFiles::Exists(const std::string& path) const {
    std::string relative = Relative(path);
    if (relative.empty()) return false;
    int fd = kivdb_session::OpenBeneath(fd_, relative, O_PATH | O_NOFOLLOW);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

std::string ServedFiles::Add(kivdb_session::FileWrites& writes, const std::string& path, std::string_view content) const {
    std::string relative = Relative(path);
    if (relative.empty()) return "cannot write: it lies outside the served directory";
    std::string error = writes.AddBeneath(fd_, relative, content);
    if (error == std::string("cannot write: ") + std::strerror(EXDEV)) return "cannot write: it lies outside the served directory";
    return error;
}

}  // namespace kivdb_studio
