// Reading an input (a description, a catalog) whole: only a regular file or
// an already open stream, never more than the input limit, and never
// blocked by opening what is not a regular file (a FIFO waits for a writer).
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <string_view>

// Far larger than any real dialog and its catalogs (the largest known are a
// few hundred kilobytes), small enough that a load's memory, a few times
// the input, fits a small machine.
inline constexpr std::size_t kKivDefaultInputLimit = std::size_t{256} << 20;
// The environment variable that sets another limit, in bytes.
inline constexpr const char* kKivInputLimitVariable = "KIVDB_INPUT_LIMIT";

// The limit in force: the variable's value when it is a whole number of
// bytes above 0, else the default.
std::size_t KivInputLimit();

// Whether the file can be opened for reading, found out without waiting
// on a FIFO and without reading.
bool KivCanOpenInput(const char* path);

// The whole content of the regular file at `path`, and the state of the
// file that was opened in `info` when given. False, with `why` in a few words ("Is a
// directory", "not a regular file (a FIFO)", the limit passed, the
// system's reason) and errno set, when it is refused or cannot be read;
// errno is ENOENT for a file that does not exist.
bool KivReadInputFile(const char* path, std::string& text, std::string& why, struct stat* info = nullptr);

// Storage a read fills as it goes, not cleared first (a text of megabytes
// would otherwise be written twice): Room gives room for `bytes` at least,
// keeping the first `kept`.
class KivInputStorage {
public:
    virtual char* Room(std::size_t bytes, std::size_t kept) = 0;

protected:
    ~KivInputStorage() = default;
};

// The same into such storage: the file's `length` bytes, with room for
// one byte more after them.
bool KivReadInputFile(const char* path, KivInputStorage& text, std::size_t& length, std::string& why,
                      struct stat* info = nullptr);

// The same for a file the caller opened (O_NONBLOCK, so that opening a FIFO
// did not wait): judged on what was opened. The caller closes `fd`.
bool KivReadOpenedInput(int fd, std::string& text, std::string& why, struct stat* info = nullptr);

// Whether the regular file at `path` holds exactly `text`, read and compared
// a piece at a time (never more than a MiB of it held); false as well when it
// cannot be read as KivReadInputFile reads it.
bool KivInputFileHolds(const char* path, std::string_view text);

// What is left of an open stream (standard input), at most the limit.
bool KivReadInputStream(int fd, std::string& text, std::string& why);
