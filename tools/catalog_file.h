// A catalog file as lines, with the place of each entry as the catalogs
// themselves read it (host/catalog_text.h), so that reports can point at a
// line and an update can keep every line in place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/catalog_text.h"

namespace kivdb_tool {

// An entry and whether a "// fuzzy" line, which marks a translation
// offered for review, stands right above it.
struct CatalogEntry : KivCatalogEntry {
    bool fuzzy = false;
};

// The lines and keys are views into the text, which the caller keeps.
struct CatalogFile {
    bool exists = false;
    std::vector<std::string_view> lines;  // without their line feeds (a carriage return stays)
    bool final_line_feed = true;          // the text ended with a line feed (or was empty)
    bool crlf = false;                    // lines end in carriage return and line feed
    std::vector<CatalogEntry> entries;
    // Entries put out of use by commenting their lines out ("// " before
    // each), read from the comments: their lines are those of the file, their
    // keys views into it; their values are not kept.
    std::vector<KivCatalogEntry> commented;
    int header_end = -1;           // last line of the comments and blank lines that open the file, -1 for none
    std::vector<int> stray_lines;  // lines the catalogs skip: neither entry, comment nor blank
};

CatalogFile ParseCatalog(std::string_view text);

// A comment line's text without its "//" and one blank after it, or the
// line itself when it is no comment.
std::string_view Uncommented(std::string_view line);

// The marker line above an offered translation.
constexpr std::string_view kFuzzyMarker = kiv_catalog_text::kFuzzyMarker;

// Reads a catalog file whole. False with the reason when it exists but
// cannot be read (a directory, a FIFO or a device, no permission, past the
// input limit); a file that does not exist
// reads as empty with `exists` false.
bool ReadCatalogText(const std::string& path, std::string& text, bool& exists, std::string& reason);

}  // namespace kivdb_tool
