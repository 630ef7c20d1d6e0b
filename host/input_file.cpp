#include "host/input_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/environment.h"
#include "host/huge_pages.h"

namespace {

// False, with the system's reason for errno in why, errno kept.
bool Failed(std::string& why) {
    const int reason = errno;
    why = std::strerror(reason);
    errno = reason;
    return false;
}

bool PastLimit(std::size_t limit, std::string& why) {
    errno = EFBIG;
    why = "larger than the input limit of " + std::to_string(limit) + " bytes (" + kKivInputLimitVariable +
          " sets another)";
    return false;
}

const char* KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a file";
}

// False with why (and errno) when a file of that state is not to be read.
bool Readable(const struct stat& info, std::size_t limit, std::string& why) {
    if (S_ISDIR(info.st_mode)) {
        errno = EISDIR;
        why = std::strerror(EISDIR);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        errno = EINVAL;
        why = std::string("not a regular file (") + KindOf(info.st_mode) + ")";
        return false;
    }
    if (static_cast<unsigned long long>(info.st_size) > limit) return PastLimit(limit, why);
    return true;
}

// A string as read storage; the string is cleared before the read only
// as far as resize clears it.
class StringStorage final : public KivInputStorage {
public:
    explicit StringStorage(std::string& text) : text_(text) {}
    char* Room(std::size_t bytes, std::size_t) override {
        if (text_.empty()) KivReserveAdvised(text_, bytes);
        text_.resize(bytes);
        return text_.data();
    }

private:
    std::string& text_;
};

// Reads to the end into a buffer of the expected size and one byte more, so
// that a file of that size is read in one call and its end seen by the
// next; what grows meanwhile is read on, never past the limit.
bool ReadToEnd(int fd, std::size_t expected, std::size_t limit, KivInputStorage& text, std::size_t& length,
               std::string& why) {
    length = 0;
    // A stream's size is not known: it starts small and doubles.
    const std::size_t start = expected > 0 ? expected + 1 : std::size_t{1} << 16;
    std::size_t room = std::min(start, limit + 1);
    char* data = text.Room(room, 0);
    std::size_t got = 0;
    for (;;) {
        if (got == room) {
            if (got > limit) return PastLimit(limit, why);
            room = std::min(2 * room, limit + 1);
            data = text.Room(room, got);
        }
        const ssize_t n = ::read(fd, data + got, room - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Failed(why);
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
        if (got == expected && got < room) break;
    }
    length = got;
    return true;
}

}  // namespace

std::size_t KivInputLimit() {
    const char* value = KivGetEnv(kKivInputLimitVariable);
    if (!value || !*value) return kKivDefaultInputLimit;
    std::size_t limit = 0;
    for (const char* c = value; *c; ++c) {
        if (*c < '0' || *c > '9' || limit > (static_cast<std::size_t>(-1) - 9) / 10) return kKivDefaultInputLimit;
        limit = limit * 10 + static_cast<std::size_t>(*c - '0');
    }
    return limit > 0 ? limit : kKivDefaultInputLimit;
}

bool KivCanOpenInput(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

namespace {
// A regular file of at most the limit, read whole.
bool ReadOpened(int fd, KivInputStorage& text, std::size_t& length, std::string& why, struct stat* info) {
    length = 0;
    const std::size_t limit = KivInputLimit();
    struct stat state {};
    if (::fstat(fd, &state) != 0) return Failed(why);
    if (!Readable(state, limit, why)) return false;
    // A regular file reads the same without O_NONBLOCK; cleared anyway
    // so that no read can end early with EAGAIN.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!ReadToEnd(fd, static_cast<std::size_t>(state.st_size), limit, text, length, why)) return false;
    if (info) *info = state;
    return true;
}

bool ReadFile(const char* path, KivInputStorage& text, std::size_t& length, std::string& why, struct stat* info) {
    length = 0;
    struct stat state {};
    // Judged before the open, which a FIFO would hold until a writer came,
    // and again on what was opened, in case the name changed hands between.
    if (::stat(path, &state) != 0) return Failed(why);
    if (!Readable(state, KivInputLimit(), why)) return false;
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Failed(why);
    const bool ok = ReadOpened(fd, text, length, why, info);
    const int reason = errno;
    ::close(fd);
    errno = reason;
    return ok;
}

// The string versions: the text as long as what was read, empty on failure.
template <typename Read>
bool IntoString(std::string& text, Read read) {
    text.clear();
    StringStorage storage(text);
    std::size_t length = 0;
    const bool ok = read(storage, length);
    text.resize(length);
    if (!ok) text.shrink_to_fit();
    return ok;
}
}  // namespace

bool KivReadInputFile(const char* path, KivInputStorage& text, std::size_t& length, std::string& why,
                      struct stat* info) {
    return ReadFile(path, text, length, why, info);
}

bool KivReadInputFile(const char* path, std::string& text, std::string& why, struct stat* info) {
    return IntoString(text, [&](KivInputStorage& storage, std::size_t& length) {
        return ReadFile(path, storage, length, why, info);
    });
}

bool KivReadOpenedInput(int fd, std::string& text, std::string& why, struct stat* info) {
    return IntoString(text, [&](KivInputStorage& storage, std::size_t& length) {
        return ReadOpened(fd, storage, length, why, info);
    });
}

bool KivInputFileHolds(const char* path, std::string_view text) {
    std::string why;
    struct stat state {};
    if (::stat(path, &state) != 0 || !Readable(state, KivInputLimit(), why)) return false;
    if (static_cast<unsigned long long>(state.st_size) != text.size()) return false;
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    bool same = ::fstat(fd, &state) == 0 && S_ISREG(state.st_mode);
    const int flags = same ? ::fcntl(fd, F_GETFL) : -1;
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::string piece(std::min<std::size_t>(text.size() + 1, std::size_t{1} << 20), '\0');
    std::size_t at = 0;
    while (same) {
        const ssize_t n = ::read(fd, piece.data(), piece.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            same = n == 0 && at == text.size();
            break;
        }
        const std::size_t got = static_cast<std::size_t>(n);
        same = got <= text.size() - at && text.compare(at, got, piece.data(), got) == 0;
        at += got;
    }
    ::close(fd);
    return same;
}

bool KivReadInputStream(int fd, std::string& text, std::string& why) {
    return IntoString(text, [&](KivInputStorage& storage, std::size_t& length) {
        return ReadToEnd(fd, 0, KivInputLimit(), storage, length, why);
    });
}
