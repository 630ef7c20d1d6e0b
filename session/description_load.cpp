#include "session/description_load.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "check/checker.h"
#include "host/huge_pages.h"
#include "reader/resource_parser.h"

namespace kivdb_session {

LoadedDescription LoadText(std::string_view text, const LoadRequest& request) {
    LoadedDescription loaded;
    KivDBResourceParser reader;
    reader.SetMode(request.with_catalogs ? KivDBResourceParser::KivDBParserWithCatalogs
                                         : KivDBResourceParser::KivDBParserStructureOnly);
    if (request.with_map) {
        loaded.map = std::make_unique<KivDBSourceMap>();
        reader.SetSourceMap(loaded.map.get());
    }
    const char* path = request.search_path ? request.search_path->c_str() : nullptr;
    if (reader.LoadDialogText(text.data(), text.size(), KivString(request.name.c_str()), path)) {
        loaded.root.reset(reader.GetDBDialog());
        if (loaded.root) return loaded;
    }
    if (request.placed_by_checker)
        if (std::optional<KivDBProblem> first = KivDBFirstError(text.data(), text.size(), request.shown)) {
            loaded.problem = {first->code, first->span.begin.line, first->span.begin.column, first->message};
            return loaded;
        }
    // A message that names a line is placed where the reader stopped.
    KivString words, message;
    const bool has_line = reader.GetErrorWords(words) >= 0;
    loaded.problem.line = has_line ? reader.GetError(message) + 1 : 0;
    loaded.problem.message = words.CastToCharPtr();
    if (loaded.problem.message.empty()) loaded.problem.message = "no dialog could be assembled from the text";
    return loaded;
}

bool ReadFile(const std::string& path, std::string& content) {
    content.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // A regular file is read into one buffer of its size, in as few reads
    // as the system allows; what is not regular (a pipe, a device) or grows
    // meanwhile is read on in chunks.
    struct stat info {};
    std::size_t size = 0;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        size = static_cast<std::size_t>(info.st_size);
    std::size_t got = 0;
    bool ok = true;
    if (size > 0) {
        KivReserveAdvised(content, size);  // written at once by the reads
        content.resize(size);
        while (got < size) {
            const ssize_t n = ::read(fd, content.data() + got, size - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) ok = false;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        content.resize(got);
    }
    if (ok && got == size) {
        char chunk[1 << 16];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) ok = false;
            if (n <= 0) break;
            content.append(chunk, static_cast<std::size_t>(n));
        }
    }
    const int reason = errno;
    ::close(fd);
    errno = reason;
    return ok;
}

std::optional<std::string> ReadWhole(const std::string& path) {
    std::string content;
    if (!ReadFile(path, content)) return std::nullopt;
    return content;
}

}  // namespace kivdb_session
