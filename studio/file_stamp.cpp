#include "studio/file_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace kivdb_studio {

std::uint64_t ContentHash(const std::string& content) {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : content) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

FileStamp StampOf(const std::optional<std::string>& content) {
    if (!content) return {};
    return {true, ContentHash(*content), content->size()};
}

std::optional<std::string> ReadWhole(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::string content;
    char chunk[1 << 16];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) content.append(chunk, got);
    bool ok = !std::ferror(file);
    std::fclose(file);
    if (!ok) return std::nullopt;
    return content;
}

namespace {

mode_t NewFileMode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

std::string DirectoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

}  // namespace

std::string ReplaceAtomically(const std::string& path, const std::string& content) {
    std::string pattern = path + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) return "cannot write " + path + ": " + std::strerror(errno);
    std::string temporary = name.data();
    int error_number = 0;
    for (std::size_t done = 0; done < content.size();) {
        ssize_t written = write(fd, content.data() + done, content.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            error_number = errno;
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    struct stat info;
    mode_t mode = stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : NewFileMode();
    if (error_number == 0 && fchmod(fd, mode) != 0) error_number = errno;
    if (error_number == 0 && fsync(fd) != 0) error_number = errno;
    if (close(fd) != 0 && error_number == 0) error_number = errno;
    if (error_number == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) error_number = errno;
    if (error_number != 0) {
        std::remove(temporary.c_str());
        return "cannot write " + path + ": " + std::strerror(error_number);
    }
    // The rename itself reaches the disk with the directory.
    int directory = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (directory >= 0) {
        fsync(directory);
        close(directory);
    }
    return {};
}

}  // namespace kivdb_studio
