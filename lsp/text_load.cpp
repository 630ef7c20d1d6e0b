#include "lsp/text_load.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "reader/resource_parser.h"

namespace kivdb_lsp {

namespace {

// The reader reads files found along a path: the text goes into a private
// directory that closes nothing else off.
struct TemporaryDirectory {
    std::string path;
    TemporaryDirectory() {
        std::error_code error;
        std::filesystem::path base = std::filesystem::temp_directory_path(error);
        std::string pattern = ((error ? std::filesystem::path("/tmp") : base) / "kivdb-lsp-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data())) path = buffer.data();
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

bool WriteText(const std::string& file, const std::string& text) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    return std::fclose(out) == 0 && ok;
}

}  // namespace

LoadedText LoadText(const std::string& text, const std::string& name, const std::string& search_path,
                    bool with_catalogs) {
    LoadedText loaded;
    TemporaryDirectory directory;
    std::string shown = name.empty() || name.find_first_of("/;") != std::string::npos ? "Untitled" : name;
    if (directory.path.empty() || !WriteText(directory.path + "/" + shown + ".KivDlg", text)) {
        loaded.message = "cannot make a temporary copy of the text";
        return loaded;
    }
    KivDBResourceParser reader;
    reader.SetMode(with_catalogs ? KivDBResourceParser::KivDBParserWithCatalogs
                                 : KivDBResourceParser::KivDBParserStructureOnly);
    std::string path = directory.path + (search_path.empty() ? "" : ";" + search_path);
    if (reader.LoadDialogResources(KivString(shown.c_str()), path.c_str()) && reader.GetDBDialog()) {
        loaded.root.reset(reader.GetDBDialog());
        return loaded;
    }
    KivString error;
    int line = reader.GetError(error);
    std::string message = error.CastToCharPtr();
    const std::string head = "Line ";
    std::size_t colon = message.find(" : ");
    if (message.compare(0, head.size(), head) == 0 && colon != std::string::npos) {
        loaded.line = line;
        loaded.message = message.substr(colon + 3);
    } else {
        loaded.message = message.empty() ? "no dialog could be assembled from the text" : message;
    }
    return loaded;
}

}  // namespace kivdb_lsp
