#include "tools/description.h"
#include "tools/process_heap.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "host/catalog_names.h"
#include "host/environment.h"
#include "host/input_file.h"
#include "reader/resource_parser.h"
#include "tools/messages.h"

namespace fs = std::filesystem;

namespace kivdb_tool {

std::string LanguageDirectory(const DescriptionSource& source, const CommonOptions& options) {
    const char* variable = KivGetEnv("KivMsgCatalogPath");
    const std::string list = options.path_given      ? options.path
                             : source.has_search_path ? std::string()
                                                      : std::string(variable ? variable : "");
    const std::vector<std::string> directories = kiv_catalog_names::SplitSearchPath(list);
    return directories.empty() ? source.directory : directories.front();
}

namespace {

using kiv_catalog_names::DescriptionFileName;
using kiv_catalog_names::SplitSearchPath;

bool IsFileArgument(const std::string& argument) {
    return argument.find('/') != std::string::npos || kiv_catalog_names::EndsWithDescriptionExtension(argument);
}

bool IsReadable(const std::string& file) { return KivCanOpenInput(file.c_str()); }

// The file the reader would open for a name along a list of directories.
std::string FindAlong(const std::vector<std::string>& directories, const std::string& name, std::string& directory) {
    return kiv_catalog_names::FindAlong(directories, DescriptionFileName(name), directory);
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
        source.name = kiv_catalog_names::DescriptionNameOf(file.filename().string());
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
    source.file = FindAlong(SplitSearchPath(list), source.name, source.directory);
    return source;
}

namespace {

// Standard input can be read only once: every "-" of a command line gets
// the text of that one read. Null when it cannot be read.
const std::string* StandardInput(std::string& why) {
    static std::string text, problem;
    static int state = 0;  // 0 not read yet, 1 read, -1 failed
    if (state == 0) state = KivReadInputStream(STDIN_FILENO, text, problem) ? 1 : -1;
    why = problem;
    return state == 1 ? &text : nullptr;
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

std::string FileOfTheSet(const DescriptionSource& source, const std::string& output) {
    std::vector<std::string> files;
    if (!source.file.empty()) files.push_back(source.file);
    const char* env = KivGetEnv("KivMsgCatalogPath");
    std::vector<std::string> directories =
        SplitSearchPath(source.has_search_path ? source.search_path : (env ? env : ""));
    for (kiv_catalog_names::Catalog catalog : kiv_catalog_names::kCatalogs) {
        if (source.name.empty()) break;
        std::string directory, file_name = kiv_catalog_names::CatalogFileName(source.name, catalog);
        std::string found = kiv_catalog_names::FindAlong(directories, file_name, directory);
        if (!found.empty()) files.push_back(found);
    }
    for (const std::string& file : files) {
        std::error_code error;
        if (fs::equivalent(output, file, error)) return file;
    }
    return {};
}

namespace {

// Why a description cannot be read: no such file (with the reason, or the
// directories searched for a NAME), or not the file named; empty when it
// can be.
std::string SourceProblem(const DescriptionSource& source) {
    // A FILE must be the file that is read, not one of the same name on --path.
    if (IsFileArgument(source.argument) && !kiv_catalog_names::FitsSearchPath(source.directory))
        return "a directory whose name holds \";\" cannot be on a search path";
    if (IsFileArgument(source.argument) && !source.file.empty()) {
        std::string found_in;
        std::string found = FindAlong(SplitSearchPath(source.search_path), source.name, found_in);
        // Only a comparison that could be made tells another file apart; a
        // file that cannot be compared (a device) is judged by its read.
        std::error_code error;
        const bool same = found.empty() || fs::equivalent(found, source.file, error);
        if (!same && !error) return "hidden by " + found + " on the search path";
    }
    if (source.standard_input || !source.file.empty()) return {};
    if (IsFileArgument(source.argument)) {
        errno = 0;
        const int reason = KivCanOpenInput(source.argument.c_str()) ? 0 : errno;
        return "cannot read " + source.argument + ": " + std::strerror(reason ? reason : ENOENT);
    }
    const char* env = KivGetEnv("KivMsgCatalogPath");
    std::string list = source.has_search_path ? source.search_path : (env ? env : "");
    std::vector<std::string> directories = SplitSearchPath(list);
    if (directories.empty())
        return "no " + DescriptionFileName(source.name) + " found: the search path is empty (give --path or set KivMsgCatalogPath)";
    std::string searched;
    for (const std::string& d : directories) searched += (searched.empty() ? "" : ", ") + d;
    return "no " + DescriptionFileName(source.name) + " in the directories searched: " + searched;
}

}  // namespace

bool ReadDescription(const DescriptionSource& source, std::string& text, std::string& problem) {
    problem = SourceProblem(source);
    if (!problem.empty()) return false;
    if (source.standard_input) {
        std::string why;
        const std::string* input = StandardInput(why);
        if (input) text = *input;
        else problem = "standard input cannot be read: " + why;
        return input != nullptr;
    }
    std::string why;
    if (ReadFile(source.file, text, &why)) return true;
    problem = "cannot read " + source.file + ": " + why;
    return false;
}

bool SourceHolds(const DescriptionSource& source, std::string_view text) {
    if (!SourceProblem(source).empty()) return false;
    if (!source.standard_input) return KivInputFileHolds(source.file.c_str(), text);
    std::string why;
    const std::string* input = StandardInput(why);
    return input && *input == text;
}

Loaded Load(const DescriptionSource& source, int mode, bool with_map) {
    Loaded loaded;
    if (!ReadDescription(source, loaded.text, loaded.message)) return loaded;
    return LoadText(source, mode, std::move(loaded.text), with_map);
}

Loaded LoadText(const DescriptionSource& source, int mode, std::string text, bool with_map) {
    Loaded loaded;
    loaded.text = std::move(text);
    kivdb_session::LoadRequest request;
    request.name = mode == 1 ? CatalogName(source, loaded.text) : source.name;
    if (source.has_search_path) request.search_path = source.search_path;
    request.with_catalogs = mode == 1;
    request.with_map = with_map;
    request.shown = source.Shown();
    kivdb_session::LoadedDescription description = kivdb_session::LoadText(loaded.text, request);
    loaded.root = std::move(description.root);
    loaded.map = std::move(description.map);
    loaded.line = description.problem.line;
    loaded.message = std::move(description.problem.message);
    return loaded;
}

Loaded LoadTree(const DescriptionSource& source, int mode, std::vector<KivDBBlockLine>* lines) {
    Loaded loaded;
    {
        std::string text;
        if (!ReadDescription(source, text, loaded.message)) return loaded;
        KivDBResourceParser reader;
        reader.SetMode(mode == 1 ? KivDBResourceParser::KivDBParserWithCatalogs
                                 : KivDBResourceParser::KivDBParserStructureOnly);
        // Nothing is read from the text once the tree stands: it goes
        // before the catalogs come.
        reader.SetTextKept(false);
        reader.SetBlockLines(lines);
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

}  // namespace kivdb_tool
