// The text of a catalog file, entry by entry, as the catalogs read it: the
// one reading of the format, shared by the catalogs (host/catalogs.cpp) and
// by tools that check or rewrite catalog files, so the two cannot disagree.
//
// Lines end at a line feed; blanks are spaces, tabs and carriage returns. An
// entry is `key = "value";`: a key runs to the first blank or `=`; its value
// opens at the `"` after the `=` and ends at the last `"` before the `;` that
// ends its line, on this line or a later one. Lines whose first non-blank
// characters are "//" are comments; a line that fits neither, or whose value
// is never closed, is skipped.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

struct KivCatalogEntry {
    std::string_view key;
    std::string_view value;  // as written: "\n" still stands for a line feed
    int first_line = 0;      // 0-based line of the key
    int last_line = 0;       // 0-based line that closes the value
    int column = 0;          // 0-based byte of the key in its line
};

namespace kiv_catalog_text {

inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

struct Line {
    std::size_t begin, end;  // end: at the line feed or the end of the text
    std::size_t closing;     // the `"` of a closing `";`, or npos
};

inline std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    lines.reserve(text.size() / 32 + 16);  // catalog lines run to 30-60 bytes
    for (std::size_t begin = 0; begin <= text.size();) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        std::size_t last = end;
        while (last > begin && IsBlank(text[last - 1])) --last;
        std::size_t closing = std::string_view::npos;
        if (last > begin && text[last - 1] == ';') {
            std::size_t q = last - 1;
            while (q > begin && IsBlank(text[q - 1])) --q;
            if (q > begin && text[q - 1] == '"') closing = q - 1;
        }
        lines.push_back(Line{begin, end, closing});
        if (end == text.size()) break;
        begin = end + 1;
    }
    return lines;
}

}  // namespace kiv_catalog_text

// Calls entry(const KivCatalogEntry&) for each entry in file order and
// skipped(int line) for each line that is skipped; gives the number of
// lines (a text that ends in a line feed has an empty last line).
template <typename OnEntry, typename OnSkipped>
int KivScanCatalogText(std::string_view text, OnEntry entry, OnSkipped skipped) {
    using namespace kiv_catalog_text;
    std::vector<Line> lines = SplitLines(text);
    // next[i]: the first line from i on that closes a value.
    std::vector<std::size_t> next(lines.size() + 1, lines.size());
    for (std::size_t i = lines.size(); i-- > 0;)
        next[i] = lines[i].closing != std::string_view::npos ? i : next[i + 1];

    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::size_t p = lines[i].begin, end = lines[i].end;
        while (p < end && IsBlank(text[p])) ++p;
        if (p == end || text.substr(p, 2) == "//") continue;
        const std::size_t key_begin = p;
        while (p < end && !IsBlank(text[p]) && text[p] != '=') ++p;
        std::string_view key = text.substr(key_begin, p - key_begin);
        while (p < end && IsBlank(text[p])) ++p;
        if (key.empty() || p == end || text[p] != '=') {
            skipped(static_cast<int>(i));
            continue;
        }
        ++p;
        while (p < end && IsBlank(text[p])) ++p;
        if (p == end || text[p] != '"') {
            skipped(static_cast<int>(i));
            continue;
        }
        const std::size_t value_begin = p + 1;
        const std::size_t last = lines[i].closing != std::string_view::npos && lines[i].closing >= value_begin
                                     ? i
                                     : next[i + 1];
        if (last == lines.size()) {  // never closed: only this line is skipped
            skipped(static_cast<int>(i));
            continue;
        }
        KivCatalogEntry found;
        found.key = key;
        found.value = text.substr(value_begin, lines[last].closing - value_begin);
        found.first_line = static_cast<int>(i);
        found.last_line = static_cast<int>(last);
        found.column = static_cast<int>(key_begin - lines[i].begin);
        entry(found);
        i = last;
    }
    return static_cast<int>(lines.size());
}
