#include "tools/description.h"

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

#include "host/environment.h"
#include "reader/resource_parser.h"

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

DescriptionSource Resolve(const std::string& argument, const CommonOptions& options) {
    DescriptionSource source;
    source.argument = argument;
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

// "Line 12 : message" gives 12 and "message".
bool SplitLinePrefix(const std::string& text, int& line, std::string& message) {
    const std::string head = "Line ";
    if (text.compare(0, head.size(), head) != 0) return false;
    std::size_t i = head.size();
    std::size_t digits = i;
    long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - digits < 9) value = value * 10 + (text[i++] - '0');
    if (i == digits || text.compare(i, 3, " : ") != 0) return false;
    line = static_cast<int>(value);
    message = text.substr(i + 3);
    return true;
}

// A failure the reader leaves without a message, explained from the
// places of the blocks it read.
std::string ExplainSilentFailure(const KivDBSourceMap& map, int& line) {
    const std::vector<KivDBBlockSpan>& blocks = map.Blocks();
    if (blocks.empty()) return "no dialog block in the file";
    if (!blocks.back().complete) {
        line = map.LineCount();
        return "unexpected end of file inside a block";
    }
    for (const KivDBBlockSpan& block : blocks)
        if (block.father.empty()) return "no dialog could be assembled";
    return "every block names a FATHER: no root block";
}

// Reads the text as `name`, with its catalogs along the source's path.
int ReadText(KivDBResourceParser& reader, const DescriptionSource& source, const std::string& text) {
    return reader.LoadDialogText(text.data(), text.size(), KivString(source.name.c_str()),
                                 source.has_search_path ? source.search_path.c_str() : nullptr);
}

}  // namespace

Loaded Load(const DescriptionSource& source, int mode, bool with_map) {
    Loaded loaded;
    // A FILE must be the file that is read, not one of the same name on --path.
    if (IsFileArgument(source.argument) && source.directory.find(';') != std::string::npos) {
        loaded.message = "a directory whose name holds \";\" cannot be on a search path";
        return loaded;
    }
    if (IsFileArgument(source.argument) && !source.file.empty()) {
        std::string found_in;
        std::string found = FindAlong(SplitPath(source.search_path), source.name, found_in);
        std::error_code error;
        if (!found.empty() && !fs::equivalent(found, source.file, error)) {
            loaded.message = "hidden by " + found + " on the search path";
            return loaded;
        }
    }
    if (source.file.empty()) {
        loaded.message = "Unable to access to : " + source.name;
        return loaded;
    }
    if (!ReadFile(source.file, loaded.text)) {
        loaded.message = "Error while reading file : " + source.name;
        return loaded;
    }
    KivDBResourceParser reader;
    reader.SetMode(mode == 1 ? KivDBResourceParser::KivDBParserWithCatalogs
                             : KivDBResourceParser::KivDBParserStructureOnly);
    if (with_map) {
        loaded.map = std::make_unique<KivDBSourceMap>();
        reader.SetSourceMap(loaded.map.get());
    }
    int ok = ReadText(reader, source, loaded.text);
    if (ok) {
        loaded.root.reset(reader.GetDBDialog());
        if (loaded.root) return loaded;
    }
    KivString error;
    reader.GetError(error);
    std::string text = error.CastToCharPtr();
    int line = 0;
    if (SplitLinePrefix(text, line, loaded.message)) {
        loaded.line = line + 1;
    } else if (!text.empty()) {
        loaded.message = text;
    } else {
        // The reader said nothing: its places tell what was missing.
        KivDBSourceMap map;
        reader.SetSourceMap(&map);
        ReadText(reader, source, loaded.text);
        loaded.message = ExplainSilentFailure(map, loaded.line);
    }
    return loaded;
}

void PrintLoadError(const DescriptionSource& source, const Loaded& loaded) {
    if (loaded.line > 0)
        std::fprintf(stderr, "%s:%d: error: %s\n", source.Shown().c_str(), loaded.line, loaded.message.c_str());
    else
        std::fprintf(stderr, "%s: error: %s\n", source.Shown().c_str(), loaded.message.c_str());
}

TreePtr LoadOrReport(const DescriptionSource& source, int mode) {
    Loaded loaded = Load(source, mode);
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
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char chunk[1 << 16];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) content.append(chunk, got);
    bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

}  // namespace kivdb_tool
