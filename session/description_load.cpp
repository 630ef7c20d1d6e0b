#include "session/description_load.h"

#include "check/checker.h"
#include "host/catalogs.h"
#include "host/input_file.h"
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
    if (request.catalogs) {
        std::optional<KivMsgCatalog> messages;
        std::optional<KivRscCatalog> resources;
        if (request.catalogs->messages) messages.emplace().TakeText(*request.catalogs->messages);
        if (request.catalogs->resources) resources.emplace().TakeText(*request.catalogs->resources);
        reader.SetCatalogs(messages ? &*messages : nullptr, resources ? &*resources : nullptr);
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

bool ReadFile(const std::string& path, std::string& content, std::string* why) {
    std::string reason;
    const bool ok = KivReadInputFile(path.c_str(), content, reason);
    if (why) *why = std::move(reason);
    return ok;
}

std::optional<std::string> ReadWhole(const std::string& path) {
    std::string content;
    if (!ReadFile(path, content)) return std::nullopt;
    return content;
}

}  // namespace kivdb_session
