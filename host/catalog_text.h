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
#include <cstring>
#include <string>
#include <string_view>

struct KivCatalogEntry {
    std::string_view key;
    std::string_view value;  // as written: "\n" still stands for a line feed
    int first_line = 0;      // 0-based line of the key
    int last_line = 0;       // 0-based line that closes the value
    int column = 0;          // 0-based byte of the key in its line
};

namespace kiv_catalog_text {

inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The comment lines the catalog tools put right above an entry: a
// translation to review (offered from a renamed node, or marked so by a
// translator), and the source language's text an entry was seeded for.
inline constexpr std::string_view kFuzzyMarker = "// fuzzy: ";
inline constexpr std::string_view kSourceNote = "// source: ";

// The source note of a text, on one line: its line feeds shown as "\n",
// its carriage returns dropped.
inline std::string SourceNoteLine(std::string_view text) {
    std::string line(kSourceNote);
    for (char c : text) {
        if (c == '\n') line += "\\n";
        else if (c != '\r') line += c;
    }
    return line;
}

// Appends the text a value stands for: "\n" in it stands for a line feed;
// the runs between backslashes are copied whole.
inline void AppendUnescaped(std::string& out, std::string_view raw) {
    for (std::size_t slash = raw.find('\\'); slash != std::string_view::npos; slash = raw.find('\\')) {
        out.append(raw.substr(0, slash));
        const bool line_feed = slash + 1 < raw.size() && raw[slash + 1] == 'n';
        out.push_back(line_feed ? '\n' : '\\');
        raw.remove_prefix(slash + (line_feed ? 2 : 1));
    }
    out.append(raw);
}

// The end of the line that starts at `begin`: its line feed or the end of
// the text.
inline std::size_t LineEnd(std::string_view text, std::size_t begin) {
    const void* at = begin < text.size() ? std::memchr(text.data() + begin, '\n', text.size() - begin) : nullptr;
    return at ? static_cast<std::size_t>(static_cast<const char*>(at) - text.data()) : text.size();
}

// The `"` of a closing `";` that ends the line [begin, end), or npos.
inline std::size_t ClosingOf(std::string_view text, std::size_t begin, std::size_t end) {
    std::size_t last = end;
    while (last > begin && IsBlank(text[last - 1])) --last;
    if (last == begin || text[last - 1] != ';') return std::string_view::npos;
    std::size_t q = last - 1;
    while (q > begin && IsBlank(text[q - 1])) --q;
    return q > begin && text[q - 1] == '"' ? q - 1 : std::string_view::npos;
}

struct Line {
    int number = 0;
    std::size_t begin = 0, end = 0;  // end: at the line feed or the end of the text
    std::size_t closing = std::string_view::npos;
};

// The first line from a given one on that closes a value. The search keeps
// where it stopped: the lines it passed close nothing, so a later search
// (always from further on) starts there, and a text of many values left
// open is still read once.
class NextClosing {
public:
    explicit NextClosing(std::string_view text) : text_(text) {}
    // The line, or false when no line from `from` on closes a value.
    bool From(const Line& from, Line& found) {
        if (found_.number >= from.number && found_.closing != std::string_view::npos) {
            found = found_;
            return true;
        }
        if (exhausted_) return false;
        Line line = seek_.number > from.number ? seek_ : from;
        for (;;) {
            line.end = LineEnd(text_, line.begin);
            line.closing = ClosingOf(text_, line.begin, line.end);
            if (line.closing != std::string_view::npos) {
                found_ = found = line;
                seek_ = Line{line.number + 1, line.end + 1};
                return true;
            }
            if (line.end == text_.size()) {
                exhausted_ = true;
                return false;
            }
            line = Line{line.number + 1, line.end + 1};
        }
    }

private:
    std::string_view text_;
    Line found_{-1};
    Line seek_{-1};
    bool exhausted_ = false;
};

}  // namespace kiv_catalog_text

// Calls entry(const KivCatalogEntry&) for each entry in file order and
// skipped(int line) for each line that is skipped; gives the number of
// lines (a text that ends in a line feed has an empty last line). One pass
// over the text, nothing allocated.
template <typename OnEntry, typename OnSkipped>
int KivScanCatalogText(std::string_view text, OnEntry entry, OnSkipped skipped) {
    using namespace kiv_catalog_text;
    NextClosing next_closing(text);
    for (Line line;; line = Line{line.number + 1, line.end + 1}) {
        line.end = LineEnd(text, line.begin);
        std::size_t p = line.begin;
        const std::size_t end = line.end;
        while (p < end && IsBlank(text[p])) ++p;
        if (p < end && text.substr(p, 2) != "//") {
            const std::size_t key_begin = p;
            while (p < end && !IsBlank(text[p]) && text[p] != '=') ++p;
            const std::string_view key = text.substr(key_begin, p - key_begin);
            while (p < end && IsBlank(text[p])) ++p;
            bool opens = !key.empty() && p < end && text[p] == '=';
            if (opens) {
                ++p;
                while (p < end && IsBlank(text[p])) ++p;
                opens = p < end && text[p] == '"';
            }
            Line last = line;
            if (opens) {
                const std::size_t value_begin = p + 1;
                last.closing = ClosingOf(text, line.begin, line.end);
                const bool closed = (last.closing != std::string_view::npos && last.closing >= value_begin) ||
                                    (line.end < text.size() &&
                                     next_closing.From(Line{line.number + 1, line.end + 1}, last));
                if (closed) {
                    KivCatalogEntry found;
                    found.key = key;
                    found.value = text.substr(value_begin, last.closing - value_begin);
                    found.first_line = line.number;
                    found.last_line = last.number;
                    found.column = static_cast<int>(key_begin - line.begin);
                    entry(found);
                    line = last;
                } else {
                    skipped(line.number);  // never closed: only this line is skipped
                }
            } else {
                skipped(line.number);
            }
        }
        if (line.end == text.size()) return line.number + 1;
    }
}
