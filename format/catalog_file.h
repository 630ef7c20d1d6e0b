// A catalog file as lines, with the line range of each entry, so that
// reports can point at a line and an update can keep every line in place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kivdb_format {

// Lines and keys are views into the parsed text, which the caller keeps.
struct CatalogEntry {
    std::string_view key;
    int first_line = 0;  // 0-based
    int last_line = 0;   // the line that ends the value
};

struct CatalogFile {
    bool exists = false;
    std::vector<std::string_view> lines;  // without their line feeds
    bool final_line_feed = true;     // the text ended with a line feed (or was empty)
    std::vector<CatalogEntry> entries;
    int header_end = -1;             // last line of the comments and blank lines that open the file, -1 for none
    std::vector<int> stray_lines;    // lines the catalog skips: neither entry, comment nor blank
};

// The rules of the host catalogs: lines are `key = "value";`; a value may
// run over several lines and ends on the first line that ends with `"` and
// `;` (blanks allowed around the `;`); lines starting with "//", blank
// lines and a line whose value is never closed are not entries. A key given
// twice takes the later value.
CatalogFile ParseCatalog(std::string_view text);

}  // namespace kivdb_format
