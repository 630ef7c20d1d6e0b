// Where a description's catalogs are and what they are called, as the
// reader and the foundation look for them: a search path is a list of
// directories separated by ";" (an empty piece is no directory), the first
// directory holding the file is the one read; NAME.KivDlg is the
// description, NAME.KivMsg its message catalog, NAME.KivRsc its resource
// catalog; a node's texts are under the names of its ancestors below the
// root, each followed by ".", then the key word.
//
// Small enough to be read inline: the library, the checker and the fronts
// name catalogs by the same rules without linking one another.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/input_file.h"

namespace kiv_catalog_names {

inline constexpr std::string_view kDescriptionExtension = ".KivDlg";

enum class Catalog { kMessages, kResources };
inline constexpr Catalog kCatalogs[] = {Catalog::kMessages, Catalog::kResources};

inline constexpr std::string_view CatalogExtension(Catalog catalog) {
    return catalog == Catalog::kMessages ? ".KivMsg" : ".KivRsc";
}

inline std::string DescriptionFileName(std::string_view name) {
    return std::string(name).append(kDescriptionExtension);
}

inline std::string CatalogFileName(std::string_view name, Catalog catalog) {
    return std::string(name).append(CatalogExtension(catalog));
}

inline bool EndsWithDescriptionExtension(std::string_view file_name) {
    return file_name.size() > kDescriptionExtension.size() &&
           file_name.substr(file_name.size() - kDescriptionExtension.size()) == kDescriptionExtension;
}

// The description name of a file name: without ".KivDlg" when it ends so.
inline std::string DescriptionNameOf(std::string_view file_name) {
    if (EndsWithDescriptionExtension(file_name)) file_name.remove_suffix(kDescriptionExtension.size());
    return std::string(file_name);
}

// The directories of a search path, empty pieces dropped.
inline std::vector<std::string> SplitSearchPath(std::string_view path) {
    std::vector<std::string> directories;
    while (!path.empty()) {
        std::size_t end = path.find(';');
        std::string_view piece = path.substr(0, end);
        if (!piece.empty()) directories.emplace_back(piece);
        if (end == std::string_view::npos) break;
        path.remove_prefix(end + 1);
    }
    return directories;
}

// A directory whose name holds ";" cannot stand on a search path.
inline bool FitsSearchPath(std::string_view directory) { return directory.find(';') == std::string_view::npos; }

// `first` searched before `then`; either may be empty.
inline std::string JoinSearchPaths(const std::string& first, const std::string& then) {
    if (first.empty()) return then;
    return then.empty() ? first : first + ";" + then;
}

// The file of that name in the first of the directories that can open it,
// and that directory; empty when none can.
inline std::string FindAlong(const std::vector<std::string>& directories, std::string_view file_name,
                             std::string& directory) {
    for (const std::string& d : directories) {
        std::string file = d + "/" + std::string(file_name);
        if (KivCanOpenInput(file.c_str())) {
            directory = d;
            return file;
        }
    }
    return {};
}

// The key prefix of a node whose ancestors below the root, from the top
// down and the node last, are `names`.
template <typename Names>
std::string KeyPrefix(const Names& names) {
    std::string prefix;
    for (std::string_view name : names) prefix.append(name).push_back('.');
    return prefix;
}

}  // namespace kiv_catalog_names
