// The reader with catalogs on: the input is a description, a message
// catalog and a resource catalog, separated by lines "====". The texts
// must never change the tree's structure.
#pragma once

#include <unistd.h>

#include <filesystem>

#include "fuzz/reader_target.h"

namespace kivfuzz {

// The catalogs are files of the foundation: they get a directory of their
// own per thread, removed when the thread ends. The description itself is
// read from memory.
class CatalogDirectory {
public:
    CatalogDirectory() {
        std::error_code error;
        std::filesystem::path base = std::filesystem::temp_directory_path(error);
        if (error) base = "/tmp";
        std::string pattern = (base / "kivfuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) Fail("cannot make a catalog directory", pattern.c_str());
        path_ = pattern;
    }
    ~CatalogDirectory() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    CatalogDirectory(const CatalogDirectory&) = delete;
    CatalogDirectory& operator=(const CatalogDirectory&) = delete;

    const std::string& Path() const { return path_; }
    void Write(const std::string& file_name, std::string_view bytes) const {
        const std::string full = path_ + "/" + file_name;
        std::FILE* file = std::fopen(full.c_str(), "wb");
        if (file == nullptr) Fail("cannot write", full.c_str());
        const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        std::fclose(file);
        if (!written) Fail("cannot write", full.c_str());
    }

private:
    std::string path_;
};

// Splits at the first `count` separators; missing parts are empty.
inline void SplitParts(std::string_view text, std::string_view parts[], int count) {
    static constexpr std::string_view kSeparator = "\n====\n";
    for (int i = 0; i < count; ++i) {
        const std::size_t at = i + 1 < count ? text.find(kSeparator) : std::string_view::npos;
        parts[i] = text.substr(0, at);
        text = at == std::string_view::npos ? std::string_view() : text.substr(at + kSeparator.size());
    }
}

inline int FuzzReaderCatalogs(const std::uint8_t* data, std::size_t size) {
    UseNonClassicLocale();
    std::string_view parts[3];
    SplitParts(std::string_view(reinterpret_cast<const char*>(data), size), parts, 3);
    thread_local CatalogDirectory catalogs;
    catalogs.Write("Catalogued.KivMsg", parts[1]);
    catalogs.Write("Catalogued.KivRsc", parts[2]);
    const char* path = catalogs.Path().c_str();

    KivDBResourceParser parser;
    parser.SetMode(KivDBResourceParser::KivDBParserWithCatalogs);
    KivDBDialog* with_texts = LoadFromText(parser, parts[0], "Catalogued", path);
    // Catalogs add texts and icon names, never nodes or placements.
    parser.SetMode(KivDBResourceParser::KivDBParserStructureOnly);
    KivDBDialog* structure = LoadFromText(parser, parts[0], "Catalogued", path);
    Check((with_texts == nullptr) == (structure == nullptr), "catalogs changed whether the description loads");
    if (with_texts) {
        const std::string difference = StructureDifference(with_texts, structure);
        if (!difference.empty()) Fail("catalogs changed the tree:", difference.c_str());
        with_texts->Release();
        structure->Release();
    }
    return 0;
}

}  // namespace kivfuzz
