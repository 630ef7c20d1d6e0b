#include "lsp/text_load.h"

#include "reader/resource_parser.h"

namespace kivdb_lsp {

LoadedText LoadText(const std::string& text, const std::string& name, const std::string& search_path,
                    bool with_catalogs, KivDBSourceMap* map) {
    LoadedText loaded;
    KivDBResourceParser reader;
    reader.SetMode(with_catalogs ? KivDBResourceParser::KivDBParserWithCatalogs
                                 : KivDBResourceParser::KivDBParserStructureOnly);
    reader.SetSourceMap(map);
    if (reader.LoadDialogText(text.data(), text.size(), KivString(name.c_str()), search_path.c_str()) &&
        reader.GetDBDialog()) {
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
