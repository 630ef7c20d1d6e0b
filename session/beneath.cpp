#include "session/beneath.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace kivdb_session {

namespace {

int Failed(int error_number, int fd = -1) {
    if (fd >= 0) ::close(fd);
    errno = error_number;
    return -1;
}

}  // namespace

int OpenBeneathByComponents(int directory, const std::string& relative, int flags, mode_t mode) {
    std::string_view rest(relative);
    if (rest.empty() || rest.front() == '/') return Failed(EXDEV);
    int current = -1;  // -1: `directory` itself, which is not ours to close
    for (;;) {
        std::size_t slash = rest.find('/');
        std::string part(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        const bool last = slash == std::string_view::npos || rest.find_first_not_of('/') == std::string_view::npos;
        if (part == "..") return Failed(EXDEV, current);
        const int at = current >= 0 ? current : directory;
        if (part.empty() || part == ".") {
            if (!last) continue;
            part = ".";
        }
        if (last) {
            int fd = ::openat(at, part.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
            int error_number = errno;
            if (current >= 0) ::close(current);
            if (fd < 0) return Failed(error_number);
            // O_PATH opens a link itself even without following it.
            struct stat info;
            if ((flags & O_PATH) && !(flags & O_NOFOLLOW) && (::fstat(fd, &info) != 0 || S_ISLNK(info.st_mode)))
                return Failed(ELOOP, fd);
            return fd;
        }
        int next = ::openat(at, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        int error_number = errno;
        if (current >= 0) ::close(current);
        if (next < 0) return Failed(error_number == ENOTDIR ? ELOOP : error_number);
        struct stat info;
        if (::fstat(next, &info) != 0 || !S_ISDIR(info.st_mode)) return Failed(ELOOP, next);
        current = next;
    }
}

bool ResolvesBeneath() {
    static const bool resolves = [] {
        open_how how{};
        how.flags = static_cast<unsigned long long>(O_PATH | O_DIRECTORY | O_CLOEXEC);
        how.resolve = RESOLVE_BENEATH;
        long fd = ::syscall(SYS_openat2, AT_FDCWD, ".", &how, sizeof how);
        if (fd >= 0) ::close(static_cast<int>(fd));
        return fd >= 0 || (errno != ENOSYS && errno != EPERM);
    }();
    return resolves;
}

int OpenBeneath(int directory, const std::string& relative, int flags, mode_t mode) {
    if (relative.empty() || relative.front() == '/') return Failed(EXDEV);
    open_how how{};
    how.flags = static_cast<unsigned long long>(flags | O_CLOEXEC);
    how.mode = (flags & O_CREAT) ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    // EAGAIN: a rename raced the resolution; it is tried again, a bounded number of times.
    for (int tries = 0; tries < 64; ++tries) {
        long fd = ::syscall(SYS_openat2, directory, relative.c_str(), &how, sizeof how);
        if (fd >= 0) return static_cast<int>(fd);
        if (errno == EINTR || (errno == EAGAIN && tries < 63)) continue;
        // A kernel (or a sandbox) without openat2.
        if (errno == ENOSYS || errno == EPERM) break;
        return -1;
    }
    return OpenBeneathByComponents(directory, relative, flags, mode);
}

}  // namespace kivdb_session
