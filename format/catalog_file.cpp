#include "format/catalog_file.h"

#include <algorithm>

namespace kivdb_format {

namespace {

std::string_view TrimLeft(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
    return s.substr(i);
}

std::string_view TrimRight(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t' || s[n - 1] == '\r')) --n;
    return s.substr(0, n);
}

// A line closes a value when it ends with `"`, blanks, `;` and blanks.
bool EndsValue(std::string_view line) {
    std::string_view t = TrimRight(line);
    if (t.empty() || t.back() != ';') return false;
    t = TrimRight(t.substr(0, t.size() - 1));
    return !t.empty() && t.back() == '"';
}

// The key of an entry's first line, or empty when the line opens no entry.
std::string_view KeyOf(std::string_view line, std::size_t& value_start) {
    std::string_view t = TrimLeft(line);
    std::size_t offset = line.size() - t.size();
    std::size_t k = 0;
    while (k < t.size() && t[k] != ' ' && t[k] != '\t' && t[k] != '=') ++k;
    std::string_view key = t.substr(0, k);
    std::size_t i = k;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    if (key.empty() || i >= t.size() || t[i] != '=') return {};
    ++i;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    if (i >= t.size() || t[i] != '"') return {};
    value_start = offset + i + 1;
    return key;
}

}  // namespace

CatalogFile ParseCatalog(std::string_view text) {
    CatalogFile file;
    file.exists = true;
    file.lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            file.lines.emplace_back(text.substr(start));
            file.final_line_feed = false;
            break;
        }
        file.lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    // next_close[i]: the first line from i on that closes a value.
    int count = static_cast<int>(file.lines.size());
    std::vector<int> next_close(count + 1, count);
    for (int i = count; i-- > 0;) next_close[i] = EndsValue(file.lines[i]) ? i : next_close[i + 1];
    bool in_header = true;
    for (int i = 0; i < static_cast<int>(file.lines.size()); ++i) {
        std::string_view line = file.lines[i];
        std::string_view t = TrimLeft(TrimRight(line));
        if (t.empty() || t.substr(0, 2) == "//") {
            if (in_header) file.header_end = i;
            continue;
        }
        in_header = false;
        std::size_t value_start = 0;
        std::string_view key = KeyOf(line, value_start);
        if (key.empty()) {
            file.stray_lines.push_back(i);
            continue;
        }
        CatalogEntry entry{key, i, i};
        // `k = ";` opens a value that goes on: its quote is the opening one.
        if (!EndsValue(line.substr(value_start))) {
            int last = next_close[i + 1];
            if (last == count) {  // never closed: only this line is skipped
                file.stray_lines.push_back(i);
                continue;
            }
            entry.last_line = last;
        }
        i = entry.last_line;
        file.entries.push_back(std::move(entry));
    }
    return file;
}

}  // namespace kivdb_format
