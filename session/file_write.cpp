#include "session/file_write.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "session/beneath.h"

namespace kivdb_session {

namespace {

// The temporary files that exist right now, for the signal handler: fixed
// storage, since a handler may neither allocate nor lock. Each is a name
// in a directory (AT_FDCWD for a whole path).
constexpr int kTemporarySlots = 16;
char g_temporary[kTemporarySlots][PATH_MAX];
int g_temporary_directory[kTemporarySlots];
volatile sig_atomic_t g_temporary_used[kTemporarySlots];

constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void RemoveTemporariesAndDie(int signal_number) {
    for (int i = 0; i < kTemporarySlots; ++i)
        if (g_temporary_used[i]) ::unlinkat(g_temporary_directory[i], g_temporary[i], 0);
    // Die of the signal, as the caller expects.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
    raise(signal_number);
}

// Installed once; a signal the process ignores (nohup) stays ignored.
void InstallHandlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int signal_number : kCleanedSignals) {
        struct sigaction old {};
        if (sigaction(signal_number, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = RemoveTemporariesAndDie;
        sigemptyset(&action.sa_mask);
        for (int other : kCleanedSignals) sigaddset(&action.sa_mask, other);
        sigaction(signal_number, &action, nullptr);
    }
}

// Holds the cleaned signals back while a temporary file is made and
// registered, so that none is left between the two.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (int signal_number : kCleanedSignals) sigaddset(&held, signal_number);
        sigprocmask(SIG_BLOCK, &held, &old_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t old_;
};

std::string Reason(int error_number) { return std::string("cannot write: ") + std::strerror(error_number); }

std::string DirectoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The descriptor a name such as /dev/stdout stands for, or -1. Writing to
// it keeps what the shell set up (a redirection that appends, a pipe).
int DescriptorNamed(const std::string& path) {
    if (path == "/dev/stdout") return 1;
    if (path == "/dev/stderr") return 2;
    for (const char* head : {"/dev/fd/", "/proc/self/fd/"}) {
        const std::size_t n = std::strlen(head);
        if (path.compare(0, n, head) != 0 || path.size() == n || path.size() > n + 6) continue;
        int fd = 0;
        for (std::size_t i = n; i < path.size(); ++i) {
            if (path[i] < '0' || path[i] > '9') return -1;
            fd = fd * 10 + (path[i] - '0');
        }
        return fd;
    }
    return -1;
}

bool WriteAll(int fd, std::string_view content, int& error_number) {
    while (!content.empty()) {
        ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            error_number = errno;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The file a path names once its symbolic links are followed; `special`
// when a link leads into /proc or /dev/fd (an open descriptor's name).
bool FollowLinks(std::string path, std::string& target, bool& special, int& error_number) {
    special = false;
    for (int hops = 0; hops < 40; ++hops) {
        if (path.compare(0, 6, "/proc/") == 0 || path.compare(0, 8, "/dev/fd/") == 0) special = true;
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            target = path;
            return true;
        }
        char buffer[PATH_MAX];
        ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer - 1);
        if (n < 0) {
            error_number = errno;
            return false;
        }
        std::string link(buffer, static_cast<std::size_t>(n));
        path = link.front() == '/' ? link : DirectoryOf(path) + "/" + link;
    }
    error_number = ELOOP;
    return false;
}

}  // namespace

struct FileWrites::Pending {
    std::string target;     // the file that ends up holding the content
    std::string temporary;  // beside the target; empty when written in place
    int directory = AT_FDCWD;  // what `target` and `temporary` are relative to; owned unless AT_FDCWD
    int slot = -1;          // of the temporary in the signal handler's table
    int descriptor = -1;    // a named descriptor written to directly
    std::string content;    // what an in-place write writes at the commit

    void Forget() {
        if (slot >= 0) g_temporary_used[slot] = 0;
        slot = -1;
    }
    ~Pending() {
        if (!temporary.empty()) ::unlinkat(directory, temporary.c_str(), 0);
        Forget();
        if (directory != AT_FDCWD) ::close(directory);
    }
};

namespace {

// Gives the temporary file its owner, group and mode (the target's when it
// exists), then its content, and reaches the disk with it.
std::string Fill(int fd, bool exists, const struct stat& info, std::string_view content) {
    int error_number = 0;
    mode_t mode;
    if (exists) {
        mode = info.st_mode & 07777;
        if ((info.st_uid != ::geteuid() || info.st_gid != ::getegid()) && ::fchown(fd, info.st_uid, info.st_gid) != 0)
            error_number = errno;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (error_number != 0) {
        ::close(fd);
        return "cannot keep its owner and group: " + std::string(std::strerror(error_number));
    }
    if (::fchmod(fd, mode) != 0 || !WriteAll(fd, content, error_number) || ::fsync(fd) != 0) {
        if (error_number == 0) error_number = errno;
        ::close(fd);
        return Reason(error_number);
    }
    if (::close(fd) != 0) return Reason(errno);
    return {};
}

// A name for a temporary file that no other run picks at the same moment.
std::string UniqueSuffix() {
    static std::atomic<unsigned> counter{0};
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    unsigned long long value = (static_cast<unsigned long long>(::getpid()) << 32) ^
                               static_cast<unsigned long long>(now.tv_nsec) ^ (counter.fetch_add(1) * 0x9e3779b1ull);
    std::string suffix;
    for (int i = 0; i < 8; ++i, value /= 36) suffix += "0123456789abcdefghijklmnopqrstuvwxyz"[value % 36];
    return suffix;
}

// Makes the temporary file beside the target, registered for the signal
// handler before it exists; its descriptor, or -1 and the error.
int MakeTemporary(FileWrites::Pending& pending, const std::string& pattern, int& error_number) {
    if (pattern.size() >= PATH_MAX) {
        error_number = ENAMETOOLONG;
        return -1;
    }
    SignalsHeld held;
    InstallHandlers();
    for (int i = 0; i < kTemporarySlots && pending.slot < 0; ++i)
        if (!g_temporary_used[i]) pending.slot = i;
    if (pending.slot < 0) {
        error_number = 0;  // no slot: too many at once
        return -1;
    }
    char* name = g_temporary[pending.slot];
    g_temporary_directory[pending.slot] = pending.directory;
    int fd = -1;
    if (pending.directory == AT_FDCWD) {
        std::memcpy(name, pattern.c_str(), pattern.size() + 1);
        fd = ::mkstemp(name);
    } else {
        // mkstemp's way, relative to the directory.
        for (int tries = 0; tries < 100 && fd < 0; ++tries) {
            std::string candidate = pattern + UniqueSuffix();
            if (candidate.size() >= PATH_MAX) break;
            std::memcpy(name, candidate.c_str(), candidate.size() + 1);
            fd = ::openat(pending.directory, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0 && errno != EEXIST) break;
        }
    }
    if (fd < 0) {
        error_number = errno != 0 ? errno : EEXIST;
        pending.slot = -1;
        return -1;
    }
    g_temporary_used[pending.slot] = 1;
    pending.temporary = name;
    return fd;
}

}  // namespace

FileWrites::FileWrites() = default;
FileWrites::~FileWrites() = default;

std::string FileWrites::Add(const std::string& path, std::string_view content) {
    pending_.push_back(std::make_unique<Pending>());
    Pending* pending = pending_.back().get();
    pending->descriptor = DescriptorNamed(path);
    if (pending->descriptor >= 0) {
        pending->content.assign(content);
        return {};
    }
    bool special = false;
    int error_number = 0;
    if (!FollowLinks(path, pending->target, special, error_number)) return Reason(error_number);
    const std::string& target = pending->target;
    struct stat info;
    const bool exists = ::stat(target.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) return Reason(errno);
    // Writing over a file the user may not write is refused even where the
    // directory would let a rename replace it.
    if (exists && ::access(target.c_str(), W_OK) != 0) return Reason(errno);
    if (exists && (special || !S_ISREG(info.st_mode))) {
        // A device or a pipe is written, never replaced by a file.
        pending->content.assign(content);
        return {};
    }
    int fd = MakeTemporary(*pending, DirectoryOf(target) + "/." + BaseOf(target) + ".XXXXXX", error_number);
    if (fd < 0) return error_number == 0 ? "too many files written at once" : Reason(error_number);
    return Fill(fd, exists, info, content);
}

namespace {

std::string PrepareBeneath(FileWrites::Pending& pending, int directory, const std::string& relative,
                           std::string_view content) {
    // The links are followed here, each step beneath the directory, so
    // that the file replaced is the one a reader beneath it would find.
    std::string path = relative;
    struct stat info {};
    bool exists = false;
    for (int hops = 0;; ++hops) {
        if (hops == 40) return Reason(ELOOP);
        if (pending.directory != AT_FDCWD) ::close(pending.directory);
        std::string parent = DirectoryOf(path), base = BaseOf(path);
        pending.directory = OpenBeneath(directory, parent, O_PATH | O_DIRECTORY);
        if (pending.directory < 0) {
            pending.directory = AT_FDCWD;
            return Reason(errno == ELOOP ? EXDEV : errno);
        }
        if (base.empty() || base == "." || base == "..") return Reason(EISDIR);
        pending.target = base;
        exists = ::fstatat(pending.directory, base.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
        if (!exists && errno != ENOENT) return Reason(errno);
        if (!exists || !S_ISLNK(info.st_mode)) break;
        char buffer[PATH_MAX];
        ssize_t n = ::readlinkat(pending.directory, base.c_str(), buffer, sizeof buffer - 1);
        if (n <= 0) return Reason(n < 0 ? errno : ENOENT);
        std::string link(buffer, static_cast<std::size_t>(n));
        if (link.front() == '/') return Reason(EXDEV);
        path = parent == "." ? link : parent + "/" + link;
    }
    if (exists && !S_ISREG(info.st_mode)) return "cannot write: not a regular file";
    if (exists && ::faccessat(pending.directory, pending.target.c_str(), W_OK, 0) != 0) return Reason(errno);
    int error_number = 0;
    int fd = MakeTemporary(pending, "." + pending.target + ".", error_number);
    if (fd < 0) return error_number == 0 ? "too many files written at once" : Reason(error_number);
    return Fill(fd, exists, info, content);
}

}  // namespace

std::string FileWrites::AddBeneath(int directory, const std::string& relative, std::string_view content) {
    pending_.push_back(std::make_unique<Pending>());
    // A file that could not be prepared leaves nothing for the commit.
    std::string error = PrepareBeneath(*pending_.back(), directory, relative, content);
    if (!error.empty()) pending_.pop_back();
    return error;
}

std::string FileWrites::Commit() {
    // In-place writes first: they are the ones that can still fail.
    for (const auto& p : pending_) {
        if (!p->temporary.empty()) continue;
        int error_number = 0;
        if (p->descriptor >= 0) {
            if (p->descriptor == 1) std::fflush(stdout);
            if (!WriteAll(p->descriptor, p->content, error_number)) return Reason(error_number);
            continue;
        }
        int fd = ::openat(p->directory, p->target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return Reason(errno);
        bool ok = WriteAll(fd, p->content, error_number);
        if (::close(fd) != 0 && ok) {
            ok = false;
            error_number = errno;
        }
        if (!ok) return Reason(error_number);
    }
    // The renames are not interrupted by a signal the process cleans up
    // after: it comes once every file is in place, so that it leaves the
    // old set or the new one, never some of each.
    std::vector<std::pair<int, std::string>> directories;
    {
        SignalsHeld held;
        for (const auto& p : pending_) {
            if (p->temporary.empty()) continue;
            if (::renameat(p->directory, p->temporary.c_str(), p->directory, p->target.c_str()) != 0) return Reason(errno);
            p->temporary.clear();
            p->Forget();
            std::pair<int, std::string> directory{p->directory, p->directory == AT_FDCWD ? DirectoryOf(p->target) : "."};
            if (std::find(directories.begin(), directories.end(), directory) == directories.end())
                directories.push_back(std::move(directory));
        }
    }
    // The renames themselves reach the disk with their directories.
    for (const auto& [at, name] : directories) {
        int directory = ::openat(at, name.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
        if (directory >= 0) {
            ::fsync(directory);
            ::close(directory);
        }
    }
    return {};
}

std::string WriteFileSafely(const std::string& path, std::string_view content) {
    FileWrites writes;
    std::string error = writes.Add(path, content);
    return error.empty() ? writes.Commit() : error;
}

}  // namespace kivdb_session
