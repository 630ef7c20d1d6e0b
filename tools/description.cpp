#include "tools/description.h"
#include "tools/process_heap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "check/checker.h"
#include "host/environment.h"
#include "host/huge_pages.h"
#include "reader/resource_parser.h"
#include "tools/messages.h"

namespace fs = std::filesystem;

namespace kivdb_tool {

std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> directories;
    std::string piece;
    std::istringstream in(path);
    while (std::getline(in, piece, ';'))
        if (!piece.empty()) directories.push_back(piece);
    return directories;
}

namespace {

constexpr const char* kSuffix = ".KivDlg";

bool IsFileArgument(const std::string& argument) {
    const std::string suffix = kSuffix;
    return argument.find('/') != std::string::npos ||
           (argument.size() > suffix.size() && argument.compare(argument.size() - suffix.size(), suffix.size(), suffix) == 0);
}

bool IsReadable(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return static_cast<bool>(in);
}

// The file the reader would open for a name along a list of directories.
std::string FindAlong(const std::vector<std::string>& directories, const std::string& name, std::string& directory) {
    for (const std::string& d : directories) {
        std::string file = d + "/" + name + kSuffix;
        if (IsReadable(file)) {
            directory = d;
            return file;
        }
    }
    return {};
}

}  // namespace

const std::string& DescriptionSource::Shown() const {
    static const std::string standard_input_shown = "<stdin>";
    if (standard_input) return standard_input_shown;
    return file.empty() ? argument : file;
}

DescriptionSource Resolve(const std::string& argument, const CommonOptions& options) {
    HintPathSeparator(options);
    DescriptionSource source;
    source.argument = argument;
    if (options.standard_input && argument == "-") {
        source.standard_input = true;
        source.name = options.name;
        source.search_path = options.path;
        source.has_search_path = options.path_given;
        return source;
    }
    if (IsFileArgument(argument)) {
        fs::path file(argument);
        std::string base = file.filename().string();
        const std::string suffix = kSuffix;
        if (base.size() > suffix.size() && base.compare(base.size() - suffix.size(), suffix.size(), suffix) == 0)
            base.resize(base.size() - suffix.size());
        source.name = base;
        source.directory = file.parent_path().empty() ? "." : file.parent_path().string();
        // The catalogs follow --path; the description itself must still be
        // the one named, so its own directory closes the list.
        source.search_path = options.path_given ? options.path + ";" + source.directory : source.directory;
        source.has_search_path = true;
        if (IsReadable(argument)) source.file = argument;
        return source;
    }
    source.name = argument;
    if (options.path_given) {
        source.search_path = options.path;
        source.has_search_path = true;
    }
    const char* env = KivGetEnv("KivMsgCatalogPath");
    std::string list = options.path_given ? options.path : (env ? env : "");
    source.file = FindAlong(SplitPath(list), source.name, source.directory);
    return source;
}

namespace {

// Appends what is left of a stream; false on a read error.
bool ReadStream(std::FILE* stream, std::string& content) {
    char chunk[1 << 16];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, stream)) > 0;) content.append(chunk, got);
    return !std::ferror(stream);
}

// Standard input can be read only once: every "-" of a command line gets
// the text of that one read. Null when it cannot be read.
const std::string* StandardInput() {
    static std::string text;
    static int state = 0;  // 0 not read yet, 1 read, -1 failed
    if (state == 0) state = ReadStream(stdin, text) ? 1 : -1;
    return state == 1 ? &text : nullptr;
}

// Reads the text as `name`, with its catalogs along the source's path.
int ReadText(KivDBResourceParser& reader, const std::string& name, const DescriptionSource& source,
             const std::string& text) {
    return reader.LoadDialogText(text.data(), text.size(), KivString(name.c_str()),
                                 source.has_search_path ? source.search_path.c_str() : nullptr);
}

}  // namespace

// The name the catalogs go by: the source's or, for standard input without
// --name, its root's, which a first read of the structure only tells.
std::string CatalogName(const DescriptionSource& source, const std::string& text) {
    if (!source.standard_input || !source.name.empty()) return source.name;
    KivDBResourceParser first;
    first.SetMode(KivDBResourceParser::KivDBParserStructureOnly);
    if (!first.LoadDialogText(text.data(), text.size(), KivString(""), nullptr)) return {};
    TreePtr root(first.GetDBDialog());
    return root ? root->GetName().CastToCharPtr() : std::string();
}

namespace {

// Why a description cannot be read: no such file (with the reason, or the
// directories searched for a NAME), or not the file named; empty when it
// can be.
std::string SourceProblem(const DescriptionSource& source) {
    // A FILE must be the file that is read, not one of the same name on --path.
    if (IsFileArgument(source.argument) && source.directory.find(';') != std::string::npos)
        return "a directory whose name holds \";\" cannot be on a search path";
    if (IsFileArgument(source.argument) && !source.file.empty()) {
        std::string found_in;
        std::string found = FindAlong(SplitPath(source.search_path), source.name, found_in);
        std::error_code error;
        if (!found.empty() && !fs::equivalent(found, source.file, error)) return "hidden by " + found + " on the search path";
    }
    if (source.standard_input || !source.file.empty()) return {};
    if (IsFileArgument(source.argument)) {
        errno = 0;
        std::FILE* file = std::fopen(source.argument.c_str(), "rb");
        int reason = errno;
        if (file) std::fclose(file);
        return "cannot read " + source.argument + ": " + std::strerror(reason ? reason : ENOENT);
    }
    const char* env = KivGetEnv("KivMsgCatalogPath");
    std::string list = source.has_search_path ? source.search_path : (env ? env : "");
    std::vector<std::string> directories = SplitPath(list);
    if (directories.empty())
        return "no " + source.name + kSuffix + " found: the search path is empty (give --path or set KivMsgCatalogPath)";
    std::string searched;
    for (const std::string& d : directories) searched += (searched.empty() ? "" : ", ") + d;
    return "no " + source.name + kSuffix + " in the directories searched: " + searched;
}

}  // namespace

bool ReadDescription(const DescriptionSource& source, std::string& text, std::string& problem) {
    problem = SourceProblem(source);
    if (!problem.empty()) return false;
    if (source.standard_input) {
        const std::string* input = StandardInput();
        if (input) text = *input;
        else problem = "standard input cannot be read";
        return input != nullptr;
    }
    if (ReadFile(source.file, text)) return true;
    int reason = errno;
    problem = "cannot read " + source.file + ": " + std::strerror(reason ? reason : EIO);
    return false;
}

Loaded Load(const DescriptionSource& source, int mode, bool with_map) {
    Loaded loaded;
    if (!ReadDescription(source, loaded.text, loaded.message)) return loaded;
    return LoadText(source, mode, std::move(loaded.text), with_map);
}

Loaded LoadText(const DescriptionSource& source, int mode, std::string text, bool with_map) {
    Loaded loaded;
    loaded.text = std::move(text);
    KivDBResourceParser reader;
    reader.SetMode(mode == 1 ? KivDBResourceParser::KivDBParserWithCatalogs
                             : KivDBResourceParser::KivDBParserStructureOnly);
    const std::string name = mode == 1 ? CatalogName(source, loaded.text) : source.name;
    if (with_map) {
        loaded.map = std::make_unique<KivDBSourceMap>();
        reader.SetSourceMap(loaded.map.get());
    }
    int ok = ReadText(reader, name, source, loaded.text);
    if (ok) {
        loaded.root.reset(reader.GetDBDialog());
        if (loaded.root) return loaded;
    }
    // The checker names the first error where it is, with its own words for
    // what the reader leaves unsaid (and not a message left over from a
    // list that read fine).
    if (std::optional<KivDBProblem> first = KivDBFirstError(loaded.text.data(), loaded.text.size(), source.Shown())) {
        loaded.line = first->span.begin.line;
        loaded.message = first->message;
        return loaded;
    }
    KivString error;
    reader.GetError(error);
    loaded.message = error.CastToCharPtr();
    return loaded;
}

Loaded LoadTree(const DescriptionSource& source, int mode) {
    Loaded loaded;
    {
        std::string text;
        if (!ReadDescription(source, text, loaded.message)) return loaded;
        KivDBResourceParser reader;
        reader.SetMode(mode == 1 ? KivDBResourceParser::KivDBParserWithCatalogs
                                 : KivDBResourceParser::KivDBParserStructureOnly);
        const std::string name = mode == 1 ? CatalogName(source, text) : source.name;
        if (reader.LoadDialogText(std::move(text), KivString(name.c_str()),
                                  source.has_search_path ? source.search_path.c_str() : nullptr))
            loaded.root.reset(reader.GetDBDialog());
    }
    // Rare: the text is read again for the located message.
    if (!loaded.root) return Load(source, mode);
    // The text and the reader's tables are gone: what the command holds
    // from here on is its tree and what it writes.
    ReturnFreedHeap();
    return loaded;
}

void PrintLoadError(const DescriptionSource& source, const Loaded& loaded) {
    std::string where = source.Shown();
    if (loaded.line > 0) where += ":" + std::to_string(loaded.line);
    PrintMessage(Severity::kError, where, loaded.message);
}

TreePtr LoadOrReport(const DescriptionSource& source, int mode) {
    Loaded loaded = LoadTree(source, mode);
    if (!loaded.ok()) PrintLoadError(source, loaded);
    return std::move(loaded.root);
}

Loaded LoadMappedOrReport(const DescriptionSource& source, int mode) {
    Loaded loaded = Load(source, mode, true);
    if (!loaded.ok()) PrintLoadError(source, loaded);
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

}  // namespace kivdb_tool
