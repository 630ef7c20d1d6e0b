#include "tools/catalog_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/input_file.h"

namespace kivdb_tool {

namespace {

std::string_view TrimLeft(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && kiv_catalog_text::IsBlank(s[i])) ++i;
    return s.substr(i);
}

bool IsComment(std::string_view line) { return TrimLeft(line).substr(0, 2) == "//"; }

// The commented-out entries of the comment lines first..last (none of them
// inside an entry), read as the catalogs would read them uncommented.
void ReadCommented(CatalogFile& file, int first, int last) {
    std::string bodies;
    for (int l = first; l <= last; ++l) bodies.append(Uncommented(file.lines[l])).push_back('\n');
    KivScanCatalogText(
        bodies,
        [&](const KivCatalogEntry& e) {
            KivCatalogEntry found = e;
            found.first_line += first;
            found.last_line += first;
            std::string_view line = file.lines[found.first_line];
            const std::size_t at = static_cast<std::size_t>(line.size() - Uncommented(line).size() + found.column);
            found.key = line.substr(at, e.key.size());
            found.column = static_cast<int>(at);
            found.value = {};
            file.commented.push_back(found);
        },
        [](int) {});
}

}  // namespace

std::string_view Uncommented(std::string_view line) {
    std::string_view t = TrimLeft(line);
    if (t.substr(0, 2) != "//") return line;
    t.remove_prefix(2);
    if (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    return t;
}

CatalogFile ParseCatalog(std::string_view text) {
    CatalogFile file;
    file.exists = true;
    file.lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            file.lines.emplace_back(text.substr(start));
            file.final_line_feed = false;
            break;
        }
        file.lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    // The style of the first line that ends is the file's.
    if (file.lines.size() > 1 || file.final_line_feed)
        file.crlf = !file.lines.empty() && !file.lines[0].empty() && file.lines[0].back() == '\r';

    file.entries.reserve(file.lines.size());  // at most one a line; pages never written cost nothing
    KivScanCatalogText(
        text, [&](const KivCatalogEntry& e) { file.entries.push_back(CatalogEntry{e}); },
        [&](int line) { file.stray_lines.push_back(line); });
    const int count = static_cast<int>(file.lines.size());
    std::vector<bool> in_entry(static_cast<std::size_t>(count), false);
    for (const CatalogEntry& e : file.entries)
        for (int l = e.first_line; l <= e.last_line && l < count; ++l) in_entry[static_cast<std::size_t>(l)] = true;

    auto comment_at = [&](int l) { return !in_entry[static_cast<std::size_t>(l)] && IsComment(file.lines[l]); };
    for (int l = 0; l < count; ++l) {
        if (in_entry[static_cast<std::size_t>(l)] || (!comment_at(l) && !TrimLeft(file.lines[l]).empty())) break;
        file.header_end = l;
    }
    for (CatalogEntry& e : file.entries)
        e.fuzzy = e.first_line > 0 && comment_at(e.first_line - 1) &&
                  TrimLeft(file.lines[e.first_line - 1]).substr(0, kFuzzyMarker.size()) == kFuzzyMarker;
    for (int l = 0; l < count;) {
        if (!comment_at(l)) {
            ++l;
            continue;
        }
        int last = l;
        while (last + 1 < count && comment_at(last + 1)) ++last;
        ReadCommented(file, l, last);
        l = last + 1;
    }
    return file;
}

bool ReadCatalogText(const std::string& path, std::string& text, bool& exists, std::string& reason) {
    exists = true;
    if (KivReadInputFile(path.c_str(), text, reason)) return true;
    exists = errno != ENOENT;
    if (!exists) reason.clear();
    return !exists;
}

}  // namespace kivdb_tool
